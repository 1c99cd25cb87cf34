/*
 * Freezes and resumes a figure by zeroing speeds. holding_ separates the first paused frame from
 * later ones and decides whether setSpeed writes to the agent or to resumeSpeed_.
 */
#include "game/opponents/PausedMotion.h"

#include "engine/anim/Animator.h"
#include "engine/nav/NavMeshAgent.h"

namespace game {

bool PausedMotion::follow(bool paused, engine::NavMeshAgent* agent, engine::Animator* animator) {
    if (paused) {
        // Saved once: on a second paused frame the agent's speed is already 0 and would overwrite,
        // say, 3.5.
        if (!holding_) {
            resumeSpeed_ = agent != nullptr ? agent->speed : 0.0f;
            holding_ = true;
        }
        if (agent != nullptr) {
            agent->speed = 0.0f;
        }
        if (animator != nullptr) {
            animator->speed = 0.0f;
        }
        return true;
    }
    if (holding_) {
        holding_ = false;
        if (agent != nullptr) {
            agent->speed = resumeSpeed_;
        }
        if (animator != nullptr) {
            // The animator resumes at 1, whatever its speed was before the pause.
            animator->speed = 1.0f;
        }
    }
    return false;
}

void PausedMotion::setSpeed(float value, engine::NavMeshAgent* agent) {
    if (holding_) {
        resumeSpeed_ = value;
        return;
    }
    if (agent != nullptr) {
        agent->speed = value;
    }
}

} // namespace game
