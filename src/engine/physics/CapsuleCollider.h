#pragma once

#include "engine/physics/Collider.h"

namespace engine {

class CapsuleCollider final : public Collider {
public:
    [[nodiscard]] float radius() const noexcept { return radius_; }
    void setRadius(float radius) noexcept;
    // End to end, caps included; a height below twice the radius makes a sphere.
    [[nodiscard]] float height() const noexcept { return height_; }
    void setHeight(float height) noexcept;
    // The local axis the capsule runs along: 0 x, 1 y (default), 2 z; other values are clamped.
    [[nodiscard]] int direction() const noexcept { return direction_; }
    void setDirection(int axis) noexcept;

    // The height scales with the world scale along the axis, the radius with the larger of the other two.
    [[nodiscard]] WorldShape worldShape() const override;

    static void describe(ComponentDescriptor& descriptor);

private:
    float radius_ = 0.5f;
    float height_ = 2.0f;
    int direction_ = 1;
};

} // namespace engine
