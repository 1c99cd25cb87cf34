/*
 * Plays curved-bullet levels from launch to result: a tap on the shot button slows time and moves
 * the view to the bullet's camera, the finger steers, and the flight ends on a hit or a miss. The
 * tests wait for conditions such as steering or a stopped flight where the launch and the flight
 * decide the duration, with a time limit where they name one. Results are read from the
 * controller, the canvas, the engine's clock, the log and the saved progress. Between them the
 * tests follow the count of bullets, the queue of bonus levels and the ways back to normal speed.
 */
#include "engine/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/ui/PointerActions.h"

#include "support/CurvedBulletFixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using sagebrush::test::CurvedBulletFixture;

class CurvedBulletFlightTest : public CurvedBulletFixture {
protected:
    void SetUp() override {
        CurvedBulletFixture::SetUp();
        // The record has to be on disk before a test calls load. A test that needs other progress
        // overwrites it first, as the one for the last queued win does.
        write(record(7));
    }
    // A point one unit above the person's origin, so the shot meets the body and not the ground. A
    // missing person fails the test but returns the origin, so the caller can go on without a null
    // pointer.
    [[nodiscard]] glm::vec3 bodyOf(const std::string& name) const {
        const game::Human* person = human(name);
        EXPECT_NE(person, nullptr) << name;
        return person != nullptr ? person->transform().position() + glm::vec3(0.0f, 1.0f, 0.0f) : glm::vec3(0.0f);
    }
    // Down into the ground right in front: the shortest miss there is.
    void aimDown() const { aimAt(rig->OperatorObject()->transform().position() + glm::vec3(0.0f, -3.0f, 2.0f)); }
    [[nodiscard]] const engine::GameObject* mainCameraObject() const {
        return rig->MainCamera() != nullptr ? &rig->MainCamera()->gameObject() : nullptr;
    }
};

TEST_F(CurvedBulletFlightTest, ALaunchSlowsTimeSwapsTheViewAndHandsTheBulletToTheFinger) {
    load("curve_1");
    ASSERT_NE(flight, nullptr);
    EXPECT_EQ(bulletsLit(), 0) << "a fresh level shows no row";
    tapShotButton();
    engine->runSeconds(0.55f);
    EXPECT_TRUE(controller->SlowBulletBonusLevelStart);
    EXPECT_TRUE(flight->IsStarted());
    EXPECT_LT(engine::Time::timeScale(), 0.1f);
    EXPECT_FALSE(mainCameraObject()->activeSelf());
    EXPECT_FALSE(ui->gameObject().activeSelf()) << "the canvas leaves during the launch clip";
    ASSERT_TRUE(untilSteering());
    EXPECT_TRUE(ui->gameObject().activeSelf());
    EXPECT_EQ(bulletsLit(), 3);
    EXPECT_FALSE(shown("ShotWindows/Health"));
    EXPECT_TRUE(shown("HELPER_curve")) << "the hint after the first launch clip";
    // The rig's camera object is inactive by now, so the global main camera must resolve to the
    // bullet's own camera; anything else would leave the player looking from the wrong place.
    ASSERT_NE(engine::Camera::main(), nullptr);
    EXPECT_EQ(engine::Camera::main(), flight->CameraBullet());
    engine->runSeconds(3.1f);
    EXPECT_FALSE(shown("HELPER_curve")) << "for three real seconds";
}

TEST_F(CurvedBulletFlightTest, SteeringUpStopsAtSeventyDegrees) {
    load("curve_1");
    tapShotButton();
    ASSERT_TRUE(untilSteering());
    for (int i = 0; i < 4; ++i) {
        drag({0.0f, 0.6f}, 10); // 0.6 of the screen turns 24 degrees: four drags are far past the limit
    }
    // The bullet must still be flying here, otherwise the angle below would say nothing about the
    // steering limit.
    ASSERT_TRUE(flight->IsStarted());
    // Looking up is a negative pitch. Adding 360 before the remainder gives one reading for both
    // forms: -70 becomes 290, and 290 becomes 650 and then 290 again.
    const float pitch = std::fmod(flight->Bullet()->transform().eulerAngles().x + 360.0f, 360.0f);
    EXPECT_NEAR(pitch, 290.0f, 0.5f) << "seventy degrees up, no further";
}

TEST_F(CurvedBulletFlightTest, AMissEndsTheFlightAndGivesTheViewBack) {
    load("curve_1");
    aimDown();
    tapShotButton();
    ASSERT_TRUE(untilStopped());
    // The launch changes the engine-wide clock, so the scale and the fixed physics step are both
    // checked; restoring one alone would leave physics running at the wrong rate.
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_FLOAT_EQ(engine::Time::fixedDelta(), 0.02f);
    EXPECT_TRUE(mainCameraObject()->activeInHierarchy());
    EXPECT_TRUE(shown("ShotWindows/Health"));
    EXPECT_FALSE(controller->SlowBulletBonusLevelStart);
    EXPECT_EQ(flight->BulletCount(), 3);
    EXPECT_FALSE(controller->LevelLost()) << "three bullets left";
    engine->runSeconds(1.0f);
    tapShotButton();
    EXPECT_TRUE(runUntil([this] { return flight->IsStarted(); }, 2.0f)) << "ready for the next bullet";
}

TEST_F(CurvedBulletFlightTest, AStraightShotAtTheLoneTargetWinsAndStepsTheQueue) {
    load("curve_4");
    aimAt(bodyOf("target"));
    tapShotButton();
    ASSERT_TRUE(runUntil([this] { return controller->LevelWIN(); }, 40.0f));
    EXPECT_TRUE(human("target")->IsDead());
    // The save is read with no further frames after the win, so the queue has to be stepped by the
    // time LevelWIN turns true.
    const game::Save file = saved();
    ASSERT_EQ(file.SlowBulletSaveData->size(), 2u) << "the head is played";
    EXPECT_EQ(file.SlowBulletSaveData->front().CurrLevel, 2);
    EXPECT_EQ(file.currLevel, 7) << "the main level stays";
    // The win window opens later than the win flag is set, hence a wait instead of a direct check.
    EXPECT_TRUE(runUntil([this] { return ui->winWindows->activeInHierarchy(); }, 5.0f));
}

TEST_F(CurvedBulletFlightTest, TheLastQueuedWinQueuesTheNextLevelFiveMainLevelsLater) {
    // One entry is left in the queue and the main level is 12. Winning it must not leave the queue
    // empty: the new entry is level 4, opening at 12 + 5 = 17.
    write(record(12, {{3, 0}}));
    load("curve_4");
    aimAt(bodyOf("target"));
    tapShotButton();
    ASSERT_TRUE(runUntil([this] { return controller->LevelWIN(); }, 40.0f));
    const game::Save file = saved();
    ASSERT_EQ(file.SlowBulletSaveData->size(), 1u);
    const game::SlowBulletDescription& next = file.SlowBulletSaveData->front();
    EXPECT_EQ(next.CurrLevel, 4);
    EXPECT_EQ(next.OpenLevel, 17);
    // The name is optional; value_or turns a missing one into an ordinary failed comparison
    // instead of an exception.
    EXPECT_EQ(next.NameScreen.value_or(""), "curve_4");
    EXPECT_EQ(file.CurrentSlowBulletLevel, 4);
}

TEST_F(CurvedBulletFlightTest, TheFourthMissLosesOnceAndAContinueWithoutBulletsLosesAgain) {
    load("curve_1");
    // The first miss leaves a count of 3, the next ones 2, 1 and 0, and the level is lost at 0.
    // The check at the top of the loop shows that none of the first three misses loses it.
    for (int bullet = 0; bullet < 4; ++bullet) {
        ASSERT_FALSE(controller->LevelLost()) << bullet;
        aimDown();
        tapShotButton();
        ASSERT_TRUE(runUntil([this] { return flight->IsStarted(); }, 2.0f)) << bullet;
        ASSERT_TRUE(untilStopped()) << bullet;
        engine->runSeconds(1.0f);
    }
    EXPECT_TRUE(controller->LevelLost());
    // Counting the log line catches a flight that ends twice, which the lost flag alone would not
    // show.
    EXPECT_EQ(logLines("_bulletCount 0"), 1) << "the flight ended once";
    ASSERT_TRUE(runUntil([this] { return ui->loseWindows->activeInHierarchy(); }, 5.0f));
    // The continue an ad paid for brings the level back without bullets; the next end loses again.
    controller->continueWithAds();
    EXPECT_FALSE(controller->LevelLost());
    engine->runSeconds(1.0f);
    aimDown();
    tapShotButton();
    ASSERT_TRUE(runUntil([this] { return flight->IsStarted(); }, 2.0f));
    ASSERT_TRUE(untilStopped());
    EXPECT_TRUE(controller->LevelLost());
}

// Two walls inside one ray, as a bystander and a wall can be: the flight still ends once.
TEST_F(CurvedBulletFlightTest, TwoCollidersInOneRayEndTheFlightOnce) {
    load("curve_1");
    tapShotButton();
    ASSERT_TRUE(untilSteering());
    const engine::Transform& bullet = flight->Bullet()->transform();
    for (const float ahead : {0.3f, 0.35f}) {
        engine::GameObject& wall = engine::GameObject::create("thin_wall");
        // The walls are 0.01 thick, stand 0.05 apart and are turned to face the bullet, so a
        // single ray can meet both before the flight is over.
        wall.transform().setPosition(bullet.position() + bullet.forward() * ahead);
        wall.transform().setRotation(bullet.rotation());
        wall.addComponent<engine::BoxCollider>().setSize({3.0f, 3.0f, 0.01f});
    }
    ASSERT_TRUE(untilStopped());
    // If each wall ended the flight, the count would drop twice, from 4 to 2, and a second line
    // would be logged.
    EXPECT_EQ(logLines("_bulletCount 3"), 1);
    EXPECT_EQ(flight->BulletCount(), 3);
}

TEST_F(CurvedBulletFlightTest, ARestartDuringALaunchStartsTheSceneAtNormalSpeed) {
    load("curve_1");
    tapShotButton();
    ASSERT_TRUE(runUntil([this] { return flight->IsStarted(); }, 2.0f));
    ASSERT_LT(engine::Time::timeScale(), 1.0f);
    // The time scale belongs to the engine and not to the scene, so loading the scene again is not
    // enough: the restart has to bring the clock back while a launch is still holding it slow.
    controller->restart(false);
    engine->runFrames(3);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_FLOAT_EQ(engine::Time::fixedDelta(), 0.02f);
    EXPECT_EQ(engine::SceneManager::activeScene().name, "curve_1");
}

TEST_F(CurvedBulletFlightTest, TheExitButtonLeadsBackToTheMainLevel) {
    load("curve_2");
    EXPECT_TRUE(shown("Button_exit"));
    ASSERT_TRUE(engine::ui::click("UI/Canvas/Button_exit"));
    engine->runFrames(2);
    // The level number comes from the record written in SetUp, whose main level is 7, and not from
    // the bonus scene just left.
    EXPECT_EQ(engine::SceneManager::activeScene().name, "level_7");
}

} // namespace
