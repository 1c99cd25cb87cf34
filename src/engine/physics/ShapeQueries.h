#pragma once

#include "engine/physics/Bounds.h"
#include "engine/physics/Shapes.h"

#include <glm/glm.hpp>

#include <optional>

// Exact geometry of the physics queries, free of components so it can be tested alone.
//
// Rules shared by every query here:
// - directions are unit length; distances are along them;
// - a ray that starts inside a shape does not hit that shape (it only finds surfaces it enters);
// - touching counts: a ray that grazes a surface hits it, shapes that touch overlap;
// - a swept sphere that already overlaps a shape at its start hits it at distance 0, with the normal
//   facing back along the sweep and the point the shape's closest point to the sphere's start centre.
namespace engine::shapes {

[[nodiscard]] std::optional<ShapeHit> raycast(const glm::vec3& origin, const glm::vec3& dir, float maxDistance,
                                              const SphereShape& s) noexcept;
[[nodiscard]] std::optional<ShapeHit> raycast(const glm::vec3& origin, const glm::vec3& dir, float maxDistance,
                                              const BoxShape& b) noexcept;
[[nodiscard]] std::optional<ShapeHit> raycast(const glm::vec3& origin, const glm::vec3& dir, float maxDistance,
                                              const CapsuleShape& c) noexcept;
[[nodiscard]] std::optional<ShapeHit> raycast(const glm::vec3& origin, const glm::vec3& dir, float maxDistance,
                                              const WorldShape& s) noexcept;

[[nodiscard]] std::optional<ShapeHit> sphereCast(const glm::vec3& origin, float radius, const glm::vec3& dir,
                                                 float maxDistance, const WorldShape& s) noexcept;

[[nodiscard]] glm::vec3 closestPoint(const WorldShape& s, const glm::vec3& p) noexcept;
[[nodiscard]] glm::vec3 closestPointOnSegment(const glm::vec3& a, const glm::vec3& b, const glm::vec3& p) noexcept;

[[nodiscard]] bool overlapsSphere(const WorldShape& s, const glm::vec3& center, float radius) noexcept;
[[nodiscard]] bool overlaps(const WorldShape& a, const WorldShape& b) noexcept;

[[nodiscard]] Bounds bounds(const WorldShape& s) noexcept;

// Slab test of a ray against an axis-aligned box; invDir holds 1/dir per axis (infinite for 0).
// True when the ray meets the box within [0, maxDistance], a start inside included.
[[nodiscard]] bool rayHitsBounds(const glm::vec3& origin, const glm::vec3& invDir, float maxDistance,
                                 const Bounds& box) noexcept;

} // namespace engine::shapes
