#pragma once

#include "engine/anim/StateMachineBehaviour.h"

namespace game {

// Keeps a running-loop opponent on its run cycle before the alarm.
class StateMashinHumanWalk final : public engine::StateMachineBehaviour {
public:
    void OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& state, int layerIndex) override;
};

} // namespace game
