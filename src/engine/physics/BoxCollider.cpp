/*
 * Turns an authored box into a world-space shape on request, and flags the cached copy as stale
 * when the size changes.
 */
#include "engine/physics/BoxCollider.h"

#include "engine/ComponentRegistry.h"
#include "engine/Transform.h"

namespace engine {

void BoxCollider::setSize(const glm::vec3& size) noexcept {
    size_ = size;
    shapeChanged();
}

WorldShape BoxCollider::worldShape() const {
    const Transform& t = transform();
    // The absolute value keeps half sizes positive under mirrored scales: size 2 at scale -3 gives
    // 3.
    return WorldShape::of(BoxShape{t.transformPoint(center_), t.rotation(), glm::abs(size_ * t.lossyScale()) * 0.5f});
}

void BoxCollider::describe(ComponentDescriptor& descriptor) {
    Collider::describe(descriptor);
    descriptor.field("size", &BoxCollider::size_);
}

REGISTER_COMPONENT(BoxCollider);

} // namespace engine
