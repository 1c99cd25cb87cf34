#pragma once

#include "engine/physics/Bounds.h"
#include "engine/physics/Shapes.h"

#include <glm/glm.hpp>

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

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

// Slab test of a ray against an axis-aligned box given by its corners; invDir holds 1/dir per axis (infinite for
// 0). True when the ray meets the box within [0, maxDistance], a start inside included. Inline: the broad phase of
// every ray query runs it once per collider.
[[nodiscard]] inline bool rayHitsBox(const glm::vec3& origin, const glm::vec3& invDir, float maxDistance,
                                     const glm::vec3& lo, const glm::vec3& hi) noexcept {
    float tMin = 0.0f;
    float tMax = maxDistance;
    for (int i = 0; i < 3; ++i) {
        if (std::isinf(invDir[i])) {
            if (origin[i] < lo[i] || origin[i] > hi[i])
                return false;
            continue;
        }
        float t1 = (lo[i] - origin[i]) * invDir[i];
        float t2 = (hi[i] - origin[i]) * invDir[i];
        if (t1 > t2)
            std::swap(t1, t2);
        tMin = std::max(tMin, t1);
        tMax = std::min(tMax, t2);
        if (tMin > tMax)
            return false;
    }
    return true;
}
// The same for a box given by centre and extents.
[[nodiscard]] bool rayHitsBounds(const glm::vec3& origin, const glm::vec3& invDir, float maxDistance,
                                 const Bounds& box) noexcept;

} // namespace engine::shapes
