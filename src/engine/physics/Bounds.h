/*
 * Provides the box arithmetic for overlap, containment and merging, with corners derived from
 * centre and half size on demand.
 */
#pragma once

#include <glm/glm.hpp>

namespace engine {

// Axis-aligned box in world space, kept as centre and half size.
struct Bounds {
    glm::vec3 center{0.0f};
    glm::vec3 extents{0.0f};

    // Expects lo <= hi on each axis; otherwise extents turn negative and contains() fails for all
    // points. Corners (0, 0, 0) and (2, 4, 6) give centre and extents (1, 2, 3).
    [[nodiscard]] static Bounds fromMinMax(const glm::vec3& lo, const glm::vec3& hi) noexcept {
        return Bounds{(lo + hi) * 0.5f, (hi - lo) * 0.5f};
    }

    [[nodiscard]] glm::vec3 min() const noexcept { return center - extents; }
    [[nodiscard]] glm::vec3 max() const noexcept { return center + extents; }
    [[nodiscard]] glm::vec3 size() const noexcept { return extents * 2.0f; }

    // Points exactly on a face count as inside.
    [[nodiscard]] bool contains(const glm::vec3& p) const noexcept {
        const glm::vec3 d = glm::abs(p - center);
        return d.x <= extents.x && d.y <= extents.y && d.z <= extents.z;
    }

    // Touching boxes intersect.
    [[nodiscard]] bool intersects(const Bounds& other) const noexcept {
        const glm::vec3 d = glm::abs(other.center - center);
        const glm::vec3 e = extents + other.extents;
        return d.x <= e.x && d.y <= e.y && d.z <= e.z;
    }

    // Grows to the smallest box holding both.
    void encapsulate(const Bounds& other) noexcept {
        *this = fromMinMax(glm::min(min(), other.min()), glm::max(max(), other.max()));
    }
};

} // namespace engine
