/*
 * Turns calls from game code into immediate velocity changes or into sums that wait for the
 * PhysicsWorld step; nothing here moves the transform. Linear pushes all end in addForce:
 * addRelativeForce and addExplosionForce first work out a world-space vector, while addTorque
 * mirrors the same modes for rotation. Dividing by mass relies on mass_ being finite and above
 * zero, which setMass guards and OnEnable checks again before the body joins the world.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"

#include <cmath>

namespace engine {

Rigidbody::~Rigidbody() {
    // slot_ starts at -1, so a body that was never registered skips this. find() is used rather
    // than current() so that destroying a body does not create a world.
    if (slot_ >= 0)
        if (PhysicsWorld* world = PhysicsWorld::find())
            world->removeBody(*this);
}

void Rigidbody::setMass(float mass) {
    // The negated comparison also catches NaN, for which every ordering test is false.
    if (!(mass > 0.0f) || !std::isfinite(mass)) {
        Log::warning("Rigidbody on \"", gameObject().name(), "\": mass ", mass, " refused, keeping ", mass_);
        return;
    }
    mass_ = mass;
}

void Rigidbody::setDrag(float drag) noexcept {
    // With 0.0f as the first argument, NaN ends up as 0 as well, because std::max returns its
    // first argument when the comparison fails.
    drag_ = std::max(0.0f, drag);
}

void Rigidbody::setAngularDrag(float drag) noexcept {
    angularDrag_ = std::max(0.0f, drag);
}

void Rigidbody::setIsKinematic(bool kinematic) noexcept {
    isKinematic_ = kinematic;
    if (kinematic) {
        velocity_ = glm::vec3{0.0f};
        angularVelocity_ = glm::vec3{0.0f};
        // The sums are cleared too, so pushes gathered before the switch are not left to act if
        // the body turns dynamic again.
        force_ = acceleration_ = torque_ = angularAcceleration_ = glm::vec3{0.0f};
    }
}

void Rigidbody::setVelocity(const glm::vec3& velocity) noexcept {
    if (!isKinematic_)
        velocity_ = velocity;
}

void Rigidbody::setAngularVelocity(const glm::vec3& velocity) noexcept {
    if (!isKinematic_)
        angularVelocity_ = velocity;
}

glm::vec3 Rigidbody::position() const noexcept {
    return transform().position();
}

glm::quat Rigidbody::rotation() const noexcept {
    return transform().rotation();
}

void Rigidbody::addForce(const glm::vec3& force, ForceMode mode) noexcept {
    if (isKinematic_)
        return;
    switch (mode) {
    case ForceMode::Force:
        force_ += force;
        break;
    case ForceMode::Acceleration:
        acceleration_ += force;
        break;
    case ForceMode::Impulse:
        // Mass 2 and an impulse of 10 add 5 units per second at once.
        velocity_ += force / mass_;
        break;
    case ForceMode::VelocityChange:
        velocity_ += force;
        break;
    }
}

void Rigidbody::addRelativeForce(const glm::vec3& force, ForceMode mode) noexcept {
    // The rotation is read now, so a force summed for the next step keeps this world direction
    // even if the body turns before then.
    addForce(rotation() * force, mode);
}

void Rigidbody::addTorque(const glm::vec3& torque, ForceMode mode) noexcept {
    if (isKinematic_)
        return;
    switch (mode) {
    case ForceMode::Force:
        torque_ += torque;
        break;
    case ForceMode::Acceleration:
        angularAcceleration_ += torque;
        break;
    case ForceMode::Impulse:
        angularVelocity_ += torque * inverseInertia();
        break;
    case ForceMode::VelocityChange:
        angularVelocity_ += torque;
        break;
    }
}

void Rigidbody::addExplosionForce(float explosionForce, const glm::vec3& explosionPosition, float explosionRadius,
                                  float upwardsModifier, ForceMode mode) noexcept {
    if (isKinematic_)
        return;
    const glm::vec3 body = position();
    const float distance = glm::length(body - explosionPosition);
    float falloff = 1.0f;
    if (explosionRadius > 0.0f) {
        // Past the radius the falloff would go negative and pull the body inwards. Inside it,
        // radius 10 and distance 4 give 0.6, so a force of 500 pushes with 300.
        if (distance >= explosionRadius)
            return;
        falloff = 1.0f - distance / explosionRadius;
    }
    // Only the direction uses the lowered centre; the falloff above was measured from the real
    // one.
    const glm::vec3 apparentCentre = explosionPosition - glm::vec3{0.0f, upwardsModifier, 0.0f};
    const glm::vec3 away = body - apparentCentre;
    const float len = glm::length(away);
    const glm::vec3 dir = len > 1e-6f ? away / len : glm::vec3{0.0f, 1.0f, 0.0f};
    addForce(dir * (explosionForce * falloff), mode);
}

glm::vec3 Rigidbody::inverseInertia() const {
    // A solid box the size of the body's own colliders; a unit cube when it has none.
    Bounds box{glm::vec3{0.0f}, glm::vec3{0.0f}};
    bool any = false;
    for (const Collider* collider : gameObject().getComponents<Collider>()) {
        if (collider->isTrigger())
            continue;
        const Bounds b = collider->bounds();
        if (any) {
            box.encapsulate(b);
        } else {
            // The first solid collider replaces the placeholder, since encapsulating into it would
            // stretch the box to the world origin.
            box = b;
            any = true;
        }
    }
    // The floor of 0.01 keeps a flat or empty box from giving zero inertia and an infinite
    // inverse.
    const glm::vec3 e = any ? glm::max(box.extents, glm::vec3{0.01f}) : glm::vec3{0.5f};
    const glm::vec3 e2 = e * e;
    // These are half sizes, hence mass / 3 rather than the usual mass / 12. The default cube at
    // mass 1 gives 0.5 / 3 = 1/6 per axis, so the inverse is 6.
    const glm::vec3 inertia = glm::vec3{e2.y + e2.z, e2.x + e2.z, e2.x + e2.y} * (mass_ / 3.0f);
    return 1.0f / inertia;
}

void Rigidbody::OnEnable() {
    // describe() binds mass_ directly rather than through setMass, so a bad value can still be
    // present here.
    if (!(mass_ > 0.0f) || !std::isfinite(mass_)) {
        Log::warning("Rigidbody on \"", gameObject().name(), "\": mass ", mass_, " is not positive, using 1");
        mass_ = 1.0f;
    }
    PhysicsWorld::current().addBody(*this);
}

void Rigidbody::OnDisable() {
    if (PhysicsWorld* world = PhysicsWorld::find())
        world->removeBody(*this);
}

void Rigidbody::describe(ComponentDescriptor& descriptor) {
    descriptor.field("mass", &Rigidbody::mass_)
        .field("drag", &Rigidbody::drag_)
        .field("angularDrag", &Rigidbody::angularDrag_)
        .field("useGravity", &Rigidbody::useGravity_)
        .field("isKinematic", &Rigidbody::isKinematic_)
        .field("velocity", &Rigidbody::velocity_);
}

REGISTER_COMPONENT(Rigidbody);

} // namespace engine
