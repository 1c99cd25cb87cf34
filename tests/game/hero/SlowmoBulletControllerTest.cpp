/*
 * Tests the slow-motion bullet shown for a kill, first in a real level, where it must stay
 * inactive, and then in a flight started by hand. A flight begins with PlayScene, which activates
 * the object and slows the time scale; the bullet's landing and the end of the scene are reported
 * through two callbacks that the fixture counts. Afterwards the time scale and the fixed step must
 * be back at their normal values, since both are global and would affect the rest of the game.
 */
#include "../level/LevelFixture.h"
#include "../ui/LevelScreenFixture.h"

#include "engine/Resources.h"
#include "engine/Time.h"
#include "engine/physics/SphereCollider.h"
#include "game/hero/SlowmoBulletController.h"

namespace {

using sagebrush::test::LevelFixture;
using sagebrush::test::LevelScreenFixture;

class KillCamInLevelTest : public LevelScreenFixture {};

TEST_F(KillCamInLevelTest, ARifleLevelKeepsItsKillCamInactiveBehindTheClosedGate) {
    load("level_1");
    // Found before the win and kept, so the same object is examined after the last kill.
    const auto cams = engine::findObjectsOfType<game::SlowmoBulletController>(true);
    ASSERT_EQ(cams.size(), 1u);
    winAndWaitForWindow();
    EXPECT_FALSE(cams[0]->gameObject().activeSelf()) << "the last kill played no kill-cam";
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
}

// The kill-cam's flight as it would run if its gate opened: a target with a head collider in front of the
// bullet, the flight started by hand.
class KillCamFlightTest : public LevelFixture {
protected:
    void SetUp() override {
        LevelFixture::SetUp();
        makeLevel();
        target = &addHuman("bandit", Kind::idleShot, nullptr, {0, 0, 20});
        engine::GameObject& head = engine::GameObject::create("head", &target->transform());
        head.transform().setLocalPosition({0, 1.7f, 0});
        auto& collider = head.addComponent<engine::SphereCollider>();
        // Two frames run before the head's world position is copied into the hit below.
        engine->runFrames(2);
        cam = engine::instantiate(*engine::Resources::load("prebaf/Hero/SlowmoBullet"))
                  .getComponent<game::SlowmoBulletController>();
        hit.point = head.transform().position();
        hit.collider = engine::Ref<engine::Collider>(collider);
    }
    // The counters are not reset between flights, so a test that plays more than one compares with
    // an earlier count or expects the running total.
    void play() {
        cam->PlayScene(
            *target, [this] { ++completed; }, [this] { ++landed; }, hero, hit, nullptr);
    }

    game::Human* target = nullptr;
    game::SlowmoBulletController* cam = nullptr;
    engine::RaycastHit hit;
    int completed = 0;
    int landed = 0;
};

TEST_F(KillCamFlightTest, TheBulletLandsOnceAndTimeComesBack) {
    play();
    EXPECT_TRUE(cam->gameObject().activeSelf());
    // No frame has run since play(), so the slowdown is already set inside PlayScene.
    EXPECT_LT(engine::Time::timeScale(), 1.0f);
    ASSERT_TRUE(runUntil([&] { return completed > 0; }, 60.0f));
    EXPECT_EQ(landed, 1);
    EXPECT_EQ(completed, 1);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_FLOAT_EQ(engine::Time::fixedDelta(), 0.02f);
    EXPECT_FALSE(cam->gameObject().activeSelf());
    EXPECT_TRUE(log.contains("Duration "));
}

// The designer's helper reads the slow-motion curve so that the flight takes `duration` seconds of real time
// whatever the curve's shape; without it a slow curve would stretch the shot.
TEST_F(KillCamFlightTest, TheCurveAreaHelperMakesAFlightLastItsDurationInRealTime) {
    for (const engine::AnimationCurve& curve :
         {engine::AnimationCurve::constant(0.0f, 1.0f, 1.0f), engine::AnimationCurve::constant(0.0f, 1.0f, 0.25f),
          engine::AnimationCurve::linear(0.0f, 0.1f, 1.0f, 1.0f)}) {
        cam->timeScaleCurve = curve;
        // Put back to 1 so that the area worked out for the previous curve does not carry over
        // into this one.
        cam->curveArea = 1.0f;
        cam->CalculateCurveArea_Inspector();
        EXPECT_TRUE(log.contains("curveArea of "));
        const int before = completed;
        play();
        int frames = 0;
        // Counts engine frames, 60 to a second of real time, however slow the time scale is. The
        // limit of 1800 frames, or 30 seconds, turns a flight that never completes into a failure
        // instead of an endless loop.
        while (completed == before && frames < 60 * 30) {
            engine->step();
            ++frames;
        }
        ASSERT_EQ(completed, before + 1);
        // The tolerance of 0.15 seconds is nine frames.
        EXPECT_NEAR(static_cast<float>(frames) / 60.0f, cam->duration, 0.15f) << "curveArea " << cam->curveArea;
    }
}

TEST_F(KillCamFlightTest, AFlightOfNoLengthOrAStoppingCurveStillLands) {
    cam->timeScaleCurve = engine::AnimationCurve::constant(0.0f, 1.0f, 0.0f);
    play();
    EXPECT_GT(engine::Time::timeScale(), 0.0f) << "a curve at 0 would stop the bullet for good";
    ASSERT_TRUE(runUntil([&] { return completed > 0; }, 120.0f));
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);

    // The head where the bullet starts: no distance to divide by.
    hit.point = cam->transform().position();
    hit.collider.reset();
    play();
    // No step follows play(), so with no distance to cover both callbacks run before PlayScene
    // returns. The totals are 2 because the first flight added one to each.
    EXPECT_EQ(landed, 2);
    EXPECT_EQ(completed, 2);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
}

} // namespace
