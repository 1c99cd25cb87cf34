/*
 * Turns a sphere's local centre and radius into a world-space shape, and reports radius changes
 * through shapeChanged().
 */
#include "engine/physics/SphereCollider.h"

#include "engine/ComponentRegistry.h"
#include "engine/Transform.h"

#include <cmath>

namespace engine {

void SphereCollider::setRadius(float radius) noexcept {
    radius_ = radius;
    shapeChanged();
}

WorldShape SphereCollider::worldShape() const {
    const Transform& t = transform();
    const glm::vec3 scale = glm::abs(t.lossyScale());
    // Absolute values keep a mirrored object's radius positive: scale (1, -3, 2) with radius 0.5
    // gives 1.5.
    const float maxScale = std::max({scale.x, scale.y, scale.z});
    return WorldShape::of(SphereShape{t.transformPoint(center_), std::abs(radius_) * maxScale});
}

void SphereCollider::describe(ComponentDescriptor& descriptor) {
    Collider::describe(descriptor);
    descriptor.field("radius", &SphereCollider::radius_);
}

REGISTER_COMPONENT(SphereCollider);

} // namespace engine
