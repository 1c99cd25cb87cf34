#pragma once

#include "engine/anim/StateMachineBehaviour.h"

namespace game {

// Picks a bystander's pose as its animator enters the state: the walk for a strolling type, else its standing pose.
class StateMashinCivil final : public engine::StateMachineBehaviour {
public:
    void OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& state, int layerIndex) override;
};

} // namespace game
