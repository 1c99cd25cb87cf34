/*
 * Moves an agent in a straight line toward its destination, one step per frame, from a callback
 * registered with the post-update phase while the agent is enabled. Setting a destination just
 * records it and marks it pending; the next step turns that into a path and starts walking. The
 * agent's own position_ drives the movement: it is reloaded from the transform before a step and
 * written back after it while updatePosition is on, and runs on its own otherwise. Arriving does
 * not drop the path, so an agent pushed away later walks back until resetPath or warp clears it.
 */
#include "engine/nav/NavMeshAgent.h"

#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/anim/PostUpdatePhase.h"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>

namespace engine {

REGISTER_COMPONENT(NavMeshAgent);

void NavMeshAgent::describe(ComponentDescriptor& d) {
    d.field("speed", &NavMeshAgent::speed)
        .field("angularSpeed", &NavMeshAgent::angularSpeed)
        .field("acceleration", &NavMeshAgent::acceleration)
        .field("stoppingDistance", &NavMeshAgent::stoppingDistance)
        .field("autoBraking", &NavMeshAgent::autoBraking)
        .field("updatePosition", &NavMeshAgent::updatePosition)
        .field("updateRotation", &NavMeshAgent::updateRotation)
        .field("followHeight", &NavMeshAgent::followHeight)
        .field("radius", &NavMeshAgent::radius)
        .field("height", &NavMeshAgent::height);
}

// Takes the transform's position afresh, since the object may have moved while the agent was
// disabled.
void NavMeshAgent::OnEnable() {
    position_ = transform().position();
    detail::PostUpdatePhase::get().add(*this, detail::PostUpdatePhase::Lane::Agents, [](Component& self) {
        static_cast<NavMeshAgent&>(self).step(Time::scaledDelta());
    });
}

// Path, destination and pending flag are left alone, so an agent enabled again carries on to the
// same place.
void NavMeshAgent::OnDisable() {
    velocity_ = glm::vec3(0.0f);
    if (auto* phase = detail::PostUpdatePhase::find()) {
        phase->remove(*this);
    }
}

// With followHeight off the target takes the agent's height, which makes distances horizontal:
// from (0, 1, 0) to (3, 5, 4) the target becomes (3, 1, 4), 5 away.
glm::vec3 NavMeshAgent::flatten(const glm::vec3& target) const noexcept {
    return followHeight ? target : glm::vec3(target.x, position_.y, target.z);
}

bool NavMeshAgent::setDestination(const glm::vec3& target) {
    if (!isActiveAndEnabled()) {
        Log::warning("NavMeshAgent on \"", gameObject().name(), "\": setDestination needs an active, enabled agent");
        return false;
    }
    // A NaN or infinity here would spread through the step's arithmetic into position_ and the
    // transform.
    if (!std::isfinite(target.x) || !std::isfinite(target.y) || !std::isfinite(target.z)) {
        Log::warning("NavMeshAgent on \"", gameObject().name(), "\": destination is not a finite point");
        return false;
    }
    destination_ = target;
    pending_ = true;
    return true;
}

void NavMeshAgent::searchPath() {
    if (isActiveAndEnabled() && (hasPath_ || pending_)) {
        pending_ = true;
    }
}

void NavMeshAgent::resetPath() noexcept {
    hasPath_ = false;
    pending_ = false;
    velocity_ = glm::vec3(0.0f);
}

// Sets both the simulated position and the transform, even with updatePosition off, so the two
// agree and the next step doesn't undo the jump.
void NavMeshAgent::warp(const glm::vec3& position) {
    position_ = position;
    transform().setPosition(position);
    resetPath();
}

float NavMeshAgent::remainingDistance() const {
    if (!hasPath_ && !pending_) {
        return 0.0f;
    }
    // While a new path is pending the distance is already that of the new destination, so an arrival at the
    // old one is never reported for it.
    return glm::length(flatten(destination_) - position_);
}

glm::vec3 NavMeshAgent::desiredVelocity() const {
    if (!hasPath_ || stopped_) {
        return glm::vec3(0.0f);
    }
    const glm::vec3 to = flatten(destination_) - position_;
    const float distance = glm::length(to);
    // The small floor keeps the division below away from zero when stoppingDistance is 0.
    if (distance <= std::max(stoppingDistance, 1e-5f)) {
        return glm::vec3(0.0f);
    }
    return to / distance * speed;
}

std::vector<glm::vec3> NavMeshAgent::pathCorners() const {
    if (!hasPath_) {
        return {};
    }
    return {position_, flatten(destination_)};
}

bool NavMeshAgent::reachedDestination() const {
    return hasPath_ && !pending_ && remainingDistance() <= std::max(stoppingDistance, 1e-4f);
}

void NavMeshAgent::step(float dt) {
    if (updatePosition) {
        position_ = transform().position(); // code may have moved the object since the last step
    }
    // Done before the early returns, so a stopped agent or a step of zero time still turns a
    // pending request into a path.
    if (pending_) {
        pending_ = false;
        hasPath_ = true;
    }
    // Cleared first so that each early return below leaves the agent reporting that it stands
    // still.
    velocity_ = glm::vec3(0.0f);
    if (!hasPath_ || stopped_ || dt <= 0.0f || speed <= 0.0f) {
        return;
    }
    const glm::vec3 target = flatten(destination_);
    const glm::vec3 to = target - position_;
    const float distance = glm::length(to);
    const float travel = distance - stoppingDistance;
    if (travel <= 0.0f || distance <= 1e-6f) {
        return;
    }
    const glm::vec3 direction = to / distance;
    // Capped so the agent halts at stoppingDistance and doesn't overshoot. With speed 3.5, dt 0.5
    // and stoppingDistance 1, a distance of 5 allows 4 and moves 1.75; a distance of 1.5 allows
    // and moves just 0.5.
    const float moved = std::min(speed * dt, travel);
    position_ += direction * moved;
    if (moved >= distance) {
        position_ = target; // land exactly, not a rounding error short
    }
    // Uses the distance really covered, so a shortened last step reports less than speed: 0.5 in
    // 0.5 seconds gives 1.
    velocity_ = direction * (moved / dt);
    if (updatePosition) {
        transform().setPosition(position_);
    }
    if (updateRotation) {
        const glm::vec3 flat(direction.x, 0.0f, direction.z);
        // Travel straight up or down has no heading, and normalizing a zero vector would give NaN;
        // the rotation then stays as it is.
        if (glm::length(flat) > 1e-5f) {
            const glm::quat goal = glm::quatLookAtLH(glm::normalize(flat), glm::vec3(0.0f, 1.0f, 0.0f));
            const glm::quat now = transform().rotation();
            const float angle = glm::degrees(glm::angle(glm::normalize(glm::inverse(now) * goal)));
            const float turn = angularSpeed * dt;
            // Turns by at most angularSpeed * dt degrees. With 90 degrees to go, 120 per second
            // and dt 0.5, turn is 60 and slerp covers 60 / 90 of the way. A zero angle takes the
            // goal directly, avoiding a division by zero.
            transform().setRotation(angle <= turn || angle <= 0.0f ? goal : glm::slerp(now, goal, turn / angle));
        }
    }
}

} // namespace engine
