#pragma once

#include "engine/anim/StateMachineBehaviour.h"

namespace game {

// On the hero's reload state: the clip plays at the animator's "reloadSpeed" (the hero's reload stat), so reload
// upgrades shorten the reload; the animator's speed is back to 1 when the state is left.
class HeroReloadSpeed final : public engine::StateMachineBehaviour {
public:
    void OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& state, int layerIndex) override;
    void OnStateExit(engine::Animator& animator, const engine::AnimatorStateInfo& state, int layerIndex) override;
};

} // namespace game
