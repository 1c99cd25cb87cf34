#pragma once

#include "engine/physics/Collider.h"

namespace engine {

class SphereCollider final : public Collider {
public:
    [[nodiscard]] float radius() const noexcept { return radius_; }
    void setRadius(float radius) noexcept;

    // The largest axis of the world scale scales the radius.
    [[nodiscard]] WorldShape worldShape() const override;

    static void describe(ComponentDescriptor& descriptor);

private:
    float radius_ = 0.5f;
};

} // namespace engine
