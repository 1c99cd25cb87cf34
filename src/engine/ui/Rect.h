#pragma once

#include <glm/glm.hpp>

namespace engine {

// Axis-aligned rectangle; screen rectangles are in pixels with the origin at the bottom-left of the screen.
struct Rect {
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};

    [[nodiscard]] glm::vec2 size() const noexcept { return max - min; }
    [[nodiscard]] glm::vec2 center() const noexcept { return (min + max) * 0.5f; }
    [[nodiscard]] float width() const noexcept { return max.x - min.x; }
    [[nodiscard]] float height() const noexcept { return max.y - min.y; }
    // Edges included, like the original engine's rectangle test.
    [[nodiscard]] bool contains(glm::vec2 point) const noexcept {
        return point.x >= min.x && point.x <= max.x && point.y >= min.y && point.y <= max.y;
    }
    friend bool operator==(const Rect&, const Rect&) noexcept = default;
};

} // namespace engine
