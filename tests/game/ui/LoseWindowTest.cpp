/*
 * Drives a level into a loss, by death or by escape, and checks which window opens, when it opens
 * and where its buttons lead. A restart shows as a lost-try marker plus the same scene loaded
 * again; a paid continue leaves no marker and keeps the try going. Ad results are scripted on the
 * mediation service before the tap that shows the ad, and waits are measured in simulated time.
 * The last two tests cover the restart confirmation and the skip offer, which need no loss.
 */
#include "LevelScreenFixture.h"

#include "engine/ui/Image.h"
#include "game/hero/HeroController.h"
#include "game/level/LostTryMarker.h"
#include "sdk/AdBehaviour.h"

#include <string>

namespace {

using sagebrush::test::LevelScreenFixture;

class LoseWindowTest : public LevelScreenFixture {
protected:
    // Being visible is not enough: the button stays on screen without an ad but is not
    // interactable. The object at this path must carry a Button, as the component is used without
    // a null check.
    [[nodiscard]] static bool continueReady(const char* window) {
        const engine::GameObject* button = object(std::string(window) + "/CONTINUE_AD_Button");
        return button != nullptr && button->activeInHierarchy() &&
               button->getComponent<engine::Button>()->interactable();
    }
    // Waits until a rewarded ad is loaded and the loss's window offers continue.
    void loseAndWaitForContinue(const char* window) {
        // Nothing here causes the loss; the caller reports it first with heroDead(). The 8 seconds
        // have to cover both the window's delay and the loading of an ad.
        ASSERT_TRUE(runUntil([window] { return continueReady(window); }, 8.0f)) << window << " offers no continue";
    }
};

TEST_F(LoseWindowTest, OpensAfterTheLoseDelayAndItsRestartReloadsTheLevelWithTheMarker) {
    load("level_1");
    controller().heroDead();
    const float delay = controller().waitToLose;
    // Checks 0.1 seconds before and 0.1 seconds after the configured delay, so a changed
    // waitToLose needs no change here.
    engine->runSeconds(delay - 0.1f);
    EXPECT_FALSE(shown("LOSE_window"));
    engine->runSeconds(0.2f);
    EXPECT_TRUE(shown("LOSE_window"));
    EXPECT_FALSE(shown("LOSE_escape_window"));

    const engine::ui::ClickResult restart = click("LOSE_window/RESTART_Button");
    ASSERT_TRUE(restart) << restart.describe();
    // The reload gets the same two frames that load() allows before the new scene is inspected.
    engine->runFrames(2);
    EXPECT_TRUE(game::LostTryMarker::exists());
    // The index of level_1, so the restart returned to the same level and did not move on.
    EXPECT_EQ(engine::SceneManager::activeScene().buildIndex, 1);
    EXPECT_FALSE(controller().LevelEnd()) << "a fresh try";
    EXPECT_FALSE(shown("LOSE_window"));
}

TEST_F(LoseWindowTest, AnEscapeOpensTheEscapeWindowAfterAFifthOfASecond) {
    load("level_1");
    controller().saveZonaLose();
    // The checks fall at 0.15 and 0.25 seconds, on either side of the 0.2 second delay.
    engine->runSeconds(0.15f);
    EXPECT_FALSE(shown("LOSE_escape_window"));
    engine->runSeconds(0.1f);
    EXPECT_TRUE(shown("LOSE_escape_window"));
    EXPECT_FALSE(shown("LOSE_window"));
}

TEST_F(LoseWindowTest, TheLossRemovesTheRestartButtonAndASecondReportOpensOneWindow) {
    load("level_1");
    ASSERT_NE(object("RELOAD_Button"), nullptr);
    controller().heroDead();
    screen().LoseUI(); // the camera reporting twice
    engine->step();
    EXPECT_EQ(object("RELOAD_Button"), nullptr);
    engine->runSeconds(controller().waitToLose + 0.1f);
    EXPECT_TRUE(shown("LOSE_window"));
    int windows = 0;
    // A path lookup returns a single object and would not notice a duplicate, so the windows are
    // counted by name over all objects.
    for (const engine::GameObject* root : engine->allObjects()) {
        windows += root->name() == "LOSE_window" ? 1 : 0;
    }
    EXPECT_EQ(windows, 1);
}

TEST_F(LoseWindowTest, NoAdReadyMakesTheContinueTapRestart) {
    // Set before the level loads, so that no rewarded ad can become ready in the meantime.
    services.mediation->setBehaviour(sdk::AdBehaviour(sdk::AdBehaviour::Profile::None));
    load("level_1");
    controller().heroDead();
    engine->runSeconds(controller().waitToLose + 0.1f);
    ASSERT_TRUE(shown("LOSE_window"));
    EXPECT_EQ(click("LOSE_window/CONTINUE_AD_Button").outcome, engine::ui::ClickOutcome::NotInteractable)
        << "shown but not interactable without an ad";
    EXPECT_FALSE(game::LostTryMarker::exists());
    // The click above was refused and left no marker, so the handler is called directly to reach
    // its own branch for a missing ad.
    screen().continueWithAdsUi(); // a tap that slips through
    engine->runFrames(2);
    EXPECT_TRUE(game::LostTryMarker::exists());
    EXPECT_EQ(engine::SceneManager::activeScene().buildIndex, 1);
}

TEST_F(LoseWindowTest, AnAdThatFailsToDisplayCountsAsClosedAndTheLevelRestarts) {
    load("level_1");
    controller().heroDead();
    loseAndWaitForContinue("LOSE_window");
    services.mediation->scriptShow(sdk::AdFormat::Rewarded, sdk::ShowScript::displayFailed());
    ASSERT_TRUE(click("LOSE_window/CONTINUE_AD_Button"));
    EXPECT_FALSE(shown("LOSE_window/CONTINUE_AD_Button")) << "the offer is used up by the tap";
    // The marker is the first sign of the restart; the two frames after it let the reloaded scene
    // come up.
    ASSERT_TRUE(runUntil([] { return game::LostTryMarker::exists(); }, 2.0f)) << "the player is left on the window";
    engine->runFrames(2);
    EXPECT_EQ(engine::SceneManager::activeScene().buildIndex, 1);
    EXPECT_FALSE(shown("LOSE_window"));
}

TEST_F(LoseWindowTest, ALossWithTheSettingsOpenLeavesAPaidContinueUnpaused) {
    load("level_1");
    // The settings window pauses the level while it is open.
    screen().settingWindows->setActive(true);
    // Window and pause flag are set by hand to stand for open settings. No frame runs between
    // heroDead() and the checks, so the loss has to close the window and clear the pause within
    // the call.
    controller().pause = true;
    controller().heroDead();
    EXPECT_FALSE(screen().settingWindows->activeSelf());
    EXPECT_FALSE(controller().pause);

    loseAndWaitForContinue("LOSE_window");
    services.mediation->scriptShow(sdk::AdFormat::Rewarded, sdk::ShowScript::rewardThenHidden());
    ASSERT_TRUE(click("LOSE_window/CONTINUE_AD_Button"));
    // The window closes only after the ad has been shown and hidden, so the test polls for it
    // instead of counting frames.
    ASSERT_TRUE(runUntil([] { return !shown("LOSE_window"); }, 2.0f)) << "the paid continue closes the window";
    engine->runFrames(2);
    EXPECT_FALSE(controller().pause);
    EXPECT_FALSE(controller().LevelEnd());
    EXPECT_FALSE(game::LostTryMarker::exists());
    // One paid continue has been counted for this level, and the counter survives because the
    // scene was not reloaded.
    EXPECT_EQ(controller().ContinueThisLevel(), 1);

    // The same window's continue is gone for this scene; a second loss offers restart only.
    controller().heroDead();
    // Only the lose delay is waited out, since the continue button must be absent altogether,
    // whether or not an ad is ready.
    engine->runSeconds(controller().waitToLose + 0.1f);
    EXPECT_TRUE(shown("LOSE_window"));
    EXPECT_FALSE(shown("LOSE_window/CONTINUE_AD_Button"));
    EXPECT_TRUE(shown("LOSE_window/RESTART_Button"));
}

TEST_F(LoseWindowTest, TheRestartConfirmationPausesAndItsAnswersResumeOrReload) {
    load("level_1");
    ASSERT_TRUE(click("RELOAD_Button"));
    EXPECT_TRUE(controller().pause);
    EXPECT_TRUE(shown("Restart_window"));
    ASSERT_TRUE(click("Restart_window/No"));
    EXPECT_FALSE(controller().pause);
    EXPECT_FALSE(shown("Restart_window"));

    ASSERT_TRUE(click("RELOAD_Button"));
    // Yes is tapped with no frame after RELOAD_Button, so the confirmation has to be open and
    // clickable as soon as the first tap returns.
    ASSERT_TRUE(click("Restart_window/Yes"));
    engine->runFrames(2);
    EXPECT_TRUE(game::LostTryMarker::exists());
    EXPECT_FALSE(controller().pause) << "the reloaded level is not paused";
}

TEST_F(LoseWindowTest, TheSkipOfferKeepsItsPlaceAndItsAdWinsTheLevel) {
    load("level_1");
    engine::GameObject* skip = object("SkipLevel");
    ASSERT_NE(skip, nullptr);
    // The offer is switched through its Button, Image and Text components while the object stays
    // active. shown() would report it visible in both states, so the components are checked.
    EXPECT_FALSE(skip->getComponent<engine::Button>()->enabled()) << "hidden until a lost try";
    screen().showSkipBtn();
    EXPECT_TRUE(skip->getComponent<engine::Image>()->enabled());
    EXPECT_TRUE(skip->transform().find("Text")->getComponent<engine::Text>()->enabled());
    screen().hideSkipBtn();
    EXPECT_TRUE(skip->activeSelf()) << "only the components switch";
    EXPECT_FALSE(skip->getComponent<engine::Image>()->enabled());
    EXPECT_FALSE(click("SkipLevel")) << "a hidden offer takes no taps";

    engine->runSeconds(3.0f); // a rewarded ad loads
    screen().showSkipBtn();
    // The reward is what wins the level: the script grants it and then hides the ad, and
    // LevelWIN() is polled for up to 4 seconds. The shop button has to be gone right after the
    // tap, before the win.
    services.mediation->scriptShow(sdk::AdFormat::Rewarded, sdk::ShowScript::rewardThenHidden());
    const engine::ui::ClickResult press = click("SkipLevel");
    ASSERT_TRUE(press) << press.describe();
    EXPECT_FALSE(shown("Button_shop"));
    ASSERT_TRUE(runUntil([] { return controller().LevelWIN(); }, 4.0f));
    EXPECT_FALSE(skip->getComponent<engine::Image>()->enabled()) << "the watched skip ad takes the offer away";
}

} // namespace
