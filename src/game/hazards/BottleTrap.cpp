/*
 * Bursts the bottle once through PropBurst, then removes the object.
 */
#include "game/hazards/BottleTrap.h"

#include "engine/ComponentRegistry.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "game/hazards/PropBurst.h"

namespace game {

void BottleTrap::startEffect() {
    // The bottle exists for 3 more seconds, so a second hit must not replay the burst.
    if (_start) {
        return;
    }
    _start = true;
    PropBurst::burst(gameObject());
    engine::destroy(gameObject(), kRemoveAfter);
}

void BottleTrap::describe(engine::ComponentDescriptor& descriptor) {
    descriptor.method("startEffect", &BottleTrap::startEffect);
}

REGISTER_COMPONENT(BottleTrap);

} // namespace game
