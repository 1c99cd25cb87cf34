#pragma once

#include <glm/glm.hpp>

namespace engine {

// A half line: origin and unit direction.
struct Ray {
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f};

    [[nodiscard]] glm::vec3 getPoint(float distance) const noexcept { return origin + direction * distance; }
};

} // namespace engine
