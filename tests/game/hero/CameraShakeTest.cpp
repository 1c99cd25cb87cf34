/*
 * Exercises two camera behaviours: the short jolt a grenade gives the view, and the turn that
 * follows a dragging finger. The jolt test runs in a loaded level and compares the camera's local
 * pose with the one stored before the blast. The look tests use a single camera object on the
 * plain game fixture, feed it simulated finger events and read its angles back folded around zero.
 * Frames are run after each input and before the matching check, because the results are read from
 * the transform.
 */
#include "../ui/LevelScreenFixture.h"

#include "engine/Transform.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Camera.h"
#include "game/hero/CameraController.h"
#include "game/hero/CameraShake.h"
#include "game/hero/HeroController.h"
#include "game/level/EntitiesLocator.h"

#include <glm/gtc/quaternion.hpp>

namespace {

using sagebrush::test::GameFixture;
using sagebrush::test::LevelScreenFixture;

class CameraShakeTest : public LevelScreenFixture {};

TEST_F(CameraShakeTest, AGrenadeLandingByTheHeroInCoverJoltsTheViewForFifteenFrames) {
    load("level_1");
    engine::Camera* camera = engine::Camera::main();
    ASSERT_NE(camera, nullptr);
    engine::Transform& view = camera->transform();
    const glm::vec3 rest = view.localPosition();
    const glm::quat restRotation = view.localRotation();
    engine::GameObject& grenade = engine::GameObject::create("grenade");
    grenade.transform().setPosition({0, 0, 4});
    game::EntitiesLocator::Instance().heroController->GrenadeBoom(grenade.transform());
    engine->step();
    EXPECT_GT(glm::distance(view.localPosition(), rest), 0.0f);
    EXPECT_NEAR(glm::length(view.localRotation()), 1.0f, 1e-5f) << "the jittered rotation stays a unit quaternion";
    // A second jolt mid-way restarts the strength but returns to the first pose.
    engine->runFrames(5);
    camera->getComponent<game::CameraShake>()->Shake();
    // The second jolt came six frames into the first. Without a restart the first would run out
    // about nine frames into this stretch, so still shaking after fifteen frames shows that the
    // count began again.
    engine->runFrames(15);
    EXPECT_TRUE(camera->getComponent<game::CameraShake>()->Shaking());
    engine->runFrames(2);
    EXPECT_FALSE(camera->getComponent<game::CameraShake>()->Shaking());
    // Exact equality, not a tolerance: the stored pose has to be put back, since undoing the
    // offsets one by one would leave rounding errors.
    EXPECT_EQ(view.localPosition(), rest);
    EXPECT_EQ(view.localRotation(), restRotation);
    EXPECT_FALSE(controller().LevelWIN());
    EXPECT_EQ(game::EntitiesLocator::Instance().heroController->CurrHP(),
              game::EntitiesLocator::Instance().heroController->MaxHP())
        << "behind cover the grenade does not hurt";
}

// A drag-to-look camera on its own object, pitched down a little at the start.
class CameraControllerTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        engine::GameObject& object = engine::GameObject::create("LookCamera");
        object.setTag("MainCamera");
        object.transform().setLocalEulerAngles({-5.0f, 0.0f, 0.0f}); // read back as 355
        object.addComponent<engine::Camera>();
        look = &object.addComponent<game::CameraController>();
        // Degrees for a drag across the whole screen, which gives the angles expected below: 540
        // of 1080 across asks for 50, 0.3 of the height asks for 30.
        look->cameraSpeed = 100.0f;
        engine->step();
    }
    static engine::InputSystem& input() { return *engine::InputSystem::current(); }
    void drag(glm::vec2 by) {
        const glm::vec2 start{540.0f, 960.0f};
        input().pressFinger(0, start);
        engine->step();
        input().moveFinger(0, start + by);
        // The finger stays down for 300 frames so that the turn has finished before the release
        // and the angles are read at rest.
        engine->runFrames(300);
        input().releaseFinger(0);
        engine->step();
    }
    [[nodiscard]] float pitch() const {
        // Euler angles come back in 0..360, so 355 is folded to -5 and can be compared with limits
        // on both sides of zero.
        const float x = look->transform().localEulerAngles().x;
        return x > 180.0f ? x - 360.0f : x;
    }
    [[nodiscard]] float yaw() const {
        const float y = look->transform().localEulerAngles().y;
        return y > 180.0f ? y - 360.0f : y;
    }

    game::CameraController* look = nullptr;
};

TEST_F(CameraControllerTest, ADragTurnsTheViewWithinTheLimitsAroundTheStartPitch) {
    drag({540.0f, 0.0f}); // half the screen to the right: 50 degrees asked, 32 allowed
    EXPECT_NEAR(yaw(), 32.0f, 0.5f);
    EXPECT_NEAR(pitch(), -5.0f, 0.5f);

    drag({0.0f, 0.3f * 1920.0f}); // 30 degrees up: the pitch stops 10 degrees above the start
    EXPECT_NEAR(pitch(), -15.0f, 0.5f);
    drag({0.0f, -0.7f * 1920.0f}); // 70 degrees down, to 55
    EXPECT_NEAR(pitch(), 55.0f, 0.5f) << "limits taken around the start pitch of -5, not 355";
    // Another 20 degrees from 55 would be 75; the view stops at 60, which is 65 from the start
    // pitch of -5.
    drag({0.0f, -0.2f * 1920.0f});
    EXPECT_NEAR(pitch(), 60.0f, 0.5f);
}

} // namespace
