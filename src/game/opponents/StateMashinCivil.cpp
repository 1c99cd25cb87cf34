/*
 * Chooses the animation from the CivilBase on the animator's object; without that component the
 * entered state simply plays on.
 */
#include "game/opponents/StateMashinCivil.h"

#include "engine/anim/Animator.h"
#include "game/opponents/CivilBase.h"

namespace game {

void StateMashinCivil::OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo&, int) {
    const CivilBase* civil = animator.getComponent<CivilBase>();
    if (civil == nullptr) {
        return;
    }
    // Tests for the idle type alone, so any other relax type walks.
    if (civil->CivilRelaxType != CivilBase::CivilRelaxTypeEnum::civil_idle) {
        animator.play("Walk");
    } else {
        animator.play(CivilBase::poseState(civil->IdleType));
    }
}

REGISTER_STATE_BEHAVIOUR(StateMashinCivil);

} // namespace game
