#pragma once

#include "engine/Component.h"
#include "engine/physics/Bounds.h"
#include "engine/physics/Shapes.h"

#include <glm/glm.hpp>

#include <optional>

namespace engine {

class ComponentDescriptor;
class Rigidbody;

// Base of the three collider shapes. Colliders that are disabled, or whose object is inactive, do not exist for
// queries and triggers. Sizes are authored in the object's local space; the world scale applies to them.
class Collider : public Component {
public:
    ~Collider() override;

    [[nodiscard]] bool isTrigger() const noexcept { return isTrigger_; }
    void setIsTrigger(bool trigger) noexcept;
    // Offset of the shape from the object's origin, in local space.
    [[nodiscard]] glm::vec3 center() const noexcept { return center_; }
    void setCenter(const glm::vec3& center) noexcept;

    // The rigid body this collider moves with: on its own object or the nearest parent; nullptr when static.
    [[nodiscard]] Rigidbody* attachedRigidbody() const;
    // World-space box around the shape as it stands now.
    [[nodiscard]] Bounds bounds() const;
    // The shape in world space as it stands now (the physics world keeps its own per-step copy).
    [[nodiscard]] virtual WorldShape worldShape() const = 0;
    // The point of the shape nearest to p (p itself when inside).
    [[nodiscard]] glm::vec3 closestPoint(const glm::vec3& p) const;
    // A ray against this collider alone, whatever its layer or trigger flag.
    [[nodiscard]] std::optional<ShapeHit> raycast(const glm::vec3& origin, const glm::vec3& direction,
                                                  float maxDistance) const;

    void OnEnable() override;
    void OnDisable() override;

    static void describe(ComponentDescriptor& descriptor);

protected:
    Collider() = default;
    // Call when a shape size changes so the world's cached copy follows.
    void shapeChanged() noexcept;

    bool isTrigger_ = false;
    glm::vec3 center_{0.0f};

private:
    friend class PhysicsWorld;
    int slot_ = -1;          // index in the physics world while registered
    bool shapeStale_ = true; // a size or the trigger flag changed since the world's cache copied the shape
};

} // namespace engine
