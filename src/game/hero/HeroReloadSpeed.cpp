#include "game/hero/HeroReloadSpeed.h"

#include "engine/anim/Animator.h"

#include <cmath>

namespace game {

void HeroReloadSpeed::OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo&, int) {
    const float speed = animator.hasParameter("reloadSpeed") ? animator.getFloat("reloadSpeed") : 1.0f;
    // A zero or broken stat would freeze the clip, and the rig would wait for its end event for ever.
    animator.speed = std::isfinite(speed) && speed > 0.05f ? speed : 1.0f;
}

void HeroReloadSpeed::OnStateExit(engine::Animator& animator, const engine::AnimatorStateInfo&, int) {
    animator.speed = 1.0f;
}

REGISTER_STATE_BEHAVIOUR(HeroReloadSpeed);

} // namespace game
