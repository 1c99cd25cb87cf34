/*
 * Builds a world-space capsule from radius, height and axis, as two segment end points plus a
 * radius. Setters store the value and then report the change through shapeChanged().
 */
#include "engine/physics/CapsuleCollider.h"

#include "engine/ComponentRegistry.h"
#include "engine/Transform.h"

#include <algorithm>
#include <cmath>

namespace engine {

void CapsuleCollider::setRadius(float radius) noexcept {
    radius_ = radius;
    shapeChanged();
}

void CapsuleCollider::setHeight(float height) noexcept {
    height_ = height;
    shapeChanged();
}

void CapsuleCollider::setDirection(int axis) noexcept {
    direction_ = std::clamp(axis, 0, 2);
    shapeChanged();
}

WorldShape CapsuleCollider::worldShape() const {
    const Transform& t = transform();
    // Clamped again because describe() exposes direction_ itself, so a value can arrive without
    // passing setDirection.
    const int axis = std::clamp(direction_, 0, 2);
    const glm::vec3 scale = glm::abs(t.lossyScale());
    // The modulo picks the two axes across the capsule: for axis 1 they are 2 and 0.
    const float radius = std::abs(radius_) * std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
    // Half the segment between the cap centres: height 2 and radius 0.5 at scale 1 give 0.5. At
    // zero both ends coincide, leaving a sphere.
    const float half = std::max(0.0f, std::abs(height_) * scale[axis] * 0.5f - radius);
    glm::vec3 localAxis{0.0f};
    localAxis[axis] = 1.0f;
    const glm::vec3 centre = t.transformPoint(center_);
    const glm::vec3 along = t.rotation() * localAxis * half;
    return WorldShape::of(CapsuleShape{centre - along, centre + along, radius});
}

void CapsuleCollider::describe(ComponentDescriptor& descriptor) {
    Collider::describe(descriptor);
    descriptor.field("radius", &CapsuleCollider::radius_)
        .field("height", &CapsuleCollider::height_)
        .field("direction", &CapsuleCollider::direction_);
}

REGISTER_COMPONENT(CapsuleCollider);

} // namespace engine
