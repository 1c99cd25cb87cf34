/*
 * Declares the box-shaped collider, which adds a size to the base collider's centre and trigger
 * flag.
 */
#pragma once

#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider final : public Collider {
public:
    // Full edge lengths in local space.
    [[nodiscard]] glm::vec3 size() const noexcept { return size_; }
    void setSize(const glm::vec3& size) noexcept;

    [[nodiscard]] WorldShape worldShape() const override;

    static void describe(ComponentDescriptor& descriptor);

private:
    // A unit cube until set or loaded.
    glm::vec3 size_{1.0f};
};

} // namespace engine
