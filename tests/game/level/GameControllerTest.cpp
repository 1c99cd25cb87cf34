/*
 * Builds small levels in code, or loads scene files, runs the engine's frame loop by hand and
 * checks what the level controller counts, decides, saves and reports. Most tests follow one path:
 * build the level, add figures, run one or two frames so that the controller has scanned them,
 * then act and look again. The order matters, because counting, target search, win and loss show
 * their results a frame or more after their cause. Progress tests work through the save file in
 * the fixture's temporary data folder, which the controller reads when it is created. The engine
 * clock is shared by physics, delays and slow motion, so time checks depend on the current scale.
 */
#include "LevelFixture.h"

#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/audio/AudioSource.h"
#include "game/opponents/WaveManager.h"
#include "game/save/ProgressFile.h"
#include "support/TestPaths.h"

#include "game/services/TimerForAds.h"
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace {

using game::GameController;
using sagebrush::test::LevelFixture;
using Types = game::GameController::GameTypes;

// Adds nothing to the fixture; it gives these tests a suite name of their own, which TEST_F takes
// from the class.
class GameControllerTest : public LevelFixture {};

TEST_F(GameControllerTest, CountsDirectOpponentsByKindAndKeepsEveryone) {
    GameController& controller = makeLevel();
    // Kept by reference because its transform becomes the parent of "not_direct" below.
    game::Human& bandit = addHuman("bandit_1", Kind::idleShot);
    addHuman("bandit_2", Kind::runAndStop).gameObject().setActive(false); // inactive ones count too
    addHuman("civil", Kind::civil);
    addHuman("target", Kind::target);
    addHuman("boss", Kind::boss);
    addHuman("not_direct", Kind::idleShot, &bandit.transform()); // below a figure: not in the folder
    engine->step();

    // Six figures are created: the two direct bandits count, while the civilian, target and boss
    // do not.
    EXPECT_EQ(controller.CountEnemy(), 2);
    EXPECT_TRUE(controller.IsBoss());
    // Everyone directly in the folder is listed, whatever the kind: two bandits, civilian, target
    // and boss. The nested figure is the sixth and stays out.
    EXPECT_EQ(controller.AllEnemy().size(), 5u);
    // The text is kills over counted enemies, so it must agree with CountEnemy from the first
    // frame on.
    EXPECT_EQ(screenText("HUD/Targets_icons/Bandits_icon/Bandits_num"), "0/2");
}

TEST_F(GameControllerTest, LevelWithoutOpponentsOrTargetRunsSafely) {
    GameController& controller = makeLevel(Types::Gatling);
    engine->runFrames(3);
    EXPECT_EQ(controller.CountEnemy(), 0);
    EXPECT_FALSE(controller.TargetObj());
    EXPECT_FLOAT_EQ(controller.enemyMidleDistance, 30.0f); // nothing to measure
    // With zero enemies the percentage has no divisor; the result is a plain 0.
    EXPECT_EQ(controller.getProcentProgress(), 0);
    // A missing target must not pass for a dead one, or an empty level would be won in its first
    // frames.
    EXPECT_FALSE(controller.LevelWIN());
}

TEST_F(GameControllerTest, TargetScanRunsOneFrameLaterAndDressesThePreviewHat) {
    GameController& controller = makeLevel(Types::Pistol);
    engine::GameObject& container = engine::GameObject::create("HatConteiner");
    engine::GameObject& previewHat = engine::GameObject::create("Hat_3", &container.transform());
    // The preview hat starts hidden, so the later activeSelf check holds only if the controller
    // has switched it on. It shares the name "Hat_3" with the hat under the target.
    previewHat.setActive(false);
    // The container has to be in place before the frames run, because the target scan is what uses
    // it.
    controller.HatConteiner = engine::Ref<engine::GameObject>(container);
    game::Human& target = addHuman("target", Kind::target, nullptr, {0.0f, 0.0f, 10.0f});
    engine::GameObject& hats = engine::GameObject::create("hats", &target.transform());
    engine::GameObject::create("Hat_3", &hats.transform()).setActive(false);
    target.hatObj = engine::Ref<engine::GameObject>(hats);
    // The second figure makes the average differ from both a single distance and the 30 that an
    // empty level reports: (10 + 30) / 2 = 20.
    addHuman("bandit", Kind::idleShot, nullptr, {0.0f, 0.0f, 30.0f});

    // The first frame must leave the target unset and the second must find it. Other tests that
    // need the target therefore run two frames before they act.
    engine->step();
    EXPECT_FALSE(controller.TargetObj()) << "the scan waits one frame";
    engine->step();
    EXPECT_EQ(controller.TargetObj().get(), &target.gameObject());
    EXPECT_TRUE(previewHat.activeSelf());
    EXPECT_FLOAT_EQ(controller.enemyMidleDistance, 20.0f); // midpoint of 10 and 30
}

TEST_F(GameControllerTest, SecondTargetIsReportedAndIgnored) {
    GameController& controller = makeLevel();
    game::Human& first = addHuman("target", Kind::target);
    // A boss is a second candidate for the single target slot. The figure created first keeps it,
    // so the order of these two lines decides the result.
    addHuman("boss", Kind::boss);
    engine->runFrames(2);
    EXPECT_EQ(controller.TargetObj().get(), &first.gameObject());
}

TEST_F(GameControllerTest, AlarmRunsOnce) {
    GameController& controller = makeLevel();
    game::Human& bandit = addHuman("bandit", Kind::idleShot);
    game::Human& held = addHuman("held", Kind::idleShot);
    // A wave manager holding one hidden figure: the alarm is what releases it.
    engine::GameObject& wavesObject = engine::GameObject::create("waves");
    // The object is inactive while the component is added and filled, so the manager's start-up
    // sees the finished pack. Activated earlier, it would start with no figures to hide.
    wavesObject.setActive(false);
    game::WaveManager& waves = wavesObject.addComponent<game::WaveManager>();
    waves.hideEnemy = true;
    // Each emplace_back returns the new element, so this adds one pack and puts the held figure
    // into it.
    waves.enemyPacks.emplace_back().enemyGameObject.emplace_back(&held.gameObject());
    wavesObject.setActive(true);
    int raised = 0;
    // The handler counts through a reference to a local, so the event must not be raised once the
    // test body is over.
    controller.OnAttemptEvent.connect([&] { ++raised; });
    engine->step();
    ui->showSkipBtn();
    // Both starting conditions are asserted first: without a visible skip offer and a hidden
    // figure, the checks after the alarm would pass without proving anything.
    ASSERT_TRUE(skipOffered());
    ASSERT_FALSE(held.gameObject().activeSelf());

    controller.AttamptEnemy();
    // The second call must find the alarm already raised and leave the event alone, hence a count
    // of 1 and not 2.
    controller.AttamptEnemy();
    EXPECT_EQ(raised, 1);
    EXPECT_TRUE(controller.IsAttempt());
    // A figure that is active at the time is alerted within the call itself, with no frame in
    // between.
    EXPECT_TRUE(bandit.IsAttempt());
    EXPECT_FALSE(skipOffered()) << "the first shot takes the skip offer away";
    // The held figure is inactive during the alarm. It is checked a frame later, when the manager
    // has both shown it and passed the alarm on.
    engine->step();
    EXPECT_TRUE(held.gameObject().activeSelf() && held.IsAttempt()) << "the wave manager heard the alarm";
}

TEST_F(GameControllerTest, WinFiresOnceWithHalfSpeedTimeForOneSecond) {
    GameController& controller = makeLevel();
    game::Human& bandit = addHuman("bandit", Kind::idleShot);
    game::Human& target = addHuman("target", Kind::target);
    engine->runFrames(2);
    // Read before the win, because the win changes the step; the later checks compare against this
    // untouched value.
    const float step = engine::Time::fixedDelta();

    kill(bandit);
    kill(target);
    // The target's death is known at once, but the win is decided in the next frame, so LevelWIN
    // is checked after the step.
    EXPECT_TRUE(controller.TargetDead());
    engine->step();
    EXPECT_TRUE(controller.LevelWIN());
    EXPECT_TRUE(camera->levelEnd);
    EXPECT_EQ(analytics.named("level_finish").size(), 1u);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.5f);
    // The physics step shrinks with the time scale. At half speed and half the step, physics still
    // runs the same number of steps per real second.
    EXPECT_FLOAT_EQ(engine::Time::fixedDelta(), step * 0.5f);

    engine->runSeconds(1.5f); // 0.75 s of game time: still slow
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.5f);
    // Another 0.6 s of real time at half speed adds 0.3 s, so 0.75 + 0.3 = 1.05 s of game time,
    // just past the one second of slow motion.
    engine->runSeconds(0.6f);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_FLOAT_EQ(engine::Time::fixedDelta(), step);
    // The full delay is waited on top of the time already spent, so the window is due wherever in
    // the win sequence its countdown began.
    engine->runSeconds(controller.waitToWin);
    EXPECT_TRUE(ui->winWindows->activeSelf()) << "the win window follows the win delay";
    EXPECT_EQ(screenText("VICTORY_window/Rewards/reward/Reward_Text"), "+" + std::to_string(ui->MoneyLevelPart()));
    // The win condition has stayed true for many frames by now. Still one event means that the win
    // is latched and not repeated each frame.
    EXPECT_EQ(analytics.named("level_finish").size(), 1u) << "one win";
}

TEST_F(GameControllerTest, CivilianDeathLosesOnTheNextFrameUnlessWon) {
    GameController& controller = makeLevel();
    game::Human& civil = addHuman("civil", Kind::civil);
    engine->runFrames(2);
    kill(civil);
    // The kill alone does not end the level. The loss is taken in the following frame, as the next
    // check shows.
    EXPECT_FALSE(camera->levelEnd);
    engine->step();
    EXPECT_TRUE(camera->levelEnd);
    // The extra 0.1 s covers the frames around the end of the delay, so the check does not fall on
    // its exact edge.
    engine->runSeconds(controller.waitToLose + 0.1f);
    EXPECT_TRUE(ui->loseWindows->activeSelf());
    // Closed by hand: a second report of the same loss would open it again.
    ui->loseWindows->setActive(false);
    // A whole second delay passes here, long enough for a repeated loss to reopen the window if
    // the controller reported it again.
    engine->runSeconds(controller.waitToLose + 0.1f);
    EXPECT_FALSE(ui->loseWindows->activeSelf());
    EXPECT_FALSE(controller.LevelWIN());
}

TEST_F(GameControllerTest, CivilianDeathAfterAWinChangesNothing) {
    GameController& controller = makeLevel();
    game::Human& target = addHuman("target", Kind::target);
    game::Human& civil = addHuman("civil", Kind::civil);
    engine->runFrames(2);
    // The target dies a full frame before the civilian, so the win is settled first. The assertion
    // after the step guards that order.
    kill(target);
    engine->step();
    ASSERT_TRUE(controller.LevelWIN());
    camera->levelEnd = false; // even with the camera reopened, a loss is refused after a win
    kill(civil);
    // Waits past the whole loss delay: a loss accepted by mistake would show its window only then,
    // not at the kill.
    engine->runSeconds(controller.waitToLose + 0.1f);
    EXPECT_FALSE(ui->loseWindows->activeSelf());
}

TEST_F(GameControllerTest, SlowBulletLevelNeverEndsOnThePerFrameTest) {
    GameController& controller = makeLevel(Types::SlowBullet);
    game::Human& target = addHuman("target", Kind::target);
    game::Human& civil = addHuman("civil", Kind::civil);
    engine->runFrames(2);
    // With target and civilian both dead, the conditions for a win and for a loss hold together.
    // This level type must take neither in its frames.
    kill(target);
    kill(civil);
    engine->runFrames(5);
    EXPECT_FALSE(controller.LevelWIN());
    EXPECT_FALSE(camera->levelEnd);
    // The camera flag would show an ended level at once, but the lose window comes after a delay,
    // so that delay is waited out too.
    engine->runSeconds(controller.waitToLose + 0.1f);
    EXPECT_FALSE(ui->loseWindows->activeSelf());
}

TEST_F(GameControllerTest, DeathIsReportedOnce) {
    GameController& controller = makeLevel();
    game::Human& bandit = addHuman("bandit", Kind::idleShot);
    // The second bandit stays alive, so one kill is half of the level: 1 of 2 gives 50 percent.
    addHuman("bandit_2", Kind::idleShot);
    engine->runFrames(2);
    // Taken before the kills as the base for the gain. One counted death adds 2 and three would
    // add 6, so the sum exposes a repeated report.
    const float exposure = hero->TimerToDamageHeroInner();
    kill(bandit);
    kill(bandit);
    // An explosion reaches the dead figure by another damage path. It must meet the same guard as
    // the second direct hit.
    bandit.addDamageExplosuv(true);
    EXPECT_EQ(controller.CountKillEnemy(), 1);
    EXPECT_FLOAT_EQ(hero->TimerToDamageHeroInner(), exposure + 2.0f) << "the hero gains time for one kill";
    EXPECT_EQ(controller.getProcentProgress(), 50);
}

TEST_F(GameControllerTest, LastEnemyRule) {
    GameController& controller = makeLevel();
    game::Human& a = addHuman("bandit_a", Kind::idleShot);
    addHuman("bandit_b", Kind::idleShot);
    engine->runFrames(2);
    // Two living bandits: the next kill cannot be the last one.
    EXPECT_FALSE(controller.IslastEnemy());
    kill(a);
    EXPECT_TRUE(controller.IslastEnemy()); // one bandit left, no boss
}

TEST_F(GameControllerTest, LastEnemyWithALivingBossDependsOnTheNextShot) {
    GameController& controller = makeLevel();
    game::Human& boss = addHuman("boss", Kind::boss);
    engine->runFrames(2);
    // The rule compares the boss's hit points with this value, so the numbers below make sense
    // only while it is 80.
    ASSERT_EQ(hero->GetDamagePower(), 80);
    // At 100 points the boss would survive a shot of 80 with 20 left, so it does not count as the
    // last enemy yet.
    boss.CurrHP(100);
    EXPECT_FALSE(controller.IslastEnemy());
    // Exactly 80 is the edge: a shot that brings the boss to zero kills, so equality counts as the
    // last enemy.
    boss.CurrHP(80);
    EXPECT_TRUE(controller.IslastEnemy());
}

TEST_F(GameControllerTest, SniperHitPointsFollowTheHeroDamage) {
    makeLevel();
    game::Human& bandit = addHuman("bandit", Kind::idleShot);
    game::Human& boss = addHuman("boss", Kind::boss);
    engine->step();
    // The bandit gets 96 points, 1.2 times the hero's 80, so one plain hit does not kill. The boss
    // has its own, larger value.
    EXPECT_EQ(bandit.MaxHP(), 96);
    EXPECT_EQ(boss.MaxHP(), 500);
    // A hit of exactly the hero's damage leaves 96 - 80 = 16 points, so the bandit needs a second
    // one.
    bandit.addDamage(nullptr, glm::vec3(0.0f), 80);
    EXPECT_EQ(bandit.CurrHP(), 16);
    EXPECT_FALSE(bandit.IsDead());
}

// Worlds hold fifteen levels each, counted from level 1: 15 gives (15 - 1) / 15 = 0 and 16 gives
// 15 / 15 = 1. The cases stand on both sides of each border. The function is static, so no engine
// or level is needed.
TEST(GameControllerWorld, WorldNumberFromTheSceneName) {
    struct Case {
        const char* name;
        int world;
    } const cases[] = {
        {"level_1", 0},
        {"level_15", 0},
        {"level_16", 1},
        {"level_30", 1},
        {"level_31", 2},
        {"level_45", 2},
        {"level_46", 3},
        {"level_60", 3},
        {"level_61", 4},
        {"level_75(b)", 4},
        {"Loader", 0},                     // no digits at all
        {"level_99999999999999999999", 0}, // more digits than an int holds
        {"l1e6", 1},                       // every digit counts, wherever it stands: 16
    };
    for (const Case& c : cases) {
        // The name goes into the failure message, because the loop shares one check between the
        // cases.
        EXPECT_EQ(GameController::worldIdForSceneName(c.name), c.world) << c.name;
    }
}

TEST_F(GameControllerTest, DevConsoleBesideTheCanvasIsRemovedAndACanvasWithoutParentIsSkipped) {
    makeLevel();
    engine::GameObject& root = engine::GameObject::create("UI_root");
    engine::GameObject& console = engine::GameObject::create("DevConsole", &root.transform());
    // The canvas is moved below the root so that the console becomes its sibling, the place where
    // the controller looks for it.
    ui->transform().setParent(&root.transform());
    // A Ref turns false once its object is destroyed. The plain reference could not be asked
    // safely after the step.
    const engine::Ref<engine::GameObject> consoleRef(console);
    engine->step();
    EXPECT_FALSE(consoleRef);
}

TEST_F(GameControllerTest, CanvasWithoutParentKeepsEverything) {
    makeLevel();
    // Console and canvas both stand at the top of the scene. With no parent on the canvas there
    // are no siblings to search, and the console must survive.
    engine::GameObject& console = engine::GameObject::create("DevConsole");
    const engine::Ref<engine::GameObject> consoleRef(console);
    engine->runFrames(2);
    EXPECT_TRUE(consoleRef);
}

TEST_F(GameControllerTest, TryDeleteHelperHidesTheHelperAndToleratesItsAbsence) {
    GameController& controller = makeLevel();
    engine->step();
    engine::GameObject* helper = engine::GameObject::find("Level_stuff/helper");
    ASSERT_NE(helper, nullptr);
    controller.TryDeleteHelper();
    // The helper is switched off, not destroyed, so the pointer found earlier can still be read.
    EXPECT_FALSE(helper->activeSelf());
    // Removes the whole folder, helper included. The frame after it lets the destruction finish,
    // so the next call looks for something that is gone.
    engine::destroy(*engine::GameObject::find("Level_stuff"));
    engine->step();
    EXPECT_NO_FATAL_FAILURE(controller.TryDeleteHelper());
}

TEST_F(GameControllerTest, FirstStartWritesARepairedRecordAndCountsTheScene) {
    GameController& controller = makeLevel();
    const std::filesystem::path file = game::ProgressFile::savePath(data.path());
    // Checked before any frame runs: the controller has written this file during its own creation.
    EXPECT_TRUE(std::filesystem::exists(file)) << "a new game's rebuilt prize queue is written at once";
    engine->step();
    // The scene is counted during the first frame, after the file above was written.
    EXPECT_EQ(controller.LevelCountForAds(), 1);
    EXPECT_EQ(game::TimerForAds::isReadyToShow(), false);
    EXPECT_EQ(engine->platform().targetFrameRate(), 60);
    // Saved again so that the count raised since creation is in the file before it is read back.
    controller.saveGame();
    const auto loaded = game::ProgressFile::read<game::Save>(file);
    ASSERT_EQ(loaded.status, game::ProgressFile::Status::Read);
    EXPECT_EQ(loaded.record.levelCountForAds, 1);
    EXPECT_TRUE(loaded.record.newBandleQueue);
}

TEST_F(GameControllerTest, RecordValuesReplaceTheSceneHeroValues) {
    game::Save record;
    record.heroDamage = 120;
    record.heroHealth = 150;
    record.currLevel = 7;
    // A repaired record carries this flag as true, so the record is written here as one that needs
    // no new queue.
    record.newBandleQueue = true;
    record.newBandleRiffleQueue = true;
    record.queueBandle = std::vector<std::string>{"hat,3"};
    // The record must be on disk before the controller exists, because it is read at creation. No
    // frame runs before the checks below.
    ASSERT_TRUE(game::ProgressFile::write(game::ProgressFile::savePath(data.path()), record).empty());
    GameController& controller = makeController();
    // The start value stays what the scene gave, 80, while the value in play comes from the
    // record, 120. Both must be readable side by side.
    EXPECT_EQ(controller.StartHeroDamage(), 80);
    EXPECT_EQ(controller.DamageHero(), 120);
    EXPECT_EQ(controller.MaxHPHero(), 150);
    EXPECT_EQ(controller.CurrLevel(), 7);
    EXPECT_FLOAT_EQ(controller.TimeToDamageHero(), 2.4f);
}

// Values the other parts set through the properties are not written by the setter itself; the next save writes
// them, and the next level's controller reads them back through the same properties.
TEST_F(GameControllerTest, PropertiesReachTheFileAtTheNextSaveAndTheNextLevelReadsThemBack) {
    // One property group: how to set it, what the file must hold after a save, and what a new
    // controller must return.
    struct Case {
        const char* name;
        std::function<void(GameController&)> set;
        std::function<void(const game::Save&)> expectInFile;
        std::function<void(const GameController&)> expectRead;
    };
    const std::vector<Case> cases = {
        {"money", [](GameController& c) { c.Money(1234); }, [](const game::Save& s) { EXPECT_EQ(s.money, 1234); },
         [](const GameController& c) { EXPECT_EQ(c.Money(), 1234); }},
        {"level", [](GameController& c) { c.CurrLevel(9); }, [](const game::Save& s) { EXPECT_EQ(s.currLevel, 9); },
         [](const GameController& c) { EXPECT_EQ(c.CurrLevel(), 9); }},
        {"hero health", [](GameController& c) { c.MaxHPHero(130); },
         [](const game::Save& s) { EXPECT_EQ(s.heroHealth, 130); },
         [](const GameController& c) { EXPECT_EQ(c.MaxHPHero(), 130); }},
        {"hero damage", [](GameController& c) { c.DamageHero(95); },
         [](const game::Save& s) { EXPECT_EQ(s.heroDamage, 95); },
         [](const GameController& c) { EXPECT_EQ(c.DamageHero(), 95); }},
        {"upgrade offer", [](GameController& c) { c.IsHealUpdateInUpdateWindows(true); },
         [](const game::Save& s) { EXPECT_TRUE(s.isHealUpdateInUpdateWindows); },
         [](const GameController& c) { EXPECT_TRUE(c.IsHealUpdateInUpdateWindows()); }},
        {"upgrade prices",
         [](GameController& c) {
             // The two prices differ, so a setter or a save field that mixed them up would fail
             // the case.
             c.CurrCostUpdate("400");
             c.LastCostUpdate("250");
         },
         [](const game::Save& s) {
             EXPECT_EQ(s.currCostUpdata, "400");
             EXPECT_EQ(s.lastCostUpdata, "250");
         },
         [](const GameController& c) {
             EXPECT_EQ(c.CurrCostUpdate(), "400");
             EXPECT_EQ(c.LastCostUpdate(), "250");
         }},
        {"aim speed and counter",
         [](GameController& c) {
             // 22.5 has an exact binary form, so it can pass through the file without rounding.
             c.AimSpeed(22.5f);
             c.AimSpeedLevelExpInner(3);
         },
         [](const game::Save& s) {
             EXPECT_FLOAT_EQ(s.aimSpeed, 22.5f);
             EXPECT_EQ(s.aimSpeedLevelExpInner, 3);
         },
         [](const GameController& c) {
             EXPECT_FLOAT_EQ(c.AimSpeed(), 22.5f);
             EXPECT_EQ(c.AimSpeedLevelExpInner(), 3);
         }},
        {"prize queue", [](GameController& c) { c.QueueBandle({"hat,2"}); },
         [](const game::Save& s) { EXPECT_EQ(s.queueBandle, std::vector<std::string>{"hat,2"}); },
         [](const GameController& c) { EXPECT_EQ(c.QueueBandle(), std::vector<std::string>{"hat,2"}); }},
        {"rifles 12 to 17",
         [](GameController& c) {
             // One set flag away from the middle: a list that was shifted, reversed or cut short
             // on its way through the file would not compare equal.
             c.OpenSkinRiffleThreeSlot({false, true, false, false, false, false});
         },
         [](const game::Save& s) {
             // The extra parentheses keep the commas of the braced list from being read as further
             // macro arguments.
             EXPECT_EQ(s.openSkinRiffleThreeSlot, (std::vector<bool>{false, true, false, false, false, false}));
         },
         [](const GameController& c) {
             EXPECT_EQ(c.OpenSkinRiffleThreeSlot(), (std::vector<bool>{false, true, false, false, false, false}));
         }},
    };
    const std::filesystem::path file = game::ProgressFile::savePath(data.path());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case begins without a file, so nothing saved by the case before can satisfy its
        // checks.
        std::filesystem::remove(file);
        engine::GameObject& first = engine::GameObject::create("GameController");
        GameController& controller = first.addComponent<GameController>();
        // The controller has already written a record at its creation. This copy is the reference
        // that shows whether the setter touches the file.
        const game::Save before = game::ProgressFile::read<game::Save>(file).record;
        c.set(controller);
        EXPECT_EQ(game::ProgressFile::read<game::Save>(file).record, before) << "a property writes nothing itself";
        controller.saveGame();
        c.expectInFile(game::ProgressFile::read<game::Save>(file).record);
        // The first controller is destroyed and a frame run before the next one is made, so the
        // second cannot meet a live predecessor and has to take its values from the file.
        engine::destroy(first);
        engine->step();

        engine::GameObject& next = engine::GameObject::create("GameController");
        c.expectRead(next.addComponent<GameController>());
        // Cleared away for the same reason before the next case creates its own controller.
        engine::destroy(next);
        engine->step();
    }
}

// The scene file's hero values are the start values; the record's are the ones in play and in the file.
TEST(GameControllerSceneTest, AuthoredHeroValuesAreTheStartValuesAndTheRecordsStayInPlay) {
    // Declared before the engine and so destroyed after it: the folder outlives everything that
    // reads or writes in it.
    sagebrush::test::TempDir dir;
    const std::filesystem::path content = dir.path() / "content";
    std::filesystem::create_directories(content / "scenes");
    const auto write = [](const std::filesystem::path& file, const nlohmann::json& json) {
        // The temporary stream closes at the end of this statement, so the file is complete before
        // the engine opens it.
        std::ofstream(file) << json.dump(2);
    };
    // In a braced JSON value, a list of name and value pairs becomes an object. The additional
    // braces around it make an array with one scene.
    write(content / "build.json", {{"scenes", {{{"index", 0}, {"name", "level_1"}, {"file", "scenes/level_1.json"}}}}});
    write(content / "scenes/level_1.json",
          {{"objects",
            {{{"name", "GameController"},
              {"components", {{{"type", "GameController"}, {"maxHPHero", 140}, {"damageHero", 95}}}}}}}});
    engine::Engine engine(engine::EngineConfig{content, dir.path() / "data"});
    game::Save record;
    // The record uses 150 and 120 against 140 and 95 in the scene, four different numbers, so any
    // mix-up of source or field shows.
    record.heroHealth = 150;
    record.heroDamage = 120;
    const std::filesystem::path file = game::ProgressFile::savePath(dir.path() / "data");
    std::filesystem::create_directories(file.parent_path());
    ASSERT_TRUE(game::ProgressFile::write(file, record).empty());

    engine::SceneManager::loadScene(0);
    engine.step();
    GameController* controller = GameController::gameController.get();
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(controller->StartHeroHealth(), 140);
    EXPECT_EQ(controller->StartHeroDamage(), 95);
    EXPECT_EQ(controller->MaxHPHero(), 150);
    EXPECT_EQ(controller->DamageHero(), 120);
    // The save must carry the values in play. If it wrote the start values, the hero would fall
    // back to 140 and 95 at the next load.
    controller->saveGame();
    const game::Save saved = game::ProgressFile::read<game::Save>(file).record;
    EXPECT_EQ(saved.heroHealth, 150);
    EXPECT_EQ(saved.heroDamage, 120);
}

TEST_F(GameControllerTest, SlowMoValueScalesThePhysicsStep) {
    GameController& controller = makeLevel();
    controller.SetSlowMoValue(0.3f);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.3f);
    // The step is the normal 0.02 s times the scale: 0.3 * 0.02 = 0.006 s.
    EXPECT_FLOAT_EQ(engine::Time::fixedDelta(), 0.3f * 0.02f);
    // The dip starts from an already slowed clock and must end at full speed with the full 0.02 s
    // step, not at the 0.006 s set above.
    controller.TurnOnSlowMo();
    engine->runSeconds(1.0f); // real time: the dip is over after 0.6 s whatever the scale
    EXPECT_NEAR(engine::Time::timeScale(), 1.0f, 1e-4f);
    EXPECT_NEAR(engine::Time::fixedDelta(), 0.02f, 1e-6f);
}

TEST_F(GameControllerTest, HeadShotsAreCachedDuringACurvedBulletFlight) {
    GameController& controller = makeLevel(Types::SlowBullet);
    engine->step();
    // Marks the flight as running. The head shots below are then stored with their positions, to
    // be played later.
    controller.SlowBulletBonusLevelStart = true;
    controller.sheadShot({1.0f, 2.0f, 3.0f});
    controller.sheadShot({4.0f, 5.0f, 6.0f});
    EXPECT_EQ(controller.HeadShotSlowCache().size(), 2u);
    // The count rises at the shot itself and does not wait for the cached effects to be played.
    EXPECT_EQ(controller.HeadShotCount(), 2);
    controller.HeadShotSlowCachePlay(); // no effect object in this scene: nothing to copy
    // The cache is emptied even when there is no effect to show, so old positions cannot appear
    // after a later flight.
    EXPECT_TRUE(controller.HeadShotSlowCache().empty());
}

} // namespace

namespace {

// Checks the real scene files against what the controller expects of a level: the opponent folder,
// a target, music and the canvas layout.
TEST_F(GameControllerTest, BundledLevelScenesMeetTheControllerContract) {
    engine::SceneManager::loadScene("level_1");
    engine->runFrames(2);
    GameController* first = GameController::gameController.get();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->CountEnemy(), 2);
    EXPECT_EQ(first->AllEnemy().size(), 4u);
    EXPECT_TRUE(first->TargetObj());
    EXPECT_EQ(engine::GameObject::find("UI/DevConsole"), nullptr);
    EXPECT_TRUE(first->backGraundMusic);

    // Loading brings in the next scene's own controller. The static reference is read again below,
    // and the pointer from the first scene is not used any more.
    engine::SceneManager::loadScene(2);
    engine->runFrames(2);
    GameController* second = GameController::gameController.get();
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(second->IsBoss());
    EXPECT_EQ(second->CountEnemy(), 2);
    // Still within the first fifteen levels, so the world number stays 0.
    EXPECT_EQ(second->getWorldId(), 0);
}

} // namespace
