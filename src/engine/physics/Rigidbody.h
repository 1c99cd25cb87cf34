#pragma once

#include "engine/Component.h"
#include "engine/physics/ForceMode.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <optional>

namespace engine {

class ComponentDescriptor;

// A body the physics step moves: gravity, velocity, drag, forces and torques, and a ground plane to land on.
// There is no general collision solver: bodies pass through colliders and only the ground stops them.
//
// A kinematic body is moved only by its transform or movePosition/moveRotation; forces, torques and velocity
// changes given to it are ignored, and turning a body kinematic clears its velocities.
// Impulses and velocity changes act at once (the velocity reads the new value straight away); forces and
// accelerations are summed and act over the next physics step.
class Rigidbody final : public Component {
public:
    ~Rigidbody() override;

    [[nodiscard]] float mass() const noexcept { return mass_; }
    // Values at or below zero (or not finite) are refused with a log line.
    void setMass(float mass);
    [[nodiscard]] float drag() const noexcept { return drag_; }
    void setDrag(float drag) noexcept;
    [[nodiscard]] float angularDrag() const noexcept { return angularDrag_; }
    void setAngularDrag(float drag) noexcept;
    [[nodiscard]] bool useGravity() const noexcept { return useGravity_; }
    void setUseGravity(bool use) noexcept { useGravity_ = use; }
    [[nodiscard]] bool isKinematic() const noexcept { return isKinematic_; }
    void setIsKinematic(bool kinematic) noexcept;

    // World units per second.
    [[nodiscard]] glm::vec3 velocity() const noexcept { return velocity_; }
    void setVelocity(const glm::vec3& velocity) noexcept;
    // Radians per second about world axes.
    [[nodiscard]] glm::vec3 angularVelocity() const noexcept { return angularVelocity_; }
    void setAngularVelocity(const glm::vec3& velocity) noexcept;

    // The body's world position and rotation (its transform's).
    [[nodiscard]] glm::vec3 position() const noexcept;
    [[nodiscard]] glm::quat rotation() const noexcept;

    void addForce(const glm::vec3& force, ForceMode mode = ForceMode::Force) noexcept;
    void addRelativeForce(const glm::vec3& force, ForceMode mode = ForceMode::Force) noexcept;
    // Torque about world axes. The body turns as a solid box the size of its own colliders' bounds.
    void addTorque(const glm::vec3& torque, ForceMode mode = ForceMode::Force) noexcept;
    // A push away from an explosion. The direction runs from the explosion centre, lowered by upwardsModifier,
    // to the body's position; the force falls off linearly from full at the centre to none at the radius
    // (a radius of 0 pushes with full force at any distance). A body at the centre is pushed straight up.
    void addExplosionForce(float explosionForce, const glm::vec3& explosionPosition, float explosionRadius,
                           float upwardsModifier = 0.0f, ForceMode mode = ForceMode::Force) noexcept;

    // Moves the body at the next physics step (kinematic or not), as a teleport that keeps the velocity.
    void movePosition(const glm::vec3& position) noexcept { pendingPosition_ = position; }
    void moveRotation(const glm::quat& rotation) noexcept { pendingRotation_ = rotation; }

    // True after a physics step that left the body resting on (or pushed back onto) the ground plane.
    [[nodiscard]] bool isGrounded() const noexcept { return grounded_; }

    void OnEnable() override;
    void OnDisable() override;

    static void describe(ComponentDescriptor& descriptor);

private:
    friend class PhysicsWorld;

    [[nodiscard]] glm::vec3 inverseInertia() const;

    float mass_ = 1.0f;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    bool useGravity_ = true;
    bool isKinematic_ = false;
    glm::vec3 velocity_{0.0f};
    glm::vec3 angularVelocity_{0.0f};
    glm::vec3 force_{0.0f};        // Force mode, divided by mass at the step
    glm::vec3 acceleration_{0.0f}; // Acceleration mode
    glm::vec3 torque_{0.0f};
    glm::vec3 angularAcceleration_{0.0f};
    std::optional<glm::vec3> pendingPosition_;
    std::optional<glm::quat> pendingRotation_;
    bool grounded_ = false;
    int slot_ = -1;
};

} // namespace engine
