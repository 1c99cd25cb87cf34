/*
 * Drives the rifle rig through its whole cycle with simulated fingers: cover, zoom in, aim, shot,
 * and back to cover. A press on the shot button starts the zoom, a drag turns the head, and a lift
 * fires only if the zoom has ended. Most waits are chosen against the rig's own delays, so the
 * tests can stop inside a phase or just past it. The same cycle is then crossed with edge turning,
 * a second finger, reloading, and a lost level that is revived. Each test must load a level first,
 * since that fills in the rig, hero, ui and controller pointers.
 */
#include "CameraRigFixture.h"

#include "game/hero/OperatorController.h"

namespace {

using game::CameraControll;
using sagebrush::test::CameraRigFixture;
using State = game::CameraControll::StateOperType;

class CameraControllTest : public CameraRigFixture {};

TEST_F(CameraControllTest, PressZoomsInAndReleaseFiresThenReturnsToCover) {
    loadLevel("level_1");
    EXPECT_EQ(rig->OperState(), State::idle);
    pressShotButton();
    EXPECT_EQ(rig->OperState(), State::runningToAim);
    engine->runSeconds(0.5f);
    EXPECT_EQ(rig->OperState(), State::aiming);
    EXPECT_TRUE(rig->ReadyToAttack());
    // Read before the lift, because the shot leaves the barrel in the frame the finger goes up.
    const int rounds = hero->CountAmo();
    lift();
    EXPECT_EQ(rig->ShotCount(), 1);
    EXPECT_EQ(hero->CountAmo(), rounds - 1);
    EXPECT_TRUE(controller->IsAttempt());
    // Covers the recoil, the wait before cover and the zoom-out, after which the rig is idle
    // again.
    engine->runSeconds(1.5f);
    EXPECT_EQ(rig->OperState(), State::idle);
    EXPECT_TRUE(rig->FovOut());
}

} // namespace

namespace {

using sagebrush::test::CameraRigFixture;
using State = game::CameraControll::StateOperType;

class CameraRigCycleTest : public CameraRigFixture {};

TEST_F(CameraRigCycleTest, ReleaseBeforeTheZoomInEndsReturnsToCoverWithoutFiring) {
    loadLevel("level_1");
    const int rounds = hero->CountAmo();
    pressShotButton();
    // With the frame inside the press, four frames have run, which is still well within the
    // zoom-in.
    engine->runFrames(3);
    ASSERT_EQ(rig->OperState(), State::runningToAim);
    lift();
    EXPECT_EQ(rig->OperState(), State::runningToCover);
    EXPECT_EQ(rig->ShotCount(), 0);
    EXPECT_EQ(hero->CountAmo(), rounds);
    EXPECT_FALSE(controller->IsAttempt());
    engine->runSeconds(1.0f);
    // The cancelled zoom-in never ends the aim behind the zoom-out's back.
    EXPECT_EQ(rig->OperState(), State::idle);
    EXPECT_FALSE(rig->ReadyToAttack());
}

TEST_F(CameraRigCycleTest, APressDuringTheZoomOutIsRefusedAndAcceptedOnceItEnds) {
    loadLevel("level_1");
    aimAndFire();
    engine->runSeconds(0.5f); // recoil and the wait before cover
    ASSERT_EQ(rig->OperState(), State::runningToCover);
    ASSERT_FALSE(rig->FovOut());
    pressShotButton();
    EXPECT_EQ(rig->OperState(), State::runningToCover);
    // The refused press must be lifted as well, so that the next one is a new press and not a
    // finger still held down.
    lift();
    engine->runSeconds(1.0f);
    ASSERT_EQ(rig->OperState(), State::idle);
    pressShotButton();
    EXPECT_EQ(rig->OperState(), State::runningToAim);
}

TEST_F(CameraRigCycleTest, AnAimStartedJustAfterLeavingAimIsNotEndedByTheDelayedZoomOut) {
    loadLevel("level_1");
    controller->gameType = game::GameController::GameTypes::Pistol; // gun levels end the zoom-out 0.15 s late
    game::OperatorController* zoom = game::EntitiesLocator::Instance().operatorController.get();
    ASSERT_NE(zoom, nullptr);
    // Calls the zoom directly, with no finger on the screen, so that only the two zoom calls
    // decide the state. It enters aim at once.
    zoom->pricelFovIn();
    ASSERT_EQ(rig->OperState(), State::aiming);
    zoom->pricelFovOut();
    engine->runSeconds(0.05f);
    zoom->pricelFovIn();
    // The first zoom-out's late end was due 0.15 seconds after its call. The second aim began at
    // 0.05, and this run takes the clock to 0.35, so a leftover end would have struck the new aim
    // by now.
    engine->runSeconds(0.3f);
    EXPECT_EQ(rig->OperState(), State::aiming);
}

TEST_F(CameraRigCycleTest, TheFirstPressHidesTheMenuAndSendsLevelStartOnce) {
    loadLevel("level_1");
    // Shows that the window is there at first, so that not finding it later means it was hidden.
    ASSERT_NE(engine::GameObject::find("UI/Canvas/WANTED_window"), nullptr);
    pressShotButton();
    engine->runSeconds(0.5f);
    EXPECT_EQ(engine::GameObject::find("HELPER"), nullptr) << "the hint hides while aiming";
    EXPECT_EQ(engine::GameObject::find("CROSS"), nullptr);
    EXPECT_TRUE(ui->scope->activeSelf());
    lift();
    engine->runSeconds(1.5f);
    EXPECT_NE(engine::GameObject::find("HELPER"), nullptr) << "and comes back in cover";
    EXPECT_FALSE(ui->scope->activeSelf());
    for (const char* name : {"WANTED_window", "Button_shop", "Button_challenges", "Button_exit", "Button_arcade"}) {
        EXPECT_EQ(engine::GameObject::find(std::string("UI/Canvas/") + name), nullptr) << name;
    }
    EXPECT_TRUE(ui->shotWindows->activeSelf());
    // A second full aim and shot, so that a start event sent on every press would show up as two.
    pressShotButton();
    engine->runSeconds(0.5f);
    lift();
    EXPECT_EQ(analytics.named("level_start").size(), 1u);
}

TEST_F(CameraRigCycleTest, DraggingStopsAtTheYawAndPitchLimits) {
    loadLevel("level_1");
    pressShotButton();
    engine->runSeconds(0.5f);
    const glm::vec2 screen(static_cast<float>(engine->config().screenWidth),
                           static_cast<float>(engine->config().screenHeight));
    // The yaw cases keep the finger at this height and the pitch cases at this width, so the axis
    // under test is the one being dragged.
    const glm::vec2 start = finger / screen;
    struct Case {
        glm::vec2 to; // viewport point of the finger
        float speed;  // degrees per viewport unit, enough to pass the limit
        int axis;
        float expected;
    };
    const Case cases[] = {{{0.98f, start.y}, 300.0f, 1, 32.0f},
                          {{0.5f, start.y}, 300.0f, 1, -32.0f},
                          {{start.x, 0.01f}, 640.0f, 0, 65.0f},
                          {{start.x, 0.6f}, 100.0f, 0, -10.0f}};
    // The cases run in order on one finger and one rig, so each drag starts from the limit the one
    // before it reached.
    for (const Case& c : cases) {
        rig->cameraSpeed = c.speed;
        finger = c.to * screen;
        input().moveFinger(0, finger);
        engine->step();
        const glm::vec3 euler = engine::Transform::toEuler(rig->LerpOperator());
        // Euler angles come back from 0 to 360, so a turn to the negative side reads as a large
        // number: 328 becomes 328 - 360 = -32, while 65 stays as it is.
        const float angle = euler[c.axis] > 180.0f ? euler[c.axis] - 360.0f : euler[c.axis];
        EXPECT_NEAR(angle, c.expected, 0.05f) << c.to.x << "," << c.to.y;
    }
    // The head follows the clamped target, blended over frames rather than snapped.
    engine->runSeconds(1.0f);
    // The last case left the pitch target at -10, and a second of blending brings the head there.
    const glm::vec3 head = engine::Transform::toEuler(rig->OperatorObject()->transform().localRotation());
    EXPECT_NEAR(head.x > 180.0f ? head.x - 360.0f : head.x, -10.0f, 0.5f);
}

TEST_F(CameraRigCycleTest, HoldingAtTheLeftEdgeTurnsAndShowsTheArrowUntilTheFingerLifts) {
    loadLevel("level_1");
    rig->cameraSpeed = 5.0f; // the design's default: the turn stays inside the limits
    pressShotButton();
    engine->runSeconds(0.5f);
    // From the button (right side) to 0.1 of the width.
    dragBy({0.1f - finger.x / static_cast<float>(engine->config().screenWidth), 0.0f});
    const float before = engine::Transform::toEuler(rig->LerpOperator()).y;
    engine->runSeconds(0.5f);
    float after = engine::Transform::toEuler(rig->LerpOperator()).y;
    float turned = before - after;
    // The yaw may pass zero on the way: from 2 to 357 gives -355, and adding 360 gives the 5
    // degrees really turned.
    if (turned < 0.0f) {
        turned += 360.0f;
    }
    EXPECT_NEAR(turned, 5.0f, 0.5f) << "10 degrees per second";
    EXPECT_TRUE(ui->leftArrow->activeSelf());
    EXPECT_FALSE(ui->RightArrow->activeSelf());
    lift();
    EXPECT_FALSE(ui->leftArrow->activeSelf());
    EXPECT_FALSE(ui->RightArrow->activeSelf());
}

TEST_F(CameraRigCycleTest, AHeldSecondFingerKeepsTheAimAndFiresAgainAfterTheDelay) {
    loadLevel("level_1");
    pressShotButton();
    engine->runSeconds(0.5f);
    // The second finger must be down before the first lifts, so that the screen is still held when
    // the shot goes off and the rig stays in aim.
    input().pressFinger(1, {540.0f, 1500.0f});
    engine->step();
    lift(); // finger 0 fires
    ASSERT_EQ(rig->ShotCount(), 1);
    engine->runSeconds(0.5f); // the toss
    EXPECT_EQ(rig->OperState(), State::aiming);
    EXPECT_FALSE(rig->Busy());
    // Just past the 0.2 second re-arm delay that follows the recoil, so the rifle is ready again
    // without a new press.
    engine->runSeconds(0.25f);
    EXPECT_TRUE(rig->ReadyToAttack());
    input().releaseFinger(1);
    engine->step();
    engine->step();
    EXPECT_EQ(rig->ShotCount(), 2);
}

TEST_F(CameraRigCycleTest, AReturnToCoverDropsThePendingReadyFlagSoFastZoomsCannotLockTheRifle) {
    loadLevel("level_1");
    controller->AimSpeed(controller->AimSpeed() - 25.0f); // a zoom well under the 0.2 s re-arm delay
    // The test means something only if the zoom is shorter than the re-arm delay, so that the
    // zoom-out can end first. The hero's value is in hundredths of a second.
    ASSERT_LT(hero->GetFovChangeSpeed() * 0.01f, 0.2f);
    pressShotButton();
    engine->runSeconds(0.3f);
    input().pressFinger(1, {540.0f, 1500.0f});
    engine->step();
    lift();
    ASSERT_EQ(rig->ShotCount(), 1);
    // Stops in the very frame the recoil ends, when the re-arm has only just been scheduled.
    while (rig->Busy()) {
        engine->step();
    }
    // The re-arm is pending; the rig goes back to cover and finishes its zoom-out before it is due.
    input().releaseFinger(1);
    rig->gunGoToPlace();
    engine->runSeconds(0.6f);
    ASSERT_EQ(rig->OperState(), State::idle);
    // By now the re-arm would have come due. Had it not been dropped, the rig would be ready to
    // fire while in cover, and the next aim would be refused.
    EXPECT_FALSE(rig->ReadyToAttack());
    pressShotButton();
    EXPECT_EQ(rig->OperState(), State::runningToAim) << "a new aim must be possible";
    engine->runSeconds(0.3f);
    lift();
    EXPECT_EQ(rig->ShotCount(), 2);
}

TEST_F(CameraRigCycleTest, AnEmptiedRifleReloadsInCoverAndFiresAgain) {
    loadLevel("level_1");
    const int magazine = hero->CountAmo();
    ASSERT_GT(magazine, 0);
    for (int shot = 0; shot < magazine; ++shot) {
        // Each round starts from cover, so a pause too short for the return fails here with its
        // shot number and not later in the count.
        ASSERT_EQ(rig->OperState(), State::idle) << "shot " << shot;
        aimAndFire();
        engine->runSeconds(1.2f);
    }
    // The magazine is still empty 1.2 seconds after the last shot, so the reload takes longer than
    // the return to cover.
    EXPECT_EQ(hero->CountAmo(), 0);
    EXPECT_EQ(rig->ShotCount(), magazine);
    // The reload clip ends the reload through its event.
    engine->runSeconds(3.0f);
    EXPECT_FALSE(rig->IsReloadAmo());
    EXPECT_FALSE(ui->reloadBar->activeSelf());
    EXPECT_EQ(hero->CountAmo(), magazine);
    aimAndFire();
    EXPECT_EQ(rig->ShotCount(), magazine + 1);
    EXPECT_EQ(hero->CountAmo(), magazine - 1);
}

TEST_F(CameraRigCycleTest, TheLastRoundStartsTheReloadBarAndPressesWaitForIt) {
    loadLevel("level_1");
    const int magazine = hero->CountAmo();
    // Leaves one round: a magazine of 5 would fire 4 here, with a return to cover after each.
    for (int shot = 0; shot + 1 < magazine; ++shot) {
        aimAndFire();
        engine->runSeconds(1.2f);
    }
    aimAndFire();
    while (rig->Busy()) {
        engine->step();
    }
    // The reload starts in the frame after the recoil ends, so one more step is needed before it
    // can be seen.
    engine->step();
    EXPECT_TRUE(rig->IsReloadAmo());
    EXPECT_TRUE(ui->reloadBar->activeSelf());
    EXPECT_EQ(rig->OperState(), State::runningToCover) << "an empty magazine leaves aim at once";
    engine->runSeconds(0.5f);
    // The rig has had time to reach cover, so it is the running reload that refuses this press.
    pressShotButton();
    EXPECT_NE(rig->OperState(), State::runningToAim);
}

TEST_F(CameraRigCycleTest, TheLevelEndBlocksAimsUntilARevivalPutsTheOperatorBack) {
    loadLevel("level_1");
    engine::GameObject* head = rig->OperatorObject();
    const glm::vec3 start = head->transform().position();
    rig->levelLose();
    EXPECT_TRUE(rig->LevelEnd());
    engine->runSeconds(controller->waitToLose + 0.1f);
    ASSERT_TRUE(ui->loseWindows->activeSelf()) << "the rig's report opens the lose window";
    ui->loseWindows->setActive(false); // a paid continue closes it; here the rig's own revival is under test
    pressShotButton();
    EXPECT_EQ(rig->OperState(), State::idle);
    lift();
    // Moves the head and then raises the escape flag, so that the revival has something to undo.
    // Without these two steps the checks on position and flag would pass even if it did nothing.
    head->transform().setPosition(start + glm::vec3(3.0f, 0.0f, 0.0f));
    controller->LoseEscape(true);
    rig->levelResuraction();
    EXPECT_FALSE(rig->LevelEnd());
    EXPECT_FALSE(controller->LoseEscape());
    EXPECT_NEAR(glm::length(head->transform().position() - start), 0.0f, 1e-4f);
    pressShotButton();
    EXPECT_EQ(rig->OperState(), State::runningToAim);
}

} // namespace
