/*
 * Plays levels to their end and checks what follows: rewards, losses, continues, restarts,
 * interstitial ads, the rate window and the step to the next scene. Most tests build a small level
 * in code, kill figures to win or lose it, and then call the controller as the buttons or the ad
 * SDK would. The last group runs the bundled scenes. Results are read from three places that
 * change at different moments: the controller in memory, the save file, and the recorded analytics
 * events. A record has to be written before the level is made.
 */
#include "LevelFixture.h"

#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "game/hero/RiflesTemplates.h"
#include "game/level/LostTryMarker.h"
#include "game/save/ProgressFile.h"
#include "game/services/TimerForAds.h"
#include "sdk/LocalServices.h"
#include "sdk/Services.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

namespace {

using game::GameController;
using sagebrush::test::LevelFixture;
using sagebrush::test::RecordingAnalytics;
using Types = game::GameController::GameTypes;
using namespace std::chrono_literals;

// A level with the local ad SDK filling every load, and helpers to read what was sent and written.
class GameControllerEndTest : public LevelFixture {
protected:
    void SetUp() override {
        LevelFixture::SetUp();
        installLocalAds();
    }

    // Fills in the queue fields a test does not care about: both queue flags are set, and a
    // one-entry queue is supplied when the record has none. The caller's record stays unchanged.
    void writeRecord(const game::Save& record) {
        game::Save copy = record;
        copy.newBandleQueue = true;
        copy.newBandleRiffleQueue = true;
        if (!copy.queueBandle) {
            copy.queueBandle = std::vector<std::string>{"hat,3"};
        }
        ASSERT_TRUE(game::ProgressFile::write(savePath(), copy).empty());
    }
    // Leaves the other fields at their defaults, so a test that needs more than the level number
    // builds its own record.
    void writeLevel(int level) {
        game::Save record;
        record.currLevel = level;
        writeRecord(record);
    }
    [[nodiscard]] std::filesystem::path savePath() const { return game::ProgressFile::savePath(data.path()); }
    // Reads the file afresh, so it shows what was really saved and not what the controller holds
    // in memory. The status check does not stop the test, because a function that returns a value
    // cannot use the fatal assertions.
    [[nodiscard]] game::Save readRecord() const {
        auto loaded = game::ProgressFile::read<game::Save>(savePath());
        EXPECT_EQ(loaded.status, game::ProgressFile::Status::Read);
        return loaded.record;
    }
    [[nodiscard]] std::string param(const sdk::AnalyticsEvent& event, std::string_view key) const {
        for (const auto& [name, value] : RecordingAnalytics::texts(event)) {
            if (name == key) {
                return value;
            }
        }
        // Tells a missing parameter apart from one that was sent empty.
        return "<none>";
    }
    // "technical" step names, in order.
    [[nodiscard]] std::vector<std::string> technicalSteps() const {
        std::vector<std::string> steps;
        for (const sdk::AnalyticsEvent& event : analytics.named("technical")) {
            steps.push_back(param(event, "step_name"));
        }
        return steps;
    }
    // The outcomes reported for shown ads, in the order they were sent; one ad can report more
    // than one, such as a click followed by its closing.
    [[nodiscard]] std::vector<std::string> watchResults() const {
        std::vector<std::string> results;
        for (const sdk::AnalyticsEvent& event : analytics.named("video_ads_watch")) {
            results.push_back(param(event, "result"));
        }
        return results;
    }
    // A code-built level with a target and a bandit, both killed: the next frame wins it.
    GameController& wonLevel(Types type = Types::Sniper) {
        GameController& controller = makeLevel(type);
        game::Human& bandit = addHuman("bandit", Kind::idleShot);
        game::Human& target = addHuman("target", Kind::target);
        // Frames for the new figures to start before they are killed.
        engine->runFrames(2);
        kill(bandit);
        kill(target);
        engine->step();
        EXPECT_TRUE(controller.LevelWIN());
        return controller;
    }
    // Lets the scene's ad manager start the SDK and load both kinds, and the cool-down run out.
    void adsReadyAndCoolDownOver() {
        engine::GameObject::create("TimerForAds").addComponent<game::TimerForAds>();
        // 21 s of simulated time is meant to cover both the loads and the cool-down; the assertion
        // after it catches a cool-down that has become longer.
        engine->runSeconds(21.0f);
        ASSERT_TRUE(game::TimerForAds::isReadyToShow());
    }
    // Null when there is no live controller. After a scene change, comparing it with the earlier
    // controller's address shows that a new one has taken over.
    [[nodiscard]] static GameController* current() { return GameController::gameController.get(); }
};

TEST_F(GameControllerEndTest, WinRaisesTheLevelInMemoryAndSplitsTheRifleReward) {
    engine::GameObject::create("Rifles").addComponent<game::RiflesTemplates>().Rifles({game::HeroRifles{}});
    // The bonus is set before the level is won, since the reward is worked out at the win: 140
    // times 1.5 is 210.
    game::RiflesTemplates::Instance->heroRifles[0].bonusReward = 1.5f;
    GameController& controller = wonLevel();

    // Base 100 with multiplier 5 is 140; the rifle makes it 210, of which the head-shot roll takes 2..8.
    EXPECT_EQ(ui->MoneyLevelPart() + ui->MoneyHeadShotPart(), 210);
    EXPECT_GE(ui->MoneyHeadShotPart(), 2);
    EXPECT_LE(ui->MoneyHeadShotPart(), 8);
    // The controller and the win screen must hold the same split, or the player would be paid
    // something other than what was shown.
    EXPECT_EQ(controller.MoneyForLevel(), ui->MoneyLevelPart());
    EXPECT_EQ(controller.TempMoney(), ui->MoneyHeadShotPart());
    EXPECT_EQ(controller.CurrLevel(), 2);
    // A win raises the multiplier by 0.5, here from 5 to 5.5.
    EXPECT_FLOAT_EQ(controller.MultiMoney(), 5.5f);
    EXPECT_EQ(controller.GetSave().ShowPopapBigLater, 1);
    EXPECT_EQ(controller.GetSave().PlayPopUpSlowBulletNew, -1);
    EXPECT_EQ(controller.GetSave().SlowBulletCinemaCountLevelShot, -2);
    EXPECT_EQ(readRecord().currLevel, 1) << "nothing is written before the claim";

    const auto finish = analytics.named("level_finish");
    ASSERT_EQ(finish.size(), 1u);
    // The event names the level just won, although the controller has already moved on to 2.
    EXPECT_EQ(param(finish[0], "level_number"), "1");
    EXPECT_EQ(param(finish[0], "result"), "win");
    EXPECT_EQ(param(finish[0], "progress"), "100");
}

// The level number read from the file grows without bound: at the top of int a win leaves it there.
TEST_F(GameControllerEndTest, AWinAtTheTopLevelNumberStaysThere) {
    writeLevel(std::numeric_limits<int>::max());
    GameController& controller = wonLevel();
    // Adding one to the largest int would overflow, which is undefined in C++, so the number has
    // to stop there. The claim below checks that the file gets the same value.
    EXPECT_EQ(controller.CurrLevel(), std::numeric_limits<int>::max());
    ASSERT_TRUE(controller.claimLevelReward(controller.MoneyForLevel() + controller.TempMoney()));
    EXPECT_EQ(readRecord().currLevel, std::numeric_limits<int>::max());
}

TEST_F(GameControllerEndTest, BonusLevelRewardIgnoresTheRifle) {
    engine::GameObject::create("Rifles").addComponent<game::RiflesTemplates>().Rifles({game::HeroRifles{}});
    game::RiflesTemplates::Instance->heroRifles[0].bonusReward = 1.5f;
    GameController& controller = makeLevel(Types::Bonus);
    game::Human& target = addHuman("target", Kind::target);
    engine->runFrames(2);
    kill(target);
    engine->step();
    ASSERT_TRUE(controller.LevelWIN());
    // The same rifle bonus of 1.5 would have made this 210.
    EXPECT_EQ(controller.MoneyForLevel() + controller.TempMoney(), 140);
}

TEST_F(GameControllerEndTest, TheWinRewardIsClaimedOnceAndTheMultiplierAppliesOnce) {
    GameController& controller = makeLevel();
    game::Human& target = addHuman("target", Kind::target);
    engine->runFrames(2);
    // A multiplier that comes before there is a reward must be dropped, not kept for later.
    controller.setXXMoney(5);
    EXPECT_FALSE(ui->MultiplierWatched()) << "no multiplier before the win";

    kill(target);
    engine->step();
    const int levelPart = controller.MoneyForLevel();
    const int headPart = controller.TempMoney();
    controller.setXXMoney(5);
    // Both parts are multiplied, so the total grows by the same factor as the parts on the screen.
    EXPECT_EQ(controller.MoneyForLevel(), levelPart * 5);
    EXPECT_EQ(controller.TempMoney(), headPart * 5);
    EXPECT_TRUE(ui->MultiplierWatched());
    EXPECT_EQ(ui->MoneyLevelPart(), levelPart * 5);
    // Applied again, these calls would make the reward 25 and then 75 times the original.
    controller.setXXMoney(5); // a repeated reward callback
    controller.setXXMoney(3);
    EXPECT_EQ(controller.MoneyForLevel(), levelPart * 5);
    EXPECT_EQ(ui->MoneyLevelPart(), levelPart * 5);

    const int total = controller.MoneyForLevel() + controller.TempMoney();
    EXPECT_TRUE(controller.claimLevelReward(total));
    EXPECT_FALSE(controller.claimLevelReward(total));
    controller.setXXMoney(5); // late, after the claim
    // One total, not two: the refused second claim and the late multiplier added nothing.
    EXPECT_EQ(controller.Money(), total);

    const game::Save record = readRecord();
    EXPECT_EQ(record.money, total);
    EXPECT_EQ(record.currLevel, 2);
    EXPECT_FLOAT_EQ(record.multiMoney, 5.5f);
}

TEST_F(GameControllerEndTest, ClaimBeforeAWinIsRefused) {
    GameController& controller = makeLevel();
    engine->step();
    // The amount is refused as a whole, so the money stays at its starting 0.
    EXPECT_FALSE(controller.claimLevelReward(500));
    EXPECT_EQ(controller.Money(), 0);
}

TEST_F(GameControllerEndTest, LoseRunsOncePerLossAndAContinueRearmsIt) {
    GameController& controller = makeLevel();
    game::Human& civil = addHuman("civil", Kind::civil);
    addHuman("target", Kind::target);
    engine->runFrames(2);
    // A civilian's death is the first cause of the loss.
    kill(civil);
    engine->step();
    ASSERT_TRUE(camera->levelEnd);
    // The loss has already written the record, before the lose window opens.
    EXPECT_FLOAT_EQ(readRecord().timeToDamageHeroHelp, 0.6f);
    // The lose window opens after a delay of waitToLose; the extra 0.1 s keeps the check off the
    // boundary.
    engine->runSeconds(controller.waitToLose + 0.1f);
    ASSERT_TRUE(ui->loseWindows->activeSelf());
    ui->loseWindows->setActive(false); // closed by hand: a second report of the loss would open one again

    // A second cause while the loss stands: no window, no save, no change of cause.
    std::filesystem::remove(savePath());
    // Three other ways to lose, reported while the first loss stands. The escape would also change
    // which window opens, so LoseEscape must stay false.
    controller.saveZonaLose();
    controller.heroDead();
    controller.lose();
    engine->runSeconds(controller.waitToLose + 0.1f);
    EXPECT_FALSE(ui->loseWindows->activeSelf());
    EXPECT_FALSE(ui->loseWindowsEscape->activeSelf());
    EXPECT_FALSE(controller.LoseEscape());
    EXPECT_FALSE(std::filesystem::exists(savePath()));
    EXPECT_TRUE(hero->IsDead()) << "the hero still falls";

    // The player paid for the level back: the civilian's death does not lose it again.
    controller.continueWithAds();
    // Waits out the full delay again, so a loss triggered anew by the dead civilian would have had
    // time to show its window.
    engine->runSeconds(controller.waitToLose + 0.1f);
    EXPECT_FALSE(ui->loseWindows->activeSelf());
    EXPECT_FALSE(camera->levelEnd);
    EXPECT_FALSE(hero->IsDead());
    EXPECT_EQ(controller.ContinueThisLevel(), 1);

    // Re-armed: the next loss counts again.
    controller.saveZonaLose();
    EXPECT_TRUE(controller.LoseEscape());
    EXPECT_TRUE(std::filesystem::exists(savePath()));
    // Shorter than the waits above, so the escape window has to come up sooner.
    engine->runSeconds(0.3f);
    EXPECT_TRUE(ui->loseWindowsEscape->activeSelf()) << "an escape opens its own lose window";
}

TEST_F(GameControllerEndTest, ContinueHidesTheLoseWindowsRemovesTheEscapeZoneAndTheLevelCanStillBeWon) {
    GameController& controller = makeLevel();
    engine::GameObject& loseWindow = engine::GameObject::create("LOSE_window");
    engine::GameObject& escapeWindow = engine::GameObject::create("LOSE_escape_window");
    // Windows held by the test replace those of the fixture, so their state can be read directly
    // after the continue.
    ui->loseWindows = engine::Ref<engine::GameObject>(loseWindow);
    ui->loseWindowsEscape = engine::Ref<engine::GameObject>(escapeWindow);
    // A reference that reads empty once the zone has been destroyed, so no lookup by name is
    // needed.
    const engine::Ref<engine::GameObject> escapeZone(engine::GameObject::create("Escape_Zone"));
    game::Human& target = addHuman("target", Kind::target);
    engine->runFrames(2);
    controller.heroDead();
    controller.continueWithAds();
    // Gives the removal of the zone a frame to take effect before the reference is read.
    engine->step();
    EXPECT_FALSE(loseWindow.activeSelf());
    EXPECT_FALSE(escapeWindow.activeSelf());
    EXPECT_FALSE(escapeZone);

    kill(target);
    engine->step();
    EXPECT_TRUE(controller.LevelWIN());
    controller.continueWithAds(); // a late continue reward after the win changes nothing
    // Still the one continue from before the win.
    EXPECT_EQ(controller.ContinueThisLevel(), 1);
}

TEST_F(GameControllerEndTest, SkipRewardKillsEveryoneButCiviliansAndTheLevelIsWon) {
    GameController& controller = makeLevel();
    game::Human& bandit = addHuman("bandit", Kind::idleShot);
    game::Human& target = addHuman("target", Kind::target);
    game::Human& boss = addHuman("boss", Kind::boss);
    game::Human& civil = addHuman("civil", Kind::civil);
    engine->runFrames(2);
    // The figures die inside the call, but the win is noticed in the next step, as with kills made
    // by hand.
    controller.skipLevelRewards();
    EXPECT_TRUE(bandit.IsDead());
    EXPECT_TRUE(target.IsDead());
    EXPECT_TRUE(boss.IsDead());
    EXPECT_FALSE(civil.IsDead());
    engine->step();
    EXPECT_TRUE(controller.LevelWIN());
    // A wrongly started loss would show its window within this time. A civilian's death loses a
    // level, which is why civilians are spared.
    engine->runSeconds(controller.waitToLose + 0.1f);
    EXPECT_FALSE(ui->loseWindows->activeSelf());
}

TEST_F(GameControllerEndTest, InterstitialAtTheNextLevelStepOnlyPastLevelThree) {
    struct Case {
        // The level number in the record, which is the level being won. Winning 2 leads to level 3
        // without an ad; winning 3 leads to level 4 with one.
        int won;
        bool shown;
    } const cases[] = {{2, false}, {3, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.won);
        // The test framework has already called SetUp once. Tearing down first and setting up
        // again gives each case a fresh engine and ad service and leaves one SetUp for the
        // framework's final TearDown.
        TearDown();
        SetUp();
        writeLevel(c.won);
        GameController& controller = makeLevel();
        adsReadyAndCoolDownOver();
        game::Human& target = addHuman("target", Kind::target);
        engine->runFrames(2);
        kill(target);
        engine->step();
        ASSERT_TRUE(controller.LevelWIN());
        // Drops the events of the level's start and win, so what is counted below comes from the
        // button.
        analytics.clear();

        // Without an ad the next scene may load inside the call: only the records are read after it.
        controller.winBtn();
        EXPECT_EQ(services.mediation->shown().size(), c.shown ? 1u : 0u);
        EXPECT_EQ(analytics.named("video_ads_started").size(), c.shown ? 1u : 0u);
        if (!c.shown) {
            EXPECT_EQ(technicalSteps(), std::vector<std::string>{"2_endLevel"});
            continue;
        }
        EXPECT_TRUE(controller.WaitingForInterstitial());
        EXPECT_TRUE(technicalSteps().empty()) << "the next level waits for the ad";
        engine->runFrames(5); // displayed, paid, hidden
        // For an interstitial, being closed is the normal end, and it is reported as canceled.
        EXPECT_EQ(watchResults(), std::vector<std::string>{"canceled"});
        const auto watch = analytics.named("video_ads_watch");
        ASSERT_EQ(watch.size(), 1u);
        EXPECT_EQ(param(watch[0], "placement"), "win_next_level");
        // The ad is booked on the level just won, not on the one that comes next.
        EXPECT_EQ(param(watch[0], "level_number"), "3");
        EXPECT_FALSE(game::TimerForAds::isReadyToShow()) << "the cool-down restarts";
        // The build list has a scene for the next level, so it loads and starts within those frames.
        const std::vector<std::string> steps = technicalSteps();
        ASSERT_FALSE(steps.empty());
        EXPECT_EQ(steps.front(), "3_endLevel");
        // The start events of the next level may follow in the list, so the end of the level is
        // counted by itself: the ad's end must move the game on once.
        EXPECT_EQ(std::count_if(steps.begin(), steps.end(),
                                [](const std::string& step) { return step.ends_with("_endLevel"); }),
                  1);
    }
}

TEST_F(GameControllerEndTest, RestartShowsAnInterstitialFromLevelFourOnly) {
    // The bound is the same as after a win: the first ad comes with level number 4, reached there
    // by winning 3 and here by restarting 4.
    struct Case {
        int level;
        bool shown;
    } const cases[] = {{3, false}, {4, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        TearDown();
        SetUp();
        writeLevel(c.level);
        GameController& controller = makeLevel();
        adsReadyAndCoolDownOver();
        // Leaves out what was sent at the level's start, so the counts below belong to the
        // restart.
        analytics.clear();

        controller.restart(true);
        EXPECT_EQ(services.mediation->shown().size(), c.shown ? 1u : 0u);
        EXPECT_EQ(analytics.named("video_ads_started").size(), c.shown ? 1u : 0u);
        if (!c.shown) {
            continue;
        }
        EXPECT_TRUE(controller.WaitingForInterstitial()) << "the reload waits for the ad";
        engine->runFrames(5);
        const auto watch = analytics.named("video_ads_watch");
        ASSERT_EQ(watch.size(), 1u);
        // The placement sets a restart apart from the step after a win, which reports
        // win_next_level.
        EXPECT_EQ(param(watch[0], "placement"), "lose_level");
    }
}

TEST_F(GameControllerEndTest, InterstitialContinuationRunsExactlyOnceWhateverOutcomesArrive) {
    struct Case {
        const char* name;
        // The steps the local ad service plays when the ad is shown. With raiseLoadFailure the
        // test itself reports a failed load as well.
        sdk::ShowScript script;
        bool raiseLoadFailure;
        std::vector<std::string> results;
    };
    const std::vector<Case> cases = {
        {"clicked then hidden", sdk::ShowScript::clickedThenHidden(), false, {"clicked", "canceled"}},
        {"display failed", sdk::ShowScript::displayFailed(), false, {"failedToDisplay"}},
        {"load failed while waiting", sdk::ShowScript{{sdk::ShowStep::Displayed}}, true, {"failedToDisplay"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        writeLevel(25); // the continuation opens the rate window, so the scene stays for the late outcomes
        GameController& controller = makeLevel();
        adsReadyAndCoolDownOver();
        game::Human& target = addHuman("target", Kind::target);
        engine->runFrames(2);
        kill(target);
        engine->step();
        analytics.clear();
        // The script has to be in place before the button shows the ad.
        services.mediation->scriptShow(sdk::AdFormat::Interstitial, c.script);

        controller.winBtn();
        controller.winBtn(); // a second tap on the way out
        engine->runFrames(5);
        if (c.raiseLoadFailure) {
            // Raised through the SDK's event, so the controller's own subscription is tested too.
            // A failed load during the wait is reported like a failed display.
            sdk::Services::adMediation().onInterstitialLoadFailed.raise("unit", sdk::AdError{});
        }
        // Late and repeated outcomes find no wait.
        controller.interstitialHidden();
        controller.interstitialFailedToDisplay();
        controller.interstitialLoadFailed();
        controller.interstitialClicked();
        sdk::Services::adMediation().onInterstitialHidden.raise("unit", sdk::AdInfo{});

        // The late outcomes below the wait add nothing to this list. A click is reported but does
        // not end the wait; the closing after it does.
        EXPECT_EQ(watchResults(), c.results);
        EXPECT_TRUE(ui->rate_window->activeSelf());
        EXPECT_FALSE(controller.WaitingForInterstitial());
        // One start, although the button was pressed twice.
        EXPECT_EQ(analytics.named("video_ads_started").size(), 1u);
    }
}

TEST_F(GameControllerEndTest, RateWindowRule) {
    // A fixed moment, 55 years of 365 days after the clock's epoch, so the 23 and 25 hour cases do
    // not depend on when the test runs.
    const auto now = std::chrono::system_clock::time_point{} + std::chrono::hours(24 * 365 * 55);
    const std::string hours23 = std::to_string(GameController::utcTicks(now - 23h));
    const std::string hours25 = std::to_string(GameController::utcTicks(now - 25h));
    const std::string later = std::to_string(GameController::utcTicks(now + 1h));
    struct Case {
        // The number after the win, so 21 stands for a player who has just won level 20.
        int level;
        bool closeStar;
        // When the window was last closed, as text the way the record stores it. It matters once
        // closeStar is set: after 23 hours the window stays away, after 25 it is due.
        std::string ticks;
        bool due;
    } const cases[] = {
        {20, false, "", false}, // won 19: never asked below 21
        {21, false, "", true},  // won 20
        {21, true, hours23, false},
        {21, true, hours25, true},
        {10, true, hours23, false},
        {10, true, hours25, true}, // once closed, asked again below 21 too
        {30, true, later, false},  // a close time ahead of the clock is not a day
        // A stored time that is not a tick count counts as none: the window may ask again.
        {10, true, "not a number", true},
        {10, true, "", true},
        {10, true, "-5", true},
        {10, true, "99999999999999999999999", true},
        {10, true, "12 ", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GameController::rateWindowDue(c.level, c.closeStar, c.ticks, now), c.due)
            << c.level << " " << c.closeStar << " '" << c.ticks << "'";
    }
    // Reading back what was written loses nothing, so the age of a stored time is exact.
    EXPECT_EQ(GameController::parseTicks(hours25), GameController::utcTicks(now - 25h));
    // The tick count does not start at the system clock's epoch, so a stored value cannot be
    // compared with that clock's own count.
    EXPECT_EQ(GameController::utcTicks(std::chrono::system_clock::time_point{}), 621'355'968'000'000'000);
}

TEST_F(GameControllerEndTest, WinningIntoLevel21OpensTheRateWindowAndClosingItGoesOn) {
    const auto now = std::chrono::system_clock::time_point{} + std::chrono::hours(24 * 365 * 55);
    // The clock is frozen so that the stored close time can be compared exactly at the end.
    engine->platform().setClock([now] { return now; });
    // Winning 20 gives 21, the lowest number at which the window opens without having been closed
    // before.
    writeLevel(20);
    GameController& controller = wonLevel();
    analytics.clear();
    controller.winBtn();
    EXPECT_TRUE(ui->rate_window->activeSelf());
    EXPECT_TRUE(technicalSteps().empty()) << "the window's answer goes on";

    // Closing counts as a rating of 0. It also takes over the step to the next level that the
    // button had held back, and the end event still names level 20.
    controller.rateClose();
    const auto refused = analytics.named("rate_us");
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_EQ(param(refused[0], "rate_result"), "0");
    EXPECT_EQ(technicalSteps(), std::vector<std::string>{"20_endLevel"});
    const game::Save record = readRecord();
    EXPECT_TRUE(record.closeStar);
    EXPECT_EQ(GameController::parseTicks(*record.timeToCloseStar), GameController::utcTicks(now));
}

TEST_F(GameControllerEndTest, TheRateWindowReplacesTheWinWindowAndALevelWithoutOneGoesOn) {
    const auto now = std::chrono::system_clock::time_point{} + std::chrono::hours(24 * 365 * 55);
    engine->platform().setClock([now] { return now; });
    for (const bool authored : {true, false}) {
        SCOPED_TRACE(authored ? "with a rate window" : "without a rate window");
        TearDown();
        SetUp();
        writeLevel(20);
        GameController& controller = wonLevel();
        // Created by the test and handed to the screen, so that its hiding can be observed.
        engine::GameObject& win = engine::GameObject::create("VICTORY_window", &ui->transform());
        ui->winWindows = engine::Ref<engine::GameObject>(win);
        if (!authored) {
            engine::destroy(*ui->rate_window);
            // The step completes the destruction, so the screen's reference to the rate window is
            // empty when the button is pressed.
            engine->step();
        }
        analytics.clear();
        controller.winBtn();
        if (authored) {
            EXPECT_TRUE(ui->rate_window->activeSelf());
            EXPECT_FALSE(win.activeSelf());
            EXPECT_TRUE(technicalSteps().empty());
        } else {
            // Nothing to answer would leave the player on the won level for good. The next scene may load
            // inside the call: only the records are read after it.
            EXPECT_EQ(technicalSteps(), std::vector<std::string>{"20_endLevel"});
        }
    }
}

TEST_F(GameControllerEndTest, FiveStarsOpenTheStorePageAndNeverAskAgain) {
    writeLevel(30);
    GameController& controller = wonLevel();
    controller.rate(5);
    ASSERT_EQ(engine->platform().openedUrls().size(), 1u);
    // The address is put together from the running application's identifier, so the test takes it
    // from the platform as well.
    EXPECT_EQ(engine->platform().openedUrls()[0], "market://details?id=" + engine->platform().applicationIdentifier());
    // Read from the file, since the answer has to hold in later sessions.
    EXPECT_TRUE(readRecord().doNotShowStar);
}

TEST_F(GameControllerEndTest, AStoredCloseTimeThatIsNotANumberDoesNotStopTheNextLevelStep) {
    game::Save record;
    record.currLevel = 5;
    // At level 5 the window is due just because it was closed once; an unreadable time then counts
    // as no time, so there is no day to wait out.
    record.closeStar = true;
    record.timeToCloseStar = std::string("garbage");
    writeRecord(record);
    GameController& controller = wonLevel();
    controller.winBtn();
    EXPECT_TRUE(ui->rate_window->activeSelf());
    controller.rateClose();
    // Closing the window replaces the unreadable text with a proper time, so the one day wait
    // works from here on.
    EXPECT_TRUE(GameController::parseTicks(*readRecord().timeToCloseStar).has_value());
}

// --- Through the bundled level scenes ----------------------------------------------------------------------------

TEST_F(GameControllerEndTest, WonLevelIsWrittenAndTheNextBuildIndexLoads) {
    engine::SceneManager::loadScene("level_1");
    engine->runFrames(2);
    ASSERT_NE(current(), nullptr);
    GameController& first = *current();
    ASSERT_EQ(first.CurrLevel(), 1);
    // The list holds references that can be empty, so they are tested before use. Civilians are
    // left alive because killing one loses the level.
    for (const engine::Ref<game::Human>& human : first.AllEnemy()) {
        if (human && human->humanBanditType != Kind::civil) {
            kill(*human);
        }
    }
    engine->step();
    ASSERT_TRUE(first.LevelWIN());
    const int total = first.MoneyForLevel() + first.TempMoney();
    ASSERT_TRUE(first.claimLevelReward(total));
    // The claim has saved the new level and the money before the next scene is asked for; the
    // second controller below starts with both.
    const game::Save record = readRecord();
    EXPECT_EQ(record.currLevel, 2);
    EXPECT_EQ(record.money, total);

    first.winBtn();
    engine->runFrames(2);
    EXPECT_EQ(engine::SceneManager::activeScene().buildIndex, 2);
    // The first controller went with its scene, so its address serves for comparison and is not
    // followed.
    ASSERT_NE(current(), &first);
    ASSERT_NE(current(), nullptr);
    GameController& second = *current();
    EXPECT_EQ(second.CurrLevel(), 2);
    EXPECT_EQ(second.Money(), total);
    const std::vector<std::string> steps = technicalSteps();
    // One end between the two starts: the change of scene neither repeats nor skips an event.
    EXPECT_EQ(steps, (std::vector<std::string>{"1_startLevel", "1_endLevel", "2_startLevel"}));
}

TEST_F(GameControllerEndTest, RestartLeavesTheMarkerSoTheRetryOffersSkipUntilTheLevelIsWon) {
    engine::SceneManager::loadScene("level_1");
    engine->runFrames(2);
    ASSERT_NE(current(), nullptr);
    GameController& first = *current();
    first.heroDead();
    // Leaves the events of the restart and of the retry's start to be checked.
    analytics.clear();
    first.restart(false);
    engine->runFrames(2);

    // The marker has outlived the scene change, which is how the retry learns that the level was
    // lost before.
    EXPECT_TRUE(game::LostTryMarker::exists());
    EXPECT_EQ(engine::SceneManager::activeScene().buildIndex, 1);
    const auto finish = analytics.named("level_finish");
    ASSERT_EQ(finish.size(), 1u);
    // The cause of the loss, here the hero's death, goes into the result.
    EXPECT_EQ(param(finish[0], "result"), "lose_kill");
    EXPECT_EQ(param(finish[0], "level_number"), "1");
    EXPECT_EQ(technicalSteps(), (std::vector<std::string>{"1_endLevel", "1_startLevel"}));

    ASSERT_NE(current(), nullptr);
    ASSERT_NE(current(), &first);
    GameController& retry = *current();
    game::MainUI* screen = retry.MainUI().get();
    ASSERT_NE(screen, nullptr);
    engine->runSeconds(3.0f); // the rewarded ad loads; the offer looks again every 2 s
    EXPECT_TRUE(skipOfferedOn(*screen));

    // A second restart keeps one marker.
    retry.restart(false);
    engine->runFrames(2);
    int markers = 0;
    // Goes through the objects of the whole engine, because a lookup by name would not reveal a
    // second marker.
    for (engine::GameObject* object : engine->allObjects()) {
        markers += object->name() == game::LostTryMarker::Name ? 1 : 0;
    }
    EXPECT_EQ(markers, 1);

    ASSERT_NE(current(), nullptr);
    GameController& third = *current();
    // Wins the level the way a watched skip ad would.
    third.skipLevelRewards();
    engine->step();
    ASSERT_TRUE(third.LevelWIN());
    third.winBtn();
    // Checked with no frame in between: the marker must already be out of reach when the next
    // level asks for it.
    EXPECT_FALSE(game::LostTryMarker::exists()) << "gone for every lookup at once";
    // Longer than the 2 s between two looks of the offer, so a skip that is still missing was
    // refused and not merely late.
    engine->runSeconds(3.0f);
    EXPECT_EQ(engine::SceneManager::activeScene().buildIndex, 2);
    ASSERT_NE(current(), nullptr);
    ASSERT_NE(current()->MainUI().get(), nullptr);
    EXPECT_FALSE(skipOfferedOn(*current()->MainUI()));
}

TEST_F(GameControllerEndTest, FadedSceneChangeReachesTheScene) {
    engine::SceneManager::loadScene("level_1");
    engine->runFrames(2);
    GameController::LoadScreneFade("level_2");
    // The change waits for the fade, so the scene is checked after 3 s and not after the two
    // frames of a direct load.
    engine->runSeconds(3.0f);
    EXPECT_EQ(engine::SceneManager::activeScene().name, "level_2");
    // The same change by build index; index 1 is level_1.
    GameController::LoadScreneFade(1);
    engine->runSeconds(3.0f);
    EXPECT_EQ(engine::SceneManager::activeScene().name, "level_1");
}

} // namespace
