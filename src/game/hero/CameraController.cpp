/*
 * Turns a one-finger drag into a target rotation, cameraLerp, and eases the object's local
 * rotation toward it. Start records the resting pitch and seeds the target, so it must run before
 * the first Update. While the button is held, Update remembers where the finger and the object's
 * angles stood when the drag began, rebuilds the target from the total offset since then, and
 * passes it through limits(). The easing runs with or without a finger down, so the view goes on
 * settling after release.
 */
#include "game/hero/CameraController.h"

#include "engine/ComponentRegistry.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "game/hero/HeroController.h"
#include "game/level/EntitiesLocator.h"

#include <algorithm>
#include <cmath>

namespace game {

namespace {

// Euler angles come back in 0..360: a start pitch of 350 is -10, and the limits must be taken around that.
float wrap180(float degrees) noexcept {
    return degrees > 180.0f ? degrees - 360.0f : degrees;
}

float angleBetween(const glm::vec3& a, const glm::vec3& b) noexcept {
    const float lengths = glm::length(a) * glm::length(b);
    if (lengths < 1e-15f) {
        return 0.0f;
    }
    return glm::degrees(std::acos(std::clamp(glm::dot(a, b) / lengths, -1.0f, 1.0f)));
}

glm::quat blend(const glm::quat& from, glm::quat to, float t) noexcept {
    t = std::clamp(t, 0.0f, 1.0f);
    // A quaternion and its negative are the same rotation, so flipping the sign makes the blend
    // take the shorter way round.
    if (glm::dot(from, to) < 0.0f) {
        to = -to;
    }
    const glm::quat mixed(from.w + (to.w - from.w) * t, from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t,
                          from.z + (to.z - from.z) * t);
    const float length = glm::length(mixed);
    return length > 0.0f ? mixed / length : to;
}

} // namespace

void CameraController::Awake() {
    if (engine::Camera* camera = mainCamera.get()) {
        cameraTransform = engine::Ref<engine::Transform>(camera->transform());
    }
}

void CameraController::Start() {
    cameraStartAngles = transform().localEulerAngles();
    cameraLerp = transform().localRotation();
    heroController = EntitiesLocator::Instance().heroController;
}

// Works in fractions of the view, so the same drag turns the camera equally at any resolution. A
// touch must be present, which Update checks before calling.
glm::vec2 CameraController::viewportOfTouch0() const {
    const glm::vec2 screen = engine::Input::getTouch(0).position;
    const engine::Camera* camera = mainCamera.get();
    if (camera == nullptr) {
        camera = engine::Camera::main();
    }
    if (camera != nullptr) {
        const glm::vec3 viewport = camera->screenToViewportPoint(glm::vec3(screen, 0.0f));
        return {viewport.x, viewport.y};
    }
    const engine::EngineConfig& config = engine::Engine::current().config();
    return {screen.x / static_cast<float>(std::max(config.screenWidth, 1)),
            screen.y / static_cast<float>(std::max(config.screenHeight, 1))};
}

void CameraController::Update() {
    if (engine::Input::getMouseButton(0)) {
        if (!touch) {
            cameraStartRot = transform().localEulerAngles();
            if (engine::Input::touchCount() > 0) {
                touchStartPosition = viewportOfTouch0();
                fingerId = engine::Input::getTouch(0).fingerId;
                touch = true;
            }
        }
        if (touch && engine::Input::touchCount() > 0) {
            // Another finger now holds slot 0: the drag ends here, and the next Update with the
            // button held starts a new one from the current angles, so the view does not jump.
            if (engine::Input::getTouch(0).fingerId != fingerId) {
                touch = false;
            } else {
                touchEndPosition = viewportOfTouch0();
            }
        }
        if (touch) {
            const float dx = touchEndPosition.x - touchStartPosition.x;
            const float dy = touchEndPosition.y - touchStartPosition.y;
            _moveX = dx * cameraSpeed;
            _moveY = -dy * cameraSpeed;
            // With cameraSpeed at 5, a drag across half the view's width adds 2.5 degrees of yaw
            // to the angle held at the start, however many frames it took.
            cameraLerp = engine::Transform::fromEuler(
                {cameraStartRot.x - dy * cameraSpeed, cameraStartRot.y + dx * cameraSpeed, 0.0f});
            limits();
        }
    } else {
        touch = false;
    }
    const glm::vec3 target = cameraLerp * glm::vec3(0.0f, 0.0f, 1.0f);
    // Beyond 5 degrees the step grows with the gap: 20 degrees over a 0.02 s frame gives a weight
    // of 4 * 0.02 = 0.08, against 0.02 when nearly there.
    const float a = angleBetween(transform().forward(), target);
    transform().setLocalRotation(
        blend(transform().localRotation(), cameraLerp, engine::Time::scaledDelta() * std::max(a / 5.0f, 1.0f)));
}

// Pitch limits are offsets from the starting pitch, while yaw limits are absolute. A start of 350
// counts as -10, so offsets of -10 and 65 allow -20 to 55.
void CameraController::limits() {
    const glm::vec3 euler = engine::Transform::toEuler(cameraLerp);
    const float startPitch = wrap180(cameraStartAngles.x);
    const float pitch = std::clamp(wrap180(euler.x), startPitch + _limitAngleYMinus, startPitch + _limitAngleYPlus);
    const float yaw = std::clamp(wrap180(euler.y), _limitAngleXMinus, _limitAngleXPlus);
    cameraLerp = engine::Transform::fromEuler({pitch, yaw, 0.0f});
}

void CameraController::describe(engine::ComponentDescriptor& d) {
    d.field("mainCamera", &CameraController::mainCamera)
        .field("cameraSpeed", &CameraController::cameraSpeed)
        .field("_limitAngleXPlus", &CameraController::_limitAngleXPlus)
        .field("_limitAngleXMinus", &CameraController::_limitAngleXMinus)
        .field("_limitAngleYPlus", &CameraController::_limitAngleYPlus)
        .field("_limitAngleYMinus", &CameraController::_limitAngleYMinus)
        .field("adjustSpeed", &CameraController::adjustSpeed)
        .method("ShootButtonPressed", &CameraController::ShootButtonPressed);
}

REGISTER_COMPONENT(CameraController);

} // namespace game
