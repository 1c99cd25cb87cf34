/*
 * Converts points between world, viewport and screen space, and derives rays and matrices from the
 * transform and the lens fields. Conversions between world and screen go through viewport space,
 * where the lens maths sits; the screen step only applies the rect and the target size. Depth
 * travels along unchanged as z, which lets the two directions undo each other. Results are
 * computed afresh on each call, so a changed field or a resized target counts from the next call.
 */
#include "engine/render/Camera.h"

#include "engine/ComponentRegistry.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/render/RenderState.h"
#include "engine/render/RenderTexture.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

namespace engine {

REGISTER_COMPONENT(Camera);

namespace {
// Keeps points on the camera plane finite instead of dividing by zero.
float safeDepth(float z) noexcept {
    constexpr float kMin = 1e-6f;
    if (std::abs(z) < kMin) {
        // The sign survives, so a point just behind the camera plane still divides by a negative
        // depth; exactly 0 counts as in front.
        return z < 0.0f ? -kMin : kMin;
    }
    return z;
}
} // namespace

Camera::Camera() = default;

void Camera::Awake() {
    (void)detail::RenderState::get();
}

const std::vector<CameraDraw>& Camera::lastFrameDraws() {
    return detail::RenderState::get().draws;
}

void Camera::describe(ComponentDescriptor& d) {
    d.field("fieldOfView", &Camera::fieldOfView_)
        .field("nearClipPlane", &Camera::near_)
        .field("farClipPlane", &Camera::far_)
        .field("orthographic", &Camera::orthographic_)
        .field("orthographicSize", &Camera::orthographicSize_)
        .field("rect", &Camera::rect_)
        .field("depth", &Camera::depth_)
        .field("cullingMask", &Camera::cullingMask_)
        .field("backgroundColor", &Camera::background_);
}

Camera* Camera::main() {
    return findFirstObjectOfType<Camera>([](const Camera& camera) {
        // A camera already waiting to be destroyed is passed over even while it is still enabled
        // and tagged.
        return camera.enabled() && camera.compareTag("MainCamera") && !camera.isDestroyPending();
    });
}

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> cameras = findObjectsOfType<Camera>();
    std::erase_if(cameras, [](const Camera* camera) { return !camera->enabled(); });
    return cameras;
}

void Camera::setFieldOfView(float degrees) noexcept {
    // Both ends protect the tangent of the half angle: at 0 it would be a zero divisor, and
    // towards 180 it grows without bound.
    fieldOfView_ = std::clamp(degrees, 0.00001f, 179.0f);
}

glm::vec2 Camera::targetSize() const {
    if (target_) {
        return {static_cast<float>(target_->width()), static_cast<float>(target_->height())};
    }
    const Platform& platform = Platform::current();
    return {static_cast<float>(platform.screenWidth()), static_cast<float>(platform.screenHeight())};
}

float Camera::pixelWidth() const {
    // The floor of one pixel keeps aspect() and screenToViewportPoint() from dividing by zero when
    // the target or the rect has no width.
    return std::max(targetSize().x * rect_.z, 1.0f);
}
float Camera::pixelHeight() const {
    return std::max(targetSize().y * rect_.w, 1.0f);
}

float Camera::aspect() const {
    // Zero stands for no override, which is what resetAspect() stores; a negative value is ignored
    // in the same way.
    if (aspectOverride_ > 0.0f) {
        return aspectOverride_;
    }
    return pixelWidth() / pixelHeight();
}

glm::vec3 Camera::worldToViewportPoint(const glm::vec3& world) const {
    const Transform& t = transform();
    // Only rotation and position are undone, not scale, so a scaled object does not distort the
    // view and z stays in world units.
    const glm::vec3 local = glm::inverse(t.rotation()) * (world - t.position());
    const float z = local.z;
    glm::vec2 ndc;
    if (orthographic_) {
        ndc = {local.x / (orthographicSize_ * aspect()), local.y / orthographicSize_};
    } else {
        const float tanHalf = std::tan(glm::radians(fieldOfView_) * 0.5f);
        const float depth = safeDepth(z);
        // With a 90 degree field of view and aspect 1, local (1, 0, 2) gives ndc (0.5, 0) and so
        // viewport (0.75, 0.5, 2).
        ndc = {local.x / (depth * tanHalf * aspect()), local.y / (depth * tanHalf)};
    }
    // Returns the true z rather than the adjusted depth, so callers can still tell points behind
    // the camera by its sign.
    return {(ndc.x + 1.0f) * 0.5f, (ndc.y + 1.0f) * 0.5f, z};
}

glm::vec3 Camera::viewportToWorldPoint(const glm::vec3& viewport) const {
    const Transform& t = transform();
    const glm::vec2 ndc{viewport.x * 2.0f - 1.0f, viewport.y * 2.0f - 1.0f};
    const float z = viewport.z;
    glm::vec3 local;
    if (orthographic_) {
        local = {ndc.x * orthographicSize_ * aspect(), ndc.y * orthographicSize_, z};
    } else {
        const float tanHalf = std::tan(glm::radians(fieldOfView_) * 0.5f);
        // The view widens with distance, so ndc is scaled by z: viewport (0.75, 0.5, 2) at 90
        // degrees and aspect 1 returns to local (1, 0, 2). At z 0 the whole view shrinks to the
        // camera's position.
        local = {ndc.x * z * tanHalf * aspect(), ndc.y * z * tanHalf, z};
    }
    return t.position() + t.rotation() * local;
}

glm::vec3 Camera::viewportToScreenPoint(const glm::vec3& viewport) const {
    const glm::vec2 size = targetSize();
    // On a 1920 pixel wide target with rect x 0.5 and width 0.5, viewport x 0.5 lands at 960 + 480
    // = 1440.
    return {rect_.x * size.x + viewport.x * pixelWidth(), rect_.y * size.y + viewport.y * pixelHeight(), viewport.z};
}

glm::vec3 Camera::screenToViewportPoint(const glm::vec3& screen) const {
    const glm::vec2 size = targetSize();
    return {(screen.x - rect_.x * size.x) / pixelWidth(), (screen.y - rect_.y * size.y) / pixelHeight(), screen.z};
}

glm::vec3 Camera::worldToScreenPoint(const glm::vec3& world) const {
    return viewportToScreenPoint(worldToViewportPoint(world));
}

glm::vec3 Camera::screenToWorldPoint(const glm::vec3& screen) const {
    return viewportToWorldPoint(screenToViewportPoint(screen));
}

Ray Camera::viewportPointToRay(const glm::vec3& viewport) const {
    const glm::vec3 start = viewportToWorldPoint({viewport.x, viewport.y, near_});
    if (orthographic_) {
        // Orthographic rays are parallel; only their start moves with the viewport point.
        return {start, transform().forward()};
    }
    const glm::vec3 direction = start - transform().position();
    const float length = glm::length(direction);
    // With a near plane at 0 the start coincides with the camera and has no direction to
    // normalise, so forward stands in.
    return {start, length > 0.0f ? direction / length : transform().forward()};
}

Ray Camera::screenPointToRay(const glm::vec3& screen) const {
    return viewportPointToRay(screenToViewportPoint(screen));
}

glm::mat4 Camera::projectionMatrix() const {
    if (orthographic_) {
        const float h = orthographicSize_;
        const float w = h * aspect();
        // The left-handed variants match a camera that looks along +Z.
        return glm::orthoLH(-w, w, -h, h, near_, far_);
    }
    return glm::perspectiveLH(glm::radians(fieldOfView_), aspect(), near_, far_);
}

glm::mat4 Camera::worldToCameraMatrix() const {
    const Transform& t = transform();
    const glm::mat4 rotation = glm::mat4_cast(glm::inverse(t.rotation()));
    // glm::translate multiplies on the right, so a point is first moved by -position and then
    // rotated, the same order as in worldToViewportPoint().
    return glm::translate(rotation, -t.position());
}

} // namespace engine
