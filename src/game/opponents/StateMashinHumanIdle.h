#pragma once

#include "engine/anim/StateMachineBehaviour.h"

namespace game {

// Picks an idle opponent's relax pose before the alarm: behind its shelter, aiming, or the entered state.
class StateMashinHumanIdle final : public engine::StateMachineBehaviour {
public:
    void OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& state, int layerIndex) override;
};

} // namespace game
