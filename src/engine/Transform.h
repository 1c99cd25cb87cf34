#pragma once

#include "engine/Component.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstdint>
#include <string_view>
#include <vector>

namespace engine {

// Position, rotation and scale in a parent chain. Axes: +X right, +Y up, +Z forward; euler angles in degrees,
// applied Z, then X, then Y (so yaw is about world up). World values are computed from the chain on demand.
class Transform final : public Component {
public:
    Transform();

    [[nodiscard]] Transform* parent() const noexcept { return parent_; }
    // Refuses cycles (a parent inside its own subtree) with a log line.
    void setParent(Transform* parent, bool worldPositionStays = true);
    [[nodiscard]] Transform& root() noexcept;
    [[nodiscard]] int childCount() const noexcept { return static_cast<int>(children_.size()); }
    [[nodiscard]] Transform* child(int index) const noexcept;
    [[nodiscard]] const std::vector<Transform*>& children() const noexcept { return children_; }
    // Child by name or "a/b" path, inactive ones included; nullptr when missing.
    [[nodiscard]] Transform* find(std::string_view path) const;
    [[nodiscard]] bool isChildOf(const Transform& ancestor) const noexcept;
    [[nodiscard]] int siblingIndex() const noexcept;
    void setSiblingIndex(int index);
    void setAsFirstSibling() { setSiblingIndex(0); }
    void setAsLastSibling();

    [[nodiscard]] glm::vec3 localPosition() const noexcept { return localPosition_; }
    void setLocalPosition(const glm::vec3& position) noexcept {
        localPosition_ = position;
        positionParentStamp_ = 0;
        invalidate();
    }
    [[nodiscard]] glm::quat localRotation() const noexcept { return localRotation_; }
    void setLocalRotation(const glm::quat& rotation) noexcept;
    [[nodiscard]] glm::vec3 localScale() const noexcept { return localScale_; }
    void setLocalScale(const glm::vec3& scale) noexcept {
        localScale_ = scale;
        invalidate();
    }
    [[nodiscard]] glm::vec3 localEulerAngles() const noexcept;
    void setLocalEulerAngles(const glm::vec3& degrees) noexcept;

    [[nodiscard]] glm::vec3 position() const noexcept;
    void setPosition(const glm::vec3& position) noexcept;
    [[nodiscard]] glm::quat rotation() const noexcept;
    void setRotation(const glm::quat& rotation) noexcept;
    [[nodiscard]] glm::vec3 eulerAngles() const noexcept;
    void setEulerAngles(const glm::vec3& degrees) noexcept;
    // Product of the scales up the chain (exact without rotated non-uniform scale).
    [[nodiscard]] glm::vec3 lossyScale() const noexcept;

    [[nodiscard]] glm::vec3 forward() const noexcept;
    [[nodiscard]] glm::vec3 right() const noexcept;
    [[nodiscard]] glm::vec3 up() const noexcept;
    // Turns so that forward faces the direction (ignored when zero).
    void setForward(const glm::vec3& direction) noexcept;

    [[nodiscard]] glm::mat4 localToWorldMatrix() const noexcept;
    [[nodiscard]] glm::mat4 worldToLocalMatrix() const noexcept;
    [[nodiscard]] glm::vec3 transformPoint(const glm::vec3& point) const noexcept;
    [[nodiscard]] glm::vec3 inverseTransformPoint(const glm::vec3& point) const noexcept;
    [[nodiscard]] glm::vec3 transformDirection(const glm::vec3& direction) const noexcept;
    [[nodiscard]] glm::vec3 inverseTransformDirection(const glm::vec3& direction) const noexcept;
    [[nodiscard]] glm::vec3 transformVector(const glm::vec3& vector) const noexcept;

    void lookAt(const glm::vec3& target, const glm::vec3& worldUp = {0.0f, 1.0f, 0.0f}) noexcept;
    void lookAt(const Transform& target, const glm::vec3& worldUp = {0.0f, 1.0f, 0.0f}) noexcept;
    enum class Space { Self, World };
    void rotate(const glm::vec3& eulerDegrees, Space relativeTo = Space::Self) noexcept;
    void rotateAround(const glm::vec3& point, const glm::vec3& axis, float degrees) noexcept;
    void translate(const glm::vec3& offset, Space relativeTo = Space::Self) noexcept;

    // Changes each time the world values are computed anew, and reads 0 while they are stale: a cache of something
    // placed by this transform (a collider's world shape) is current while the stamp it was built at still reads.
    [[nodiscard]] std::uint64_t worldStamp() const noexcept { return worldValid_ ? worldVersion_ : 0; }
    // Grows with every change of a parent anywhere, so caches of what sits above what know to look again.
    [[nodiscard]] static std::uint64_t hierarchyVersion() noexcept { return hierarchyVersion_; }

    // Euler conversion in the engine's convention (degrees, each in [0, 360)).
    [[nodiscard]] static glm::quat fromEuler(const glm::vec3& degrees) noexcept;
    [[nodiscard]] static glm::vec3 toEuler(const glm::quat& rotation) noexcept;

private:
    friend class GameObject;
    friend class Engine;
    void detachChild(Transform& child) noexcept;
    // A local change of this transform (or a new parent) stales the world values of its whole subtree. A clean
    // transform always has a clean parent, so the walk stops at the first one already stale.
    void invalidate() noexcept;
    void refreshWorld() const noexcept;

    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    glm::vec3 localPosition_{0.0f};
    glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale_{1.0f};

    // World values, computed from the chain the first time they are asked for after a change.
    mutable glm::mat4 world_{1.0f};
    mutable glm::mat4 inverseWorld_{1.0f};
    mutable glm::quat worldRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    mutable glm::vec3 worldScale_{1.0f};
    mutable bool worldValid_ = false;
    mutable bool inverseValid_ = false;
    mutable std::uint64_t worldVersion_ = 0;
    // The world position of a child, kept with the parent's world stamp it was computed at (0: none): AI, agents
    // and the physics step ask for it several times between two changes, and each ask was a matrix product.
    mutable glm::vec3 worldPosition_{0.0f};
    mutable std::uint64_t positionParentStamp_ = 0;

    static inline std::uint64_t hierarchyVersion_ = 1;
};

} // namespace engine
