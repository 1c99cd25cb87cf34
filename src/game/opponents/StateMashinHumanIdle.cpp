/*
 * Redirects the entered idle state to the pose set in relaxIdleType, for figures of type idle.
 */
#include "game/opponents/StateMashinHumanIdle.h"

#include "engine/anim/Animator.h"
#include "game/opponents/Human.h"

namespace game {

void StateMashinHumanIdle::OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo&, int) {
    const Human* human = animator.getComponent<Human>();
    // Once IsAttempt() is true the relax pose is no longer forced, so entering this state cannot
    // pull an alarmed figure back into it.
    if (human == nullptr || human->humanType != Human::HumanType::idle || human->IsAttempt()) {
        return;
    }
    switch (human->relaxIdleType) {
    case Human::HumanRelaxIdleTypeEnum::behindShelter:
        animator.play("behind_shelter");
        break;
    case Human::HumanRelaxIdleTypeEnum::aim:
        animator.play("aim");
        break;
    case Human::HumanRelaxIdleTypeEnum::standart:
        break;
    }
}

REGISTER_STATE_BEHAVIOUR(StateMashinHumanIdle);

} // namespace game
