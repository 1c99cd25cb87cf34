/*
 * Checks how a camera maps between world, viewport and screen coordinates, and how the main camera
 * is chosen. Each test creates its cameras through one helper, changes their settings and compares
 * the results with values from simple geometry. Viewport coordinates run from 0 to 1 and screen
 * coordinates count pixels from the bottom left, and both carry the depth in front of the camera
 * as z.
 */
#include "../EngineFixture.h"

#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"

#include <glm/gtc/epsilon.hpp>

#include <cmath>

namespace sagebrush::test {
namespace {

using engine::Camera;
using engine::GameObject;

// Takes the actual value first and compares each axis within an absolute tolerance.
void expectNear(const glm::vec3& actual, const glm::vec3& expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

class CameraTest : public EngineTest {
protected:
    // The defaults give a camera that Camera::main can find. It stands at the origin looking along
    // +z until a test moves it.
    Camera& makeCamera(const std::string& name = "Main Camera", const std::string& tag = "MainCamera") {
        GameObject& object = GameObject::create(name);
        object.setTag(tag);
        return object.addComponent<Camera>();
    }
};

TEST_F(CameraTest, ProjectsAlongForwardWithScreenOriginBottomLeft) {
    Camera& camera = makeCamera(); // 1080 x 1920 screen, 60 degrees vertical
    expectNear(camera.worldToViewportPoint({0.0f, 0.0f, 10.0f}), {0.5f, 0.5f, 10.0f});
    expectNear(camera.worldToScreenPoint({0.0f, 0.0f, 10.0f}), {540.0f, 960.0f, 10.0f});
    // Half of the 60 degree view is 30, so at depth 10 the upper edge lies at 10 * tan(30) = 5.77.
    // The aspect of 0.5625 puts the right edge at x = 3.25.
    const float top = 10.0f * std::tan(glm::radians(30.0f));
    expectNear(camera.worldToViewportPoint({0.0f, top, 10.0f}), {0.5f, 1.0f, 10.0f});
    expectNear(camera.worldToViewportPoint({top * camera.aspect(), -top, 10.0f}), {1.0f, 0.0f, 10.0f});
    EXPECT_NEAR(camera.aspect(), 1080.0f / 1920.0f, 1e-6f);
    // +X is to the right of the picture, +Y up.
    EXPECT_GT(camera.worldToScreenPoint({1.0f, 0.0f, 5.0f}).x, 540.0f);
    EXPECT_GT(camera.worldToScreenPoint({0.0f, 1.0f, 5.0f}).y, 960.0f);
    // Behind the camera the depth is negative.
    EXPECT_LT(camera.worldToScreenPoint({0.0f, 0.0f, -3.0f}).z, 0.0f);
}

// Going to the screen and back returns the same point because the projected z keeps the depth;
// without it a pixel would stand for a whole line of points.
TEST_F(CameraTest, RoundTripsFromAMovedAndTurnedCamera) {
    Camera& camera = makeCamera();
    camera.transform().setPosition({3.0f, 2.0f, -5.0f});
    camera.transform().setEulerAngles({15.0f, 40.0f, 5.0f});
    camera.setFieldOfView(35.0f);
    const glm::vec3 points[] = {{0.0f, 0.0f, 0.0f}, {4.0f, 3.0f, 10.0f}, {-2.0f, 1.0f, 6.0f}, {10.0f, -4.0f, 20.0f}};
    for (const glm::vec3& world : points) {
        const glm::vec3 screen = camera.worldToScreenPoint(world);
        expectNear(camera.screenToWorldPoint(screen), world);
        const glm::vec3 viewport = camera.worldToViewportPoint(world);
        expectNear(camera.viewportToWorldPoint(viewport), world);
        // The ray through the point's pixel passes through the point.
        const engine::Ray ray = camera.screenPointToRay(screen);
        EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
        // For a point away from the centre, the distance along the ray is longer than the depth,
        // so it is found by projecting the point onto the ray and not taken from screen.z.
        const float along = glm::dot(world - ray.origin, ray.direction);
        expectNear(ray.getPoint(along), world, 2e-3f);
    }
}

TEST_F(CameraTest, RaysStartOnTheNearPlaneAndViewportRectsOffsetTheScreen) {
    Camera& camera = makeCamera();
    camera.setNearClipPlane(0.5f);
    // The ray starts on the near plane at z = 0.5 even though the given viewport point has z = 0,
    // so it begins in front of the camera's own position.
    const engine::Ray centre = camera.viewportPointToRay({0.5f, 0.5f, 0.0f});
    expectNear(centre.origin, {0.0f, 0.0f, 0.5f});
    expectNear(centre.direction, camera.transform().forward());

    // The view now covers pixels 540 to 1080, so its centre is 540 + 270 = 810 and its aspect 540
    // / 1920.
    camera.setRect({0.5f, 0.0f, 0.5f, 1.0f}); // right half of the screen
    expectNear(camera.viewportToScreenPoint({0.0f, 0.0f, 1.0f}), {540.0f, 0.0f, 1.0f});
    expectNear(camera.worldToScreenPoint({0.0f, 0.0f, 10.0f}), {810.0f, 960.0f, 10.0f});
    EXPECT_NEAR(camera.aspect(), 540.0f / 1920.0f, 1e-6f);

    // With a target texture, pixel sizes come from the texture and not from the screen. The rect
    // goes back to full size, as the half rect would give a width of 100.
    camera.setTargetTexture(std::make_shared<engine::RenderTexture>(200, 100, 24));
    camera.setRect({0.0f, 0.0f, 1.0f, 1.0f});
    EXPECT_FLOAT_EQ(camera.pixelWidth(), 200.0f);
    EXPECT_FLOAT_EQ(camera.aspect(), 2.0f);
}

TEST_F(CameraTest, OrthographicAndFieldOfViewLimits) {
    Camera& camera = makeCamera();
    camera.setOrthographic(true);
    // The orthographic size is half the height of the view, so y = 5 lies on the upper edge at
    // depth 3 and at depth 30 alike.
    camera.setOrthographicSize(5.0f);
    expectNear(camera.worldToViewportPoint({0.0f, 5.0f, 3.0f}), {0.5f, 1.0f, 3.0f});
    expectNear(camera.worldToViewportPoint({0.0f, 5.0f, 30.0f}), {0.5f, 1.0f, 30.0f});
    // Out-of-range angles are limited rather than rejected; at 180 degrees the tangent of the half
    // angle would have no finite value.
    camera.setFieldOfView(500.0f);
    EXPECT_FLOAT_EQ(camera.fieldOfView(), 179.0f);
}

// The preview camera is created first but has another tag, so it is passed over. Disabling the
// component and deactivating its object both take a camera out of the search. The list of all
// cameras ignores tags, which is why preview is still in it at the end.
TEST_F(CameraTest, MainIsTheFirstEnabledCameraTaggedMainCamera) {
    EXPECT_EQ(Camera::main(), nullptr);
    Camera& preview = makeCamera("preview", "Untagged");
    Camera& first = makeCamera("first");
    Camera& second = makeCamera("second");
    EXPECT_EQ(Camera::main(), &first);
    first.setEnabled(false);
    EXPECT_EQ(Camera::main(), &second);
    second.gameObject().setActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
    EXPECT_EQ(Camera::allCameras(), std::vector<Camera*>{&preview});
}

} // namespace
} // namespace sagebrush::test
