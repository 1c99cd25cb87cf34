/*
 * Wins levels and checks the prize box of the victory window: how the bar fills, when it bursts,
 * what is offered and what taking or declining the offer changes. Each test writes a save before
 * loading its level, takes the starting values from the controller, plays to the window and
 * compares the outcome with the save read back and the analytics events. Windows are polled by
 * object path with a time limit, so a window that never opens fails an assertion instead of
 * stalling the run.
 */
#include "LevelScreenFixture.h"

#include "engine/ui/Image.h"
#include "game/level/StaticSetting.h"
#include "sdk/AdBehaviour.h"

#include <string>
#include <vector>

namespace {

using sagebrush::test::LevelScreenFixture;

class GiftBoxTest : public LevelScreenFixture {
protected:
    // Gives -1 for a missing bar, a value no real fill has, so the comparison fails without
    // touching a null pointer.
    [[nodiscard]] static float barFill() {
        const engine::GameObject* bar = object("VICTORY_window/Fill_box_bar/Progress_bar_2");
        return bar != nullptr ? bar->getComponent<engine::Image>()->fillAmount() : -1.0f;
    }
    [[nodiscard]] static std::string percent() { return text("VICTORY_window/Fill_box_bar/PERCENT_Text"); }
    // A missing object or button also reads as false, so a check for false cannot tell a held
    // button from a wrong path.
    [[nodiscard]] static bool interactable(std::string_view path) {
        const engine::GameObject* found = object(path);
        const engine::Button* button = found != nullptr ? found->getComponent<engine::Button>() : nullptr;
        return button != nullptr && button->interactable();
    }
    // The claim button that is on show: the ad one when it became a plain claim, else the plain one.
    [[nodiscard]] static std::string claimPath() {
        return shown("VICTORY_window/CLAIM_NO_AD_Button") ? "VICTORY_window/CLAIM_NO_AD_Button"
                                                          : "VICTORY_window/CLAIM_AD_Button";
    }
    // Wins the running level and waits until the bar has stopped at the table's end value.
    void winAndFill(int endPercent) {
        winAndWaitForWindow();
        ASSERT_TRUE(runUntil([endPercent] { return percent() == std::to_string(endPercent) + "%"; }, 4.0f))
            << "the bar shows " << percent();
    }
    // An ASSERT leaves only the helper it stands in; after a failure here the calling test still
    // runs on, with the failure recorded.
    void waitForPrizeWindow(const char* window) {
        ASSERT_TRUE(runUntil([window] { return shown(std::string("VICTORY_window/") + window); }, 4.0f))
            << "the box never burst";
    }
    // The path is worked out afresh on each poll and again for the click, because which claim
    // button is on show can change while waiting. The result counts as reached only when the
    // active scene has the expected index, and two more frames run before the caller uses the new
    // level.
    void claimAndWaitForLevel(int buildIndex) {
        ASSERT_TRUE(runUntil([] { return interactable(claimPath()); }, 3.0f)) << "the claim stays held";
        const engine::ui::ClickResult claim = click(claimPath());
        ASSERT_TRUE(claim) << claim.describe();
        ASSERT_TRUE(
            runUntil([buildIndex] { return engine::SceneManager::activeScene().buildIndex == buildIndex; }, 6.0f));
        engine->runFrames(2);
    }
};

TEST_F(GiftBoxTest, ARunOfWinsFillsTheBoxByTheTableAndTheWatchedAdGrantsTheQueueHeadOnce) {
    writeRecord(1, 0);
    load("level_1");
    const std::vector<std::string> queue = controller().QueueBandle();
    ASSERT_FALSE(queue.empty());
    // rfind with position 0 can match only at the start, so this is a prefix test. An entry such
    // as "skin,7" passes, and substr(5) below drops the five characters of "skin," to leave prize
    // 7.
    ASSERT_EQ(queue.front().rfind("skin,", 0), 0u) << queue.front();
    const int prize = std::stoi(queue.front().substr(5));

    // Level 1: 0 -> 33, level 2: 33 -> 66; neither bursts nor holds the claim.
    winAndWaitForWindow();
    EXPECT_EQ(percent(), "0%");
    ASSERT_TRUE(runUntil([] { return percent() == "33%"; }, 4.0f));
    EXPECT_FLOAT_EQ(barFill(), 0.33f);
    // The extra time after the bar stops gives a wrong burst the chance to show; checking at once
    // would prove nothing.
    engine->runSeconds(1.5f);
    EXPECT_FALSE(shown("VICTORY_window/FillWindows"));
    EXPECT_TRUE(interactable(claimPath()));
    claimAndWaitForLevel(2);

    winAndWaitForWindow();
    engine->step(); // the window's first frame draws the bar
    EXPECT_EQ(percent(), "33%") << "the bar opens at the level's start value";
    ASSERT_TRUE(runUntil([] { return percent() == "66%"; }, 4.0f));
    engine->runSeconds(1.5f);
    EXPECT_FALSE(shown("VICTORY_window/FillWindows"));
    claimAndWaitForLevel(3);

    // Level 3: 66 -> 100 one percent per frame, the box bursts and the claim waits for the answer.
    winAndWaitForWindow();
    engine->step();
    EXPECT_FALSE(interactable(claimPath())) << "a claim before the fill would lose the prize";
    // Catches the first new value and then runs exactly one frame: 67 must become 68, which pins
    // the pace that a check of the end value alone would miss.
    ASSERT_TRUE(runUntil([] { return percent() == "67%"; }, 3.0f));
    engine->step();
    EXPECT_EQ(percent(), "68%");
    waitForPrizeWindow("FillWindows");
    EXPECT_EQ(percent(), "0%") << "the burst empties the bar";
    EXPECT_FALSE(interactable(claimPath()));
    EXPECT_EQ(text("VICTORY_window/FillWindows/Prize_bar/SKILL_COUNT"), "+12");
    EXPECT_EQ(text("VICTORY_window/FillWindows/Prize_bar/NEW_WEAPON_text"), "NEW OUTFIT");

    // These readings must come before the ad is taken, since the grant flips the flag and changes
    // one of the two speeds. The flag as it stood when the box opened tells which upgrade was on
    // offer.
    const bool reloadOffered = controller().IsReloadUpdateBundle();
    const float reloadBefore = controller().ReloadSpeed();
    const float aimBefore = controller().AimSpeed();
    ASSERT_TRUE(runUntil([] { return !shown("VICTORY_window/FillWindows/LOCK"); }, 5.0f))
        << "the lock covers the take button until an ad is ready";
    // The SDK reports the reward twice: the bundle is granted once.
    sdk::ShowScript script = sdk::ShowScript::rewardThenHidden();
    // The second Reward goes in at index 1, and the script is handed over before the click because
    // the click is what starts the show.
    script.steps.insert(script.steps.begin() + 1, sdk::ShowStep::Reward);
    services.mediation->scriptShow(sdk::AdFormat::Rewarded, script);
    const engine::ui::ClickResult take = click("VICTORY_window/FillWindows/CLAIM_AD_Button");
    ASSERT_TRUE(take) << take.describe();
    ASSERT_TRUE(runUntil([this] { return !analytics.named("free_bundle_window").empty(); }, 2.0f));
    // The first event ends the wait above; these further frames let a second grant come through,
    // so the size checks of exactly one event and one removed entry mean something.
    engine->runFrames(30);

    const game::Save record = readRecord();
    EXPECT_TRUE((*record.openSkinPers)[static_cast<std::size_t>(prize)]);
    EXPECT_EQ(record.currSkinPers, prize);
    ASSERT_EQ(record.queueBandle->size(), queue.size() - 1);
    EXPECT_EQ(record.queueBandle->front(), queue[1]);
    // The flag alternates the offer between boxes. With reload on offer the reload speed must
    // rise; otherwise the aim speed must fall, so improvement runs in opposite directions for the
    // two values.
    EXPECT_NE(record.isReloadUpdateBundle, reloadOffered);
    if (reloadOffered) {
        EXPECT_GT(record.reloadSpeed, reloadBefore);
    } else {
        EXPECT_LT(record.aimSpeed, aimBefore);
    }
    const auto unlocks = analytics.named("skin_unlock");
    ASSERT_EQ(unlocks.size(), 1u);
    EXPECT_EQ(param(unlocks[0], "unlock_type"), "bundle");
    EXPECT_EQ(param(unlocks[0], "skin_name"), std::to_string(prize));
    const auto bundles = analytics.named("free_bundle_window");
    ASSERT_EQ(bundles.size(), 1u);
    EXPECT_EQ(param(bundles[0], "result"), "clime");
    EXPECT_EQ(param(bundles[0], "level_number"), "3");
    EXPECT_EQ(param(bundles[0], "upgrade_name"), reloadOffered ? "reload_12" : "aim_12");

    // The bird flies, the window fades, the claim is free again and the next level starts.
    ASSERT_TRUE(runUntil([] { return !shown("VICTORY_window/FillWindows"); }, 3.0f));
    // The scene index for level 4 comes from the game's own lookup, so the test does not assume
    // that it equals the level number.
    claimAndWaitForLevel(game::StaticSetting::sceneIndexForLevel(4));
    // The hero of the next level wears the hat won.
    const engine::GameObject* hats = engine::ui::findByPath("CameraRig/Hero/hat_holder/Hats");
    ASSERT_NE(hats, nullptr);
    ASSERT_GT(hats->transform().childCount(), 0);
    EXPECT_EQ(hats->transform().child(0)->gameObject().name(), "Hat_" + std::to_string(prize));
}

// Declining costs the player nothing for good: a queue of A, B, C becomes B, C, A, with the same
// length and no skin unlocked.
TEST_F(GiftBoxTest, DecliningMovesThePrizeToTheEndOfTheQueueAndFreesTheClaim) {
    writeRecord(3, 0);
    load("level_3");
    const std::vector<std::string> queue = controller().QueueBandle();
    ASSERT_GE(queue.size(), 2u);
    winAndFill(0);
    waitForPrizeWindow("FillWindows");
    const engine::ui::ClickResult decline = click("VICTORY_window/FillWindows/CLAIM_NO_AD_Button");
    ASSERT_TRUE(decline) << decline.describe();
    engine->runFrames(2);
    // A second decline (or a late reward) does nothing more.
    screen().fillCancel();
    screen().FillAdsComplited();
    ASSERT_TRUE(runUntil([] { return !shown("VICTORY_window/FillWindows"); }, 2.0f));

    const game::Save record = readRecord();
    ASSERT_EQ(record.queueBandle->size(), queue.size());
    EXPECT_EQ(record.queueBandle->front(), queue[1]);
    EXPECT_EQ(record.queueBandle->back(), queue.front());
    EXPECT_EQ(record.currSkinPers, 0);
    const auto bundles = analytics.named("free_bundle_window");
    ASSERT_EQ(bundles.size(), 1u);
    EXPECT_EQ(param(bundles[0], "result"), "close");
    EXPECT_TRUE(analytics.named("skin_unlock").empty());
    EXPECT_TRUE(interactable(claimPath()));
}

TEST_F(GiftBoxTest, AnEmptyQueueOffersUpgradesOnlyAndTakingThemSendsNoEvent) {
    // The save is built by hand to set the ownership lists and the upgrade flag, and must be
    // written before load. An empty result from write means that it succeeded.
    game::Save seed;
    seed.currLevel = 3;
    // Everything owned: the repair builds an empty queue.
    seed.openSkinPers = std::vector<bool>(game::Save::SkinPersCount, true);
    seed.openSkinRiffle = std::vector<bool>(game::Save::SkinRiffleCount, true);
    seed.openSkinRiffleThreeSlot = std::vector<bool>(game::Save::ThreeSlotCount, true);
    seed.isHealUpdateBundle = true;
    ASSERT_TRUE(game::ProgressFile::write(game::ProgressFile::savePath(data.path()), seed).empty());
    load("level_3");
    // Empties the queue outright, so the offer below rests on an empty queue whatever the load has
    // put there.
    controller().QueueBandle({});
    const int health = controller().MaxHPHero();
    winAndWaitForWindow();
    waitForPrizeWindow("FillWindows_notSkin");
    EXPECT_FALSE(shown("VICTORY_window/FillWindows"));
    EXPECT_FALSE(shown("VICTORY_window/FillWindows_notSkin/LOCK"));
    EXPECT_EQ(text("VICTORY_window/FillWindows_notSkin/Prize_bar/SKILL_NAME_1"), "HEALTH");
    EXPECT_EQ(text("VICTORY_window/FillWindows_notSkin/Prize_bar/SKILL_COUNT_1"), "+10");
    EXPECT_FALSE(shown("VICTORY_window/FillWindows_notSkin/Prize_bar/Skills_icon_1/damage"));

    // Here no lock covers the button, yet it may still be held for a while, so the click waits
    // until it is interactable.
    ASSERT_TRUE(runUntil([] { return interactable("VICTORY_window/FillWindows_notSkin/CLAIM_AD_Button"); }, 3.0f));
    ASSERT_TRUE(click("VICTORY_window/FillWindows_notSkin/CLAIM_AD_Button"));
    ASSERT_TRUE(runUntil([health] { return controller().MaxHPHero() == health + 10; }, 3.0f));
    engine->runFrames(5);
    const game::Save record = readRecord();
    EXPECT_EQ(record.heroHealth, health + 10);
    // The flag was seeded true, which offered HEALTH; taking it adds 10 to the maximum and turns
    // the flag false.
    EXPECT_FALSE(record.isHealUpdateBundle) << "the next empty box offers damage";
    EXPECT_TRUE(analytics.named("free_bundle_window").empty());
    EXPECT_TRUE(analytics.named("skin_unlock").empty());
}

class GiftBoxWithoutAdsTest : public GiftBoxTest {
protected:
    void SetUp() override {
        // The qualified call runs GameFixture's set-up directly and skips any override in the
        // classes between, so the ad profile without ads is the one installed here.
        GameFixture::SetUp();
        installLocalAds(sdk::AdBehaviour{sdk::AdBehaviour::Profile::None});
    }
};

TEST_F(GiftBoxWithoutAdsTest, NoAdGrantsNothingTheLockCountsDownAndDecliningStaysPossible) {
    writeRecord(3, 0);
    load("level_3");
    const std::vector<std::string> queue = controller().QueueBandle();
    winAndWaitForWindow();
    waitForPrizeWindow("FillWindows");
    ASSERT_TRUE(shown("VICTORY_window/FillWindows/LOCK"));
    const std::string first = text("VICTORY_window/FillWindows/LOCK/Text");
    // Slightly over a second, so that the countdown has moved on at least once when the text is
    // compared.
    engine->runSeconds(1.05f);
    EXPECT_NE(text("VICTORY_window/FillWindows/LOCK/Text"), first) << "the lock counts down";
    // Asks for the ad straight through the screen because the lock still covers the button. After
    // the wait the window must still be open and the queue unchanged in content and order.
    screen().showFillAds();
    engine->runSeconds(4.0f);
    EXPECT_TRUE(shown("VICTORY_window/FillWindows"));
    EXPECT_EQ(readRecord().queueBandle, queue) << "nothing was granted";
    EXPECT_TRUE(analytics.named("skin_unlock").empty());

    ASSERT_TRUE(click("VICTORY_window/FillWindows/CLAIM_NO_AD_Button"));
    ASSERT_TRUE(runUntil([] { return interactable(claimPath()); }, 2.0f));
}

} // namespace
