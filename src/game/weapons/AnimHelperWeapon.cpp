/*
 * Turns two animation events into shots: Awake looks up the hierarchy for a PistolsWeapon, and the
 * two handlers call its Fire with 0 for the right and 1 for the left, doing nothing when none was
 * found.
 */
#include "game/weapons/AnimHelperWeapon.h"

#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "game/weapons/PistolsWeapon.h"

namespace game {

void AnimHelperWeapon::Awake() {
    pistolsWeapon = engine::Ref<PistolsWeapon>(gameObject().getComponentInParent<PistolsWeapon>());
}

void AnimHelperWeapon::ShootRight() {
    if (PistolsWeapon* weapon = pistolsWeapon.get()) {
        weapon->Fire(0);
    }
}

void AnimHelperWeapon::ShootLeft() {
    if (PistolsWeapon* weapon = pistolsWeapon.get()) {
        weapon->Fire(1);
    }
}

void AnimHelperWeapon::describe(engine::ComponentDescriptor& descriptor) {
    descriptor.method("ShootRight", &AnimHelperWeapon::ShootRight).method("ShootLeft", &AnimHelperWeapon::ShootLeft);
}

REGISTER_COMPONENT(AnimHelperWeapon);

} // namespace game
