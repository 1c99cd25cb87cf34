/*
 * While the state updates, raises "ToReload" as long as the rig reports a reload. The getTrigger
 * check avoids raising it twice, and without a rig nothing happens.
 */
#include "game/hero/HeroCoverReload.h"

#include "engine/anim/Animator.h"
#include "game/hero/CameraControll.h"
#include "game/level/EntitiesLocator.h"

namespace game {

void HeroCoverReload::OnStateUpdate(engine::Animator& animator, const engine::AnimatorStateInfo&, int) {
    const CameraControll* rig = EntitiesLocator::Instance().cameraControll.get();
    if (rig != nullptr && rig->IsReloadAmo() && !animator.getTrigger("ToReload")) {
        animator.setTrigger("ToReload");
    }
}

REGISTER_STATE_BEHAVIOUR(HeroCoverReload);

} // namespace game
