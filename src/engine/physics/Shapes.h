#pragma once

#include "engine/physics/Bounds.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

// World-space collision shapes. Sizes are final: world scale is already applied.
struct SphereShape {
    glm::vec3 center{0.0f};
    float radius = 0.5f;
};

struct BoxShape {
    glm::vec3 center{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 halfExtents{0.5f};
};

// The segment a-b swept by a sphere of the radius.
struct CapsuleShape {
    glm::vec3 a{0.0f};
    glm::vec3 b{0.0f};
    float radius = 0.5f;
};

enum class ShapeKind { Sphere, Box, Capsule };

// One of the three, as the physics world caches it per collider.
struct WorldShape {
    ShapeKind kind = ShapeKind::Sphere;
    SphereShape sphere;
    BoxShape box;
    CapsuleShape capsule;

    [[nodiscard]] static WorldShape of(const SphereShape& s) noexcept { return {ShapeKind::Sphere, s, {}, {}}; }
    [[nodiscard]] static WorldShape of(const BoxShape& b) noexcept { return {ShapeKind::Box, {}, b, {}}; }
    [[nodiscard]] static WorldShape of(const CapsuleShape& c) noexcept { return {ShapeKind::Capsule, {}, {}, c}; }
};

// Where a ray or swept sphere first meets a shape. distance is along the (unit) direction.
struct ShapeHit {
    float distance = 0.0f;
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
};

} // namespace engine
