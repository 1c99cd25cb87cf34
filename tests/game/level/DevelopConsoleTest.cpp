/*
 * Drives the developer console of a level through its buttons, sliders and lists, and through the
 * developer keys. Each test writes a progress record, loads level_1 with the developer flag on or
 * off, uses a control and lets frames pass. The effect is then read from the place it should
 * reach: the saved record, the active scene, the level controller, the runtime settings or the
 * log. The flag and the record have to be set before the level loads.
 */
#include "../ui/LevelScreenFixture.h"

#include "engine/Debugger.h"
#include "engine/Platform.h"
#include "engine/Preferences.h"
#include "engine/input/InputSystem.h"
#include "engine/input/KeyCode.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "game/hero/CameraControll.h"
#include "game/hero/HeroController.h"
#include "game/level/DevelopConsole.h"
#include "game/level/EntitiesLocator.h"
#include "game/level/SlowBulletLevelSetting.h"
#include "game/level/StaticSetting.h"
#include "game/save/SaveArcade.h"
#include "sdk/LocalAdMediation.h"

#include <filesystem>
#include <string>

namespace {

using sagebrush::test::LevelScreenFixture;

// The first level as a developer build plays it (`sagebrush play --dev`): the console stays on the level's UI and
// its controls are used through the UI.
class DevelopConsoleTest : public LevelScreenFixture {
protected:
    // The flag is raised and the record written before the load, so the level starts with both.
    // Calling it again gives a test a fresh level.
    void devLevel(int level = 3, int money = 100) {
        game::StaticSetting::runTime().DevMenuEnable = true;
        writeRecord(level, money);
        load("level_1");
    }
    // Returns the console's root for an empty path and a null pointer when nothing is found, which
    // is how a test sees that a player's build has no console.
    static engine::GameObject* console(std::string_view path = {}) {
        std::string full = "UI/DevConsole";
        if (!path.empty()) {
            full += "/" + std::string(path);
        }
        return engine::ui::findByPath(full);
    }
    // A missing object or label yields a marker text, so the comparison fails with a readable
    // message instead of a null access.
    static std::string consoleText(std::string_view path) {
        const engine::GameObject* found = console(path);
        const engine::Text* label = found != nullptr ? found->getComponent<engine::Text>() : nullptr;
        return label != nullptr ? label->text() : "<no text>";
    }
    // False means the click reached nothing; callers assert on it so that a renamed or hidden
    // button fails at the press itself.
    static bool press(std::string_view path) {
        return static_cast<bool>(engine::ui::click("UI/DevConsole/" + std::string(path)));
    }
    // A failed assertion here leaves this helper, not the calling test, which then goes on to its
    // own checks.
    void openConsole() {
        ASSERT_TRUE(press("Open_btn"));
        engine->step();
        ASSERT_TRUE(console("Panel")->activeInHierarchy());
    }
    static engine::InputSystem& input() { return *engine::InputSystem::current(); }
    // Press and release each get a frame of their own, so the game sees the key go down once and
    // can see it go down again on a later call.
    void holdKey(engine::KeyCode key) {
        input().pressKey(key);
        engine->step();
        input().releaseKey(key);
        engine->step();
    }
};

TEST_F(DevelopConsoleTest, APlayersBuildHasNoConsoleAndIgnoresTheDeveloperKeys) {
    writeRecord(3, 100);
    load("level_1");
    EXPECT_EQ(console(), nullptr);
    // The key that wins the level in a developer build, as the test of the developer keys shows.
    holdKey(engine::KeyCode::Alpha4);
    EXPECT_FALSE(controller().LevelWIN());
}

TEST_F(DevelopConsoleTest, OpeningShowsTheLevelsTheQueueTheVersionAndTheTunedValues) {
    engine->platform().setVersion("1.4.2");
    devLevel();
    ASSERT_NE(console(), nullptr);
    EXPECT_FALSE(console("Panel")->activeSelf());
    openConsole();
    const auto* levels = console("Panel/DropdownLevel")->getComponent<engine::Dropdown>();
    ASSERT_EQ(levels->options().size(), 75u);
    EXPECT_EQ(levels->options().front(), "Level_1");
    EXPECT_EQ(levels->options().back(), "Level_75");
    EXPECT_EQ(console("Panel/queueBandle")->getComponent<engine::Dropdown>()->options(), controller().QueueBandle());
    EXPECT_EQ(consoleText("Panel/version"), "v.1.4.2");
    // The labels show the values in force before a slider has been touched, with two decimals.
    EXPECT_EQ(consoleText("Panel/Scrollbar/value"), "0.10");
    EXPECT_EQ(consoleText("Panel/sensa/value"), "0.05");

    console("Panel/Scrollbar")->getComponent<engine::Slider>()->setValue(0.75f);
    EXPECT_FLOAT_EQ(game::StaticSetting::runTime().WaitToBack, 0.75f);
    EXPECT_EQ(consoleText("Panel/Scrollbar/value"), "0.75");
    console("Panel/sensa")->getComponent<engine::Slider>()->setValue(3.0f);
    // This slider is scaled: its value of 3.0 becomes a camera speed of 0.3, while the label keeps
    // showing 3.00. The slider above passes its value on unchanged.
    EXPECT_FLOAT_EQ(game::EntitiesLocator::Instance().cameraControll->cameraSpeed, 0.3f);
    EXPECT_EQ(consoleText("Panel/sensa/value"), "3.00");

    ASSERT_TRUE(press("Panel/Close_btn"));
    engine->step();
    EXPECT_FALSE(console("Panel")->activeSelf());
}

TEST_F(DevelopConsoleTest, MoneyWinAndTheLevelListWork) {
    devLevel(3, 100);
    openConsole();
    ASSERT_TRUE(press("Panel/Money_btn"));
    engine->step();
    // The button adds 10000 to the 100 in the record and saves at once.
    EXPECT_EQ(readRecord().money, 10100);

    // List entries count from 0, so entry 9 is Level_10, which has build index 10.
    console("Panel/DropdownLevel")->getComponent<engine::Dropdown>()->setValue(9);
    engine->runFrames(2);
    EXPECT_EQ(engine::SceneManager::activeScene().buildIndex, 10);
    EXPECT_EQ(readRecord().currLevel, 10);
    // The multiplier follows the chosen level: starting at 5 and growing by 0.5 a level, nine
    // steps give 9.5.
    EXPECT_FLOAT_EQ(readRecord().multiMoney, 9.5f);

    // The jump loaded another scene with its own closed console, so the panel has to be opened
    // again.
    openConsole();
    ASSERT_TRUE(press("Panel/Win_btn"));
    engine->step();
    EXPECT_FALSE(console("Panel")->activeSelf());
    EXPECT_TRUE(controller().LevelWIN());
    EXPECT_TRUE(runUntil([] { return shown("VICTORY_window"); }, 5.0f));
}

// The curved-bullet list offers the run's curved scenes; choosing one queues the first curved levels as the first
// offer would and plays the chosen scene.
TEST_F(DevelopConsoleTest, TheCurvedLevelListQueuesTheFirstLevelsAndPlaysTheChosenScene) {
    devLevel(3, 100);
    openConsole();
    const game::SlowBulletLevelSetting* setting = game::SlowBulletLevelSetting::Live();
    ASSERT_NE(setting, nullptr);
    auto* list = console("Panel/DropdownSlowLevel")->getComponent<engine::Dropdown>();
    ASSERT_EQ(list->options(), setting->AllLevel);
    // Entry 1 is chosen below, so the list needs at least two.
    ASSERT_GE(list->options().size(), 2U);
    // An absent queue and an empty one both count as nothing queued yet.
    ASSERT_TRUE(readRecord().SlowBulletSaveData.value_or(std::vector<game::SlowBulletDescription>{}).empty());

    // Copied, because the list it comes from belongs to the scene that the choice replaces.
    const std::string chosen = list->options()[1];
    list->setValue(1);
    engine->runFrames(2);
    EXPECT_EQ(engine::SceneManager::activeScene().name, chosen);
    const auto queue = readRecord().SlowBulletSaveData.value_or(std::vector<game::SlowBulletDescription>{});
    ASSERT_EQ(queue.size(), 3U);
    EXPECT_EQ(queue.front().CurrLevel, 1);
    EXPECT_EQ(queue.back().CurrLevel, 3);
}

TEST_F(DevelopConsoleTest, NextLevelAdsOffHintsAndTheDebugger) {
    devLevel(3, 100);
    openConsole();
    ASSERT_TRUE(press("Panel/offAds"));
    engine->step();
    EXPECT_TRUE(console("Panel/offAds")->getComponent<engine::Toggle>()->isOn());
    EXPECT_TRUE(readRecord().adsOff);
    ASSERT_TRUE(press("Panel/offJoystik"));
    engine->step();
    EXPECT_FALSE(shown("HELPER/Cross"));
    EXPECT_FALSE(shown("HELPER/Hand"));
    ASSERT_TRUE(press("Panel/Debugger_btn"));
    ASSERT_TRUE(press("Panel/Mediation_debugger_btn"));
    // Both debugger buttons lead to the ad mediation's debugger, hence two.
    EXPECT_EQ(services.mediation->debuggerShown(), 2);
    ASSERT_TRUE(press("Panel/Next_level_btn"));
    engine->runFrames(2);
    EXPECT_EQ(readRecord().currLevel, 4);
    EXPECT_EQ(controller().CurrLevel(), 4);
}

TEST_F(DevelopConsoleTest, ResetDeletesTheProgressAndPreferencesButKeepsTheArcadeFile) {
    devLevel(7, 5000);
    // An arcade file and a saved preference are put in place first, so the reset has something to
    // keep and something to delete.
    game::SaveArcade arcade;
    ASSERT_TRUE(game::ProgressFile::write(game::ProgressFile::arcadePath(data.path()), arcade).empty());
    engine->preferences().setInt("cons", 1);
    (void)engine->preferences().save();
    openConsole();
    ASSERT_TRUE(press("Panel/Reset_btn"));
    engine->step();
    EXPECT_EQ(engine::SceneManager::activeScene().name, "Loader");
    EXPECT_FALSE(engine->preferences().hasKey("cons"));
    EXPECT_TRUE(std::filesystem::exists(game::ProgressFile::arcadePath(data.path())));
    EXPECT_TRUE(log.contains("arcede_relase"));
    // The loader starts from the defaults.
    const auto loaded = game::ProgressFile::read<game::Save>(game::ProgressFile::savePath(data.path()));
    EXPECT_NE(loaded.record.money, 5000);
}

TEST_F(DevelopConsoleTest, TheGunRangeButtonSaysSoWhenTheBuildHasNoGunRange) {
    devLevel();
    openConsole();
    ASSERT_TRUE(press("Panel/Gun_level_btn"));
    engine->runFrames(2);
    // The level stays loaded, and the log tells the developer why nothing happened.
    EXPECT_EQ(engine::SceneManager::activeScene().name, "level_1");
    EXPECT_TRUE(log.contains("gun test scene"));
}

TEST_F(DevelopConsoleTest, DeveloperKeysWinRaiseTheAlarmAndFellTheHero) {
    devLevel();
    holdKey(engine::KeyCode::Alpha5);
    EXPECT_TRUE(controller().IsAttempt());
    holdKey(engine::KeyCode::Alpha1);
    EXPECT_TRUE(game::EntitiesLocator::Instance().heroController->HeroDead());
    EXPECT_TRUE(runUntil([] { return shown("LOSE_window"); }, 5.0f));

    // The first level is lost by now, so winning is tried on a new one.
    devLevel();
    holdKey(engine::KeyCode::Alpha4);
    EXPECT_TRUE(controller().LevelWIN());
}

TEST_F(DevelopConsoleTest, TheBreakKeyWithoutADebuggerSaysSoAndTheLevelPlaysOn) {
    // With a debugger attached the key would halt the test run, so the case is skipped there.
    if (engine::Debugger::attached()) {
        GTEST_SKIP() << "under a debugger the key stops in it";
    }
    devLevel();
    holdKey(engine::KeyCode::Space);
    EXPECT_TRUE(log.contains("no debugger is attached"));
    engine->runSeconds(0.5f);
    EXPECT_FALSE(controller().LevelWIN());
    EXPECT_EQ(engine::SceneManager::activeScene().name, "level_1");
}

} // namespace
