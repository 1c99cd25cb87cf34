#pragma once

#include "engine/anim/StateMachineBehaviour.h"

namespace game {

// On the hero's cover state: while the hero rests in cover and the aim rig waits for a reload, the reload clip
// plays (its end event finishes the reload). Rifle levels reach the reload this way; gun levels also trigger it
// from the hero's return to cover.
class HeroCoverReload final : public engine::StateMachineBehaviour {
public:
    void OnStateUpdate(engine::Animator& animator, const engine::AnimatorStateInfo& state, int layerIndex) override;
};

} // namespace game
