#pragma once

#include "engine/Component.h"

#include <glm/glm.hpp>

#include <vector>

namespace engine {

class ComponentDescriptor;

// A path-finding agent on open ground: the path to a destination is the straight line, searched at the agent's
// next step (pathPending until then), and the agent moves along it at speed after the Updates of each frame,
// turning toward where it goes at angularSpeed. Acceleration is instant. It keeps its own height unless
// followHeight is set.
class NavMeshAgent final : public Component {
public:
    static void describe(ComponentDescriptor& descriptor);

    float speed = 3.5f;
    float angularSpeed = 120.0f; // degrees per second
    float acceleration = 8.0f;   // kept for authoring; movement reaches speed at once
    float stoppingDistance = 0.0f;
    bool autoBraking = true;
    bool updatePosition = true;
    bool updateRotation = true;
    bool followHeight = false;
    float radius = 0.5f;
    float height = 2.0f;

    // False (with a log line) while the agent is disabled or inactive.
    bool setDestination(const glm::vec3& target);
    [[nodiscard]] glm::vec3 destination() const noexcept { return destination_; }
    // Starts a new search toward the current destination.
    void searchPath();
    void resetPath() noexcept;
    // Moves to a point at once, dropping the path.
    void warp(const glm::vec3& position);

    [[nodiscard]] bool pathPending() const noexcept { return pending_; }
    [[nodiscard]] bool hasPath() const noexcept { return hasPath_; }
    // Along the path to the destination (the straight line); 0 without a path.
    [[nodiscard]] float remainingDistance() const;
    [[nodiscard]] bool isStopped() const noexcept { return stopped_; }
    void setStopped(bool stopped) noexcept { stopped_ = stopped; }
    [[nodiscard]] glm::vec3 velocity() const noexcept { return velocity_; }
    [[nodiscard]] glm::vec3 desiredVelocity() const;
    // Where the simulation has the agent (differs from the transform while updatePosition is off).
    [[nodiscard]] glm::vec3 nextPosition() const noexcept { return position_; }
    [[nodiscard]] std::vector<glm::vec3> pathCorners() const;
    [[nodiscard]] bool reachedDestination() const;

    void OnEnable() override;
    void OnDisable() override;

    // One movement step of dt seconds; the frame loop calls it with the frame's game time.
    void step(float dt);

private:
    [[nodiscard]] glm::vec3 flatten(const glm::vec3& target) const noexcept;

    glm::vec3 destination_{0.0f};
    glm::vec3 position_{0.0f};
    glm::vec3 velocity_{0.0f};
    bool pending_ = false;
    bool hasPath_ = false;
    bool stopped_ = false;
};

} // namespace engine
