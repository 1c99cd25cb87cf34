/*
 * Follows the shot button from the press through the zoom to aiming, using the camera rig fixture
 * instead of the level screen one. A press first passes an internet check, then moves the rig from
 * idle to runningToAim, and the zoom time decides when it reaches aiming. The exposure bar and the
 * arrow fade are checked against the formulas that turn a timer or an angle into a width or an
 * alpha.
 */
#include "../hero/CameraRigFixture.h"

#include "engine/Platform.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/hero/OperatorController.h"
#include "game/ui/ArrowsUI.h"
#include "game/ui/ButtonToShotUI.h"
#include "game/ui/TimerHeroHitBar.h"

namespace {

using sagebrush::test::CameraRigFixture;
using State = game::CameraControll::StateOperType;

class ShotButtonTest : public CameraRigFixture {};

TEST_F(ShotButtonTest, AnOfflineFirstPressOpensTheNoInternetWindowAndLaterPressesSkipTheCheck) {
    loadLevel("level_1");
    engine->platform().setReachability(engine::NetworkReachability::NotReachable);
    pressShotButton();
    // The press is swallowed: the rig stays idle and the level is paused behind the window.
    EXPECT_EQ(rig->OperState(), State::idle);
    EXPECT_TRUE(ui->NoInternetWindow()->activeSelf());
    EXPECT_TRUE(controller->pause);
    lift();

    EXPECT_TRUE(engine::ui::click("UI/Canvas/NoInternet_window/Retry")) << "still offline: the window stays";
    EXPECT_TRUE(ui->NoInternetWindow()->activeSelf());
    engine->platform().setReachability(engine::NetworkReachability::ViaLocalArea);
    EXPECT_TRUE(engine::ui::click("UI/Canvas/NoInternet_window/Retry"));
    engine->step();
    EXPECT_FALSE(ui->NoInternetWindow()->activeSelf());
    EXPECT_FALSE(controller->pause);

    pressShotButton();
    EXPECT_EQ(rig->OperState(), State::runningToAim);
    lift();
    // The pause separates the presses, so the next one is a new attempt, made offline after an
    // online press has gone through.
    engine->runSeconds(1.5f);
    engine->platform().setReachability(engine::NetworkReachability::NotReachable);
    pressShotButton();
    EXPECT_EQ(rig->OperState(), State::runningToAim) << "connectivity was confirmed this level";
    EXPECT_FALSE(ui->NoInternetWindow()->activeSelf());
}

TEST_F(ShotButtonTest, TheZoomTakesTheRiflesAimTimeAndNarrowsTheViewToFourFifths) {
    loadLevel("level_1");
    const game::OperatorController* zoom = game::EntitiesLocator::Instance().operatorController.get();
    ASSERT_NE(zoom, nullptr);
    EXPECT_NEAR(zoom->FovInValue(), 30.0f * 0.8f, 1e-4f);
    // The rifle's value is in hundredths of a second, so 50 would mean 0.5 seconds.
    const float seconds = hero->GetFovChangeSpeed() * 0.01f;
    // Keeps the run of seconds - 0.05 well above zero; the checks then fall 0.05 seconds before
    // and after the end of the zoom.
    ASSERT_GT(seconds, 0.1f);
    pressShotButton();
    engine->runSeconds(seconds - 0.05f);
    EXPECT_EQ(rig->OperState(), State::runningToAim);
    engine->runSeconds(0.1f);
    EXPECT_EQ(rig->OperState(), State::aiming);
    EXPECT_NEAR(rig->MainCamera()->fieldOfView(), zoom->FovInValue(), 1e-3f);
}

TEST_F(ShotButtonTest, AZoomInAfterTheHeroDiedSendsTheHeroBackToCover) {
    loadLevel("level_1");
    // The hero dies before the press, so the zoom starts with a dead hero and must not end in
    // aiming.
    hero->HeroDead(true);
    pressShotButton();
    engine->runSeconds(1.0f);
    EXPECT_NE(rig->OperState(), State::aiming);
    EXPECT_FALSE(rig->ReadyToAttack());
}

TEST_F(ShotButtonTest, TheExposureBarStaysEmptyUntilTheFirstShotThenFollowsTheTimer) {
    loadLevel("level_1");
    engine::GameObject* barObject = engine::GameObject::find("UI/Canvas/ShotWindows/TimerHeroHitBar");
    pressShotButton(); // the first press shows the in-play HUD
    // Looked up again after the press, and only this result is asserted, since the bar belongs to
    // the HUD that the press shows.
    ASSERT_NE(barObject = engine::GameObject::find("UI/Canvas/ShotWindows/TimerHeroHitBar"), nullptr);
    const engine::RectTransform* rect = barObject->getComponent<engine::RectTransform>();
    const game::TimerHeroHitBar* bar = barObject->getComponent<game::TimerHeroHitBar>();
    engine->runSeconds(0.5f);
    EXPECT_FLOAT_EQ(rect->sizeDelta().x, 0.0f) << "no shot yet";
    lift();
    engine->step();
    const float full = controller->TimeToDamageHero();
    ASSERT_GT(full, 0.0f);
    // The timer is limited to 0 to 50 and divided by the full time, giving the filled share: half
    // the full time gives half of maxSize. The height stays at 20.
    const float r = std::clamp(hero->TimerToDamageHeroInner(), 0.0f, 50.0f) / full;
    EXPECT_NEAR(rect->sizeDelta().x, std::clamp(bar->maxSize * r, 0.0f, bar->maxSize), 0.5f);
    EXPECT_FLOAT_EQ(rect->sizeDelta().y, 20.0f);
}

TEST(ArrowsUIAlpha, HiddenNearTheViewCentreAndFullFarFromIt) {
    struct Case {
        float angle;
        float alpha;
    };
    // Below 23 degrees the arrow is invisible. At 23 it jumps to 0.8 and gains 0.1 a degree, so 24
    // gives 0.9, and from 25 on it stays at 1.
    for (const Case c : {Case{0.0f, 0.0f}, Case{22.9f, 0.0f}, Case{23.0f, 0.8f}, Case{24.0f, 0.9f}, Case{25.0f, 1.0f},
                         Case{35.0f, 1.0f}, Case{90.0f, 1.0f}}) {
        EXPECT_NEAR(game::ArrowsUI::alphaForAngle(c.angle), c.alpha, 1e-4f) << c.angle;
    }
}

} // namespace
