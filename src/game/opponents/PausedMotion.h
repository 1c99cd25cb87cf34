#pragma once

namespace engine {
class Animator;
class NavMeshAgent;
} // namespace engine

namespace game {

// How the level's pause holds a figure (an opponent or a bystander) where it stands: while the pause lasts the
// path agent's speed and the animator's speed are 0, and a speed the figure sets meanwhile is kept for the resume
// instead of starting it early. The agent and animator are the figure's own, passed in at each call.
class PausedMotion {
public:
    // Follows the level's pause flag; called every frame the figure is alive. Returns paused.
    bool follow(bool paused, engine::NavMeshAgent* agent, engine::Animator* animator);
    // The agent's speed now, or the speed it resumes with while the pause holds it.
    void setSpeed(float value, engine::NavMeshAgent* agent);
    [[nodiscard]] bool holding() const noexcept { return holding_; }

private:
    float resumeSpeed_ = 0.0f;
    bool holding_ = false;
};

} // namespace game
