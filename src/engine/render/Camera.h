#pragma once

#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/render/Ray.h"

#include <glm/glm.hpp>

#include <memory>
#include <vector>

namespace engine {

class ComponentDescriptor;
class RenderTexture;
struct CameraDraw;

// A perspective (or orthographic) view along its transform's forward (+Z), up +Y. Screen points are in pixels
// from the bottom-left corner of the screen; viewport points run 0..1 across the camera's rect; in both, z is
// the distance in front of the camera along its forward axis.
class Camera final : public Component {
public:
    Camera();
    static void describe(ComponentDescriptor& descriptor);
    // Joins the engine's render pass (run at the end of every frame).
    void Awake() override;

    // What the cameras drew in the last frame's render pass, in drawing order.
    [[nodiscard]] static const std::vector<CameraDraw>& lastFrameDraws();

    // The first enabled camera, on an active object, tagged "MainCamera"; nullptr when none.
    [[nodiscard]] static Camera* main();
    [[nodiscard]] static std::vector<Camera*> allCameras();

    // Vertical field of view in degrees (clamped to 0.00001..179).
    [[nodiscard]] float fieldOfView() const noexcept { return fieldOfView_; }
    void setFieldOfView(float degrees) noexcept;
    [[nodiscard]] float nearClipPlane() const noexcept { return near_; }
    void setNearClipPlane(float distance) noexcept { near_ = distance; }
    [[nodiscard]] float farClipPlane() const noexcept { return far_; }
    void setFarClipPlane(float distance) noexcept { far_ = distance; }
    [[nodiscard]] bool orthographic() const noexcept { return orthographic_; }
    void setOrthographic(bool orthographic) noexcept { orthographic_ = orthographic; }
    // Half the view height in world units.
    [[nodiscard]] float orthographicSize() const noexcept { return orthographicSize_; }
    void setOrthographicSize(float size) noexcept { orthographicSize_ = size; }
    // Normalised rect on the screen: x, y, width, height.
    [[nodiscard]] glm::vec4 rect() const noexcept { return rect_; }
    void setRect(const glm::vec4& rect) noexcept { rect_ = rect; }
    [[nodiscard]] float depth() const noexcept { return depth_; }
    void setDepth(float depth) noexcept { depth_ = depth; }
    [[nodiscard]] int cullingMask() const noexcept { return cullingMask_; }
    void setCullingMask(int mask) noexcept { cullingMask_ = mask; }
    [[nodiscard]] Color backgroundColor() const noexcept { return background_; }
    void setBackgroundColor(const Color& color) noexcept { background_ = color; }
    // Where the camera draws: a render texture, or the screen when null.
    [[nodiscard]] const std::shared_ptr<RenderTexture>& targetTexture() const noexcept { return target_; }
    void setTargetTexture(std::shared_ptr<RenderTexture> texture) { target_ = std::move(texture); }

    // Size in pixels of what the camera draws into (its rect of the screen or of the target texture).
    [[nodiscard]] float pixelWidth() const;
    [[nodiscard]] float pixelHeight() const;
    // Width over height of the view; an aspect set by hand wins until resetAspect().
    [[nodiscard]] float aspect() const;
    void setAspect(float aspect) noexcept { aspectOverride_ = aspect; }
    void resetAspect() noexcept { aspectOverride_ = 0.0f; }

    [[nodiscard]] glm::vec3 worldToViewportPoint(const glm::vec3& world) const;
    [[nodiscard]] glm::vec3 viewportToWorldPoint(const glm::vec3& viewport) const;
    [[nodiscard]] glm::vec3 worldToScreenPoint(const glm::vec3& world) const;
    [[nodiscard]] glm::vec3 screenToWorldPoint(const glm::vec3& screen) const;
    [[nodiscard]] glm::vec3 screenToViewportPoint(const glm::vec3& screen) const;
    [[nodiscard]] glm::vec3 viewportToScreenPoint(const glm::vec3& viewport) const;
    // Rays start on the near plane and point away from the camera.
    [[nodiscard]] Ray viewportPointToRay(const glm::vec3& viewport) const;
    [[nodiscard]] Ray screenPointToRay(const glm::vec3& screen) const;

    [[nodiscard]] glm::mat4 projectionMatrix() const;
    // World to camera space in this engine's axes (+Z forward).
    [[nodiscard]] glm::mat4 worldToCameraMatrix() const;

private:
    [[nodiscard]] glm::vec2 targetSize() const;

    float fieldOfView_ = 60.0f;
    float near_ = 0.3f;
    float far_ = 1000.0f;
    bool orthographic_ = false;
    float orthographicSize_ = 5.0f;
    glm::vec4 rect_{0.0f, 0.0f, 1.0f, 1.0f};
    float depth_ = 0.0f;
    int cullingMask_ = -1;
    Color background_ = Color{0.19f, 0.3f, 0.47f, 0.0f};
    std::shared_ptr<RenderTexture> target_;
    float aspectOverride_ = 0.0f;
};

} // namespace engine
