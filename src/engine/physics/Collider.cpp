/*
 * Ties a collider's life to the physics world: enabling registers it, disabling or destroying
 * removes it, and shape edits mark the world dirty. Geometry questions build the world shape anew
 * from the current transform and pass it to the shape functions, so they don't depend on
 * registration.
 */
#include "engine/physics/Collider.h"

#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/ShapeQueries.h"

namespace engine {

// Covers a collider destroyed while still registered; a negative slot_ means there is nothing to
// remove.
Collider::~Collider() {
    if (slot_ >= 0)
        if (PhysicsWorld* world = PhysicsWorld::find())
            world->removeCollider(*this);
}

void Collider::setIsTrigger(bool trigger) noexcept {
    isTrigger_ = trigger;
    shapeChanged();
}

void Collider::setCenter(const glm::vec3& center) noexcept {
    center_ = center;
    shapeChanged();
}

Rigidbody* Collider::attachedRigidbody() const {
    return gameObject().getComponentInParent<Rigidbody>();
}

Bounds Collider::bounds() const {
    return shapes::bounds(worldShape());
}

glm::vec3 Collider::closestPoint(const glm::vec3& p) const {
    return shapes::closestPoint(worldShape(), p);
}

std::optional<ShapeHit> Collider::raycast(const glm::vec3& origin, const glm::vec3& direction,
                                          float maxDistance) const {
    const float len = glm::length(direction);
    // Written as a negation so a NaN length is rejected along with zero. Dividing by the length
    // below keeps maxDistance from being scaled by the direction's size.
    if (!(len > 0.0f))
        return std::nullopt;
    return shapes::raycast(origin, direction / len, maxDistance, worldShape());
}

void Collider::OnEnable() {
    PhysicsWorld::current().addCollider(*this);
}

void Collider::OnDisable() {
    if (PhysicsWorld* world = PhysicsWorld::find())
        world->removeCollider(*this);
}

// The stale flag is set even while unregistered, so the change is still recorded when the collider
// has no slot.
void Collider::shapeChanged() noexcept {
    shapeStale_ = true;
    if (slot_ >= 0)
        if (PhysicsWorld* world = PhysicsWorld::find())
            world->markDirty();
}

void Collider::describe(ComponentDescriptor& descriptor) {
    descriptor.field("isTrigger", &Collider::isTrigger_).field("center", &Collider::center_);
}

} // namespace engine
