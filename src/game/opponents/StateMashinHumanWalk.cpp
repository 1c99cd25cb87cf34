/*
 * Plays "run_loop" on entry for runLoop figures. Other types, and figures whose IsAttempt() is
 * already true, keep the entered state.
 */
#include "game/opponents/StateMashinHumanWalk.h"

#include "engine/anim/Animator.h"
#include "game/opponents/Human.h"

namespace game {

void StateMashinHumanWalk::OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo&, int) {
    const Human* human = animator.getComponent<Human>();
    if (human == nullptr || human->humanType != Human::HumanType::runLoop || human->IsAttempt()) {
        return;
    }
    animator.play("run_loop");
}

REGISTER_STATE_BEHAVIOUR(StateMashinHumanWalk);

} // namespace game
