/*
 * Wins bundled levels and checks the victory window: its rewards, the plain and multiplied claims,
 * the level bar and the claim buttons. Most tests write a progress record, load a scene, win it
 * and press the buttons, then read the labels, the saved record and the analytics. The record has
 * to be written before the scene loads, since the level and money start from it. A claim first
 * counts the money label up and saves only afterwards, so tests let time run before they read the
 * file. The level bar and multiplier label tests skip the win and set the controller's level by
 * hand.
 */
#include "LevelScreenFixture.h"

#include "game/save/ProgressFile.h"
#include "game/save/SaveArcade.h"
#include "sdk/AdBehaviour.h"

#include <string>
#include <utility>
#include <vector>

namespace {

using sagebrush::test::LevelScreenFixture;
using sagebrush::test::RecordingAnalytics;
using Texts = std::vector<std::pair<std::string, std::string>>;

class WinWindowTest : public LevelScreenFixture {
protected:
    // The sum of both reward parts as the screen holds them now. A multiplier ad raises the parts
    // themselves, so a test that needs the plain reward has to read this before the ad.
    [[nodiscard]] static int total() { return screen().MoneyLevelPart() + screen().MoneyHeadShotPart(); }
    [[nodiscard]] int moneyLabel() const { return std::stoi(text("MONEY_count/Money_count_Text")); }
};

TEST_F(WinWindowTest, OpensAfterTheWinDelayAndThePlainClaimCountsSavesAndMovesOn) {
    // Starting with 40 shows that the claim adds to the saved money and does not replace it.
    writeRecord(1, 40);
    load("level_1");
    // The opponents are killed directly here because the test has to look at the screen before the
    // window opens.
    killOpponents();
    // The half-speed second of the win, then the win delay: the window is not there at once.
    engine->runSeconds(1.0f);
    EXPECT_TRUE(controller().LevelWIN());
    EXPECT_FALSE(shown("VICTORY_window"));
    ASSERT_TRUE(runUntil([] { return shown("VICTORY_window"); }, 6.0f));

    const int levelPart = screen().MoneyLevelPart();
    const int headShotPart = screen().MoneyHeadShotPart();
    // Read before the claim, as the expected value for the labels, the file and the event.
    const int reward = levelPart + headShotPart;
    ASSERT_GT(reward, 0);
    EXPECT_EQ(text("VICTORY_window/Header/Level_num_Text"), "1");
    EXPECT_EQ(text("VICTORY_window/Rewards/reward/Reward_Text"), "+" + std::to_string(levelPart));
    EXPECT_EQ(text("VICTORY_window/Rewards/headShot/Headshot_Text"), "+" + std::to_string(headShotPart));
    EXPECT_EQ(text("VICTORY_window/CLAIM_AD_Button/X_Text"), "x3");

    const engine::ui::ClickResult claim = click("VICTORY_window/CLAIM_NO_AD_Button");
    ASSERT_TRUE(claim) << claim.describe();
    // The buttons go at the end of the frame, so one step has to pass before they can be found
    // missing.
    engine->step();
    EXPECT_EQ(object("VICTORY_window/CLAIM_NO_AD_Button"), nullptr);
    EXPECT_EQ(object("VICTORY_window/CLAIM_AD_Button"), nullptr);

    // Halfway the label is counting and nothing is in the file yet.
    engine->runFrames(59);
    const int halfway = moneyLabel();
    // Strictly between the old and the new sum: the label has started to move but has not arrived.
    EXPECT_GT(halfway, 40);
    EXPECT_LT(halfway, 40 + reward);
    EXPECT_EQ(readRecord().money, 40);

    engine->runSeconds(1.4f);
    const game::Save record = readRecord();
    EXPECT_EQ(record.money, 40 + reward);
    // The record already names level 2, so the next level is saved together with the reward.
    EXPECT_EQ(record.currLevel, 2);
    const auto arcade = game::ProgressFile::read<game::SaveArcade>(game::ProgressFile::arcadePath(data.path()));
    EXPECT_EQ(arcade.status, game::ProgressFile::Status::Read) << "the win is parked for the arcade";

    const auto events = analytics.named("result_window");
    ASSERT_EQ(events.size(), 1u);
    // The whole list is compared, which fixes the names and their order as well as the values.
    // level_count is copied from the event itself, so its value is not tested here.
    EXPECT_EQ(RecordingAnalytics::texts(events[0]), (Texts{{"level_number", "1"},
                                                           {"level_name", "level_1"},
                                                           {"level_type", "normal"},
                                                           {"result", "normal"},
                                                           {"level_count", param(events[0], "level_count")},
                                                           {"level_loop", "1"},
                                                           {"level_reward", std::to_string(levelPart)},
                                                           {"headshot_bonus", std::to_string(headShotPart)}}));

    ASSERT_TRUE(runUntil([] { return engine::SceneManager::activeScene().buildIndex == 2; }, 1.0f));
    // This controller belongs to the newly loaded level, so the money has survived the change of
    // scene.
    EXPECT_EQ(controller().Money(), 40 + reward);
}

TEST_F(WinWindowTest, TheRewardIsClaimedOnceWhateverArrivesLate) {
    writeRecord(1, 0);
    load("level_1");
    winAndWaitForWindow();
    const int reward = total();

    // Two taps in one frame: the buttons only go at the end of the frame.
    ASSERT_TRUE(click("VICTORY_window/CLAIM_NO_AD_Button"));
    // The result is ignored on purpose: whether this press lands or not, only the first claim may
    // count.
    static_cast<void>(click("VICTORY_window/CLAIM_AD_Button")); // the ad button is still there this frame
    screen().claimOn();
    // A multiplied reward that the ad SDK reports after the claim.
    controller().setXXMoney(3);
    screen().claimOnX3Ads(reward * 3, 0);
    // The plain claim stands, so the late multiplier must not mark the ad as watched.
    EXPECT_FALSE(screen().MultiplierWatched());

    engine->runSeconds(2.5f);
    // The record began with no money, so the saved sum is the reward itself and a second payment
    // of any size would show.
    EXPECT_EQ(readRecord().money, reward);
    EXPECT_EQ(analytics.named("result_window").size(), 1u);
    EXPECT_EQ(param(analytics.named("result_window")[0], "result"), "normal");
}

TEST_F(WinWindowTest, TheMultiplierAdOfAFirstPersonLevelIsReportedAsTheFiveTimesClaim) {
    writeRecord(19, 10);
    load("level_19(b)");
    // The test depends on this scene being a bonus level, so a changed build list stops it here
    // with a clear message.
    ASSERT_EQ(controller().gameType, game::GameController::GameTypes::Bonus) << "the build list's bonus level moved";
    winAndWaitForWindow();
    // The ad button can be pressed only once a rewarded ad is loaded. It is looked up again on
    // each check and may be absent, hence the null test.
    ASSERT_TRUE(runUntil(
        [] {
            const engine::GameObject* button = object("VICTORY_window/CLAIM_AD_Button");
            return button != nullptr && button->getComponent<engine::Button>()->interactable();
        },
        5.0f));
    // The ad's course has to be scripted before the click that shows it.
    services.mediation->scriptShow(sdk::AdFormat::Rewarded, sdk::ShowScript::rewardThenHidden());
    const engine::ui::ClickResult press = click("VICTORY_window/CLAIM_AD_Button");
    ASSERT_TRUE(press) << press.describe();
    ASSERT_TRUE(runUntil([] { return screen().MultiplierWatched(); }, 1.0f));
    engine->runSeconds(2.5f);
    const auto events = analytics.named("result_window");
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(param(events[0], "level_type"), "bonus");
    // Only the report is checked here, not the sum paid.
    EXPECT_EQ(param(events[0], "result"), "claim_x5");
}

TEST_F(WinWindowTest, TheMultiplierAdPaysThreeTimesOnceAndReportsIt) {
    writeRecord(1, 10);
    load("level_1");
    winAndWaitForWindow();
    // Read before the ad, which multiplies the parts in place.
    const int reward = total();
    ASSERT_TRUE(runUntil(
        [] {
            const engine::GameObject* button = object("VICTORY_window/CLAIM_AD_Button");
            return button != nullptr && button->getComponent<engine::Button>()->interactable();
        },
        5.0f))
        << "the claim button waits for a loaded rewarded ad";

    // The SDK pays, then reports the reward a second time.
    sdk::ShowScript script = sdk::ShowScript::rewardThenHidden();
    // Slips a second Reward in after the script's first step, so the same showing reports its
    // reward twice.
    script.steps.insert(script.steps.begin() + 1, sdk::ShowStep::Reward);
    services.mediation->scriptShow(sdk::AdFormat::Rewarded, script);
    const engine::ui::ClickResult press = click("VICTORY_window/CLAIM_AD_Button");
    ASSERT_TRUE(press) << press.describe();
    EXPECT_TRUE(runUntil([] { return screen().MultiplierWatched(); }, 1.0f));
    // Three times and not nine: the second report must leave the parts alone. A plain reward of 35
    // would stand at 105 here.
    EXPECT_EQ(screen().MoneyLevelPart() + screen().MoneyHeadShotPart(), reward * 3);
    EXPECT_EQ(text("VICTORY_window/Rewards/reward/Reward_Text"), "+" + std::to_string(screen().MoneyLevelPart()));
    const int levelPart = screen().MoneyLevelPart();
    controller().setXXMoney(3); // and once more, late

    engine->runSeconds(2.5f);
    EXPECT_EQ(readRecord().money, 10 + reward * 3);
    const auto events = analytics.named("result_window");
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(param(events[0], "result"), "claim_x3");
    // The event carries the level part as it is after the multiplication, the same number as on
    // the label.
    EXPECT_EQ(param(events[0], "level_reward"), std::to_string(levelPart));
}

TEST_F(WinWindowTest, TheLevelBarLightsTheLevelsOfTheBlockWon) {
    load("level_1");
    struct Case {
        int levelWon;
        int lit;
    };
    // The cases sit on the edges of blocks of 15 levels. Levels 15 and 30 light the full row,
    // while 16 and 31 begin a new block with one mark.
    for (const Case c : {Case{1, 1}, Case{15, 15}, Case{16, 1}, Case{30, 15}, Case{31, 1}}) {
        engine::GameObject* bar = object("VICTORY_window/Levels_bar/Bullets_yellow");
        ASSERT_NE(bar, nullptr);
        // The marks lit by the previous case are switched off first, so the count below shows only
        // what this call of winUI lights.
        for (int i = 0; i < bar->transform().childCount(); ++i) {
            bar->transform().child(i)->gameObject().setActive(false);
        }
        // The controller stands one past the level won, as it does after a real win.
        controller().CurrLevel(c.levelWon + 1);
        screen().winUI(100, 5);
        int lit = 0;
        for (int i = 0; i < bar->transform().childCount(); ++i) {
            lit += bar->transform().child(i)->gameObject().activeSelf() ? 1 : 0;
        }
        EXPECT_EQ(lit, c.lit) << "level won " << c.levelWon;
    }
}

TEST_F(WinWindowTest, TheFifthLevelOfABlockOffersFiveTimes) {
    writeRecord(12, 0);
    load("level_1");
    controller().CurrLevel(13); // level 12 just won
    screen().TryShowAdsBtn();
    EXPECT_EQ(text("VICTORY_window/CLAIM_AD_Button/X_Text"), "x5");
    // Now level 11 is the one just won. Going back from x5 to x3 on the same label shows that each
    // call writes the text anew.
    controller().CurrLevel(12);
    screen().TryShowAdsBtn();
    EXPECT_EQ(text("VICTORY_window/CLAIM_AD_Button/X_Text"), "x3");
}

TEST_F(WinWindowTest, TheGiftBoxHoldsBothClaimButtons) {
    load("level_1");
    winAndWaitForWindow();
    screen().blockButtonFilledConteyner();
    // The click finds the button but is refused, which differs from a button that is missing or
    // hidden.
    EXPECT_EQ(click("VICTORY_window/CLAIM_NO_AD_Button").outcome, engine::ui::ClickOutcome::NotInteractable);
    engine->runSeconds(2.5f); // the availability poll leaves a held button alone
    // The poll enables this button when an ad is ready, so without the hold it could come back to
    // life during the wait.
    EXPECT_FALSE(object("VICTORY_window/CLAIM_AD_Button")->getComponent<engine::Button>()->interactable());
    screen().UnblockButtonFilledConteyner();
    EXPECT_TRUE(click("VICTORY_window/CLAIM_NO_AD_Button"));
}

} // namespace
