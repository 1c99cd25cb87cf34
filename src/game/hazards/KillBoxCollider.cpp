/*
 * Passes enter and stay contacts to one handler, which ignores them until activation. Handling
 * stay events means that figures already inside when the box is armed are hit too.
 */
#include "game/hazards/KillBoxCollider.h"

#include "engine/ComponentRegistry.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/physics/Collider.h"
#include "game/opponents/Human.h"

namespace game {

void KillBoxCollider::activation() {
    _start = true;
}

void KillBoxCollider::OnTriggerEnter(engine::Collider& other) {
    contact(other);
}

void KillBoxCollider::OnTriggerStay(engine::Collider& other) {
    contact(other);
}

void KillBoxCollider::contact(engine::Collider& other) {
    if (!_start) {
        return;
    }
    // Any collider starts the removal timer, not just a figure. The flag keeps later contacts from
    // scheduling it again.
    if (!_destroyScheduled) {
        _destroyScheduled = true;
        engine::destroy(gameObject(), destroyTime);
    }
    if (other.gameObject().tag() != "human") {
        return;
    }
    Human* figure = other.gameObject().getComponentInParent<Human>();
    // Corpses lie in the box for the rest of its life; they are past harm.
    if (figure == nullptr || figure->IsDead()) {
        return;
    }
    if (figure->humanBanditType == Human::HumanBanditType::boss) {
        // Stay events repeat, so a boss is hit at most once per 0.2 seconds: after a hit at 1.0, a
        // contact at 1.1 is skipped and one at 1.25 counts. The far negative start value lets the
        // first hit through.
        const float now = engine::Time::time();
        if (now - _lastBossHit < kBossHitGuard) {
            return;
        }
        _lastBossHit = now;
    }
    figure->addDamageExplosuv(false);
}

void KillBoxCollider::describe(engine::ComponentDescriptor& descriptor) {
    descriptor.field("destroyTime", &KillBoxCollider::destroyTime).method("activation", &KillBoxCollider::activation);
}

REGISTER_COMPONENT(KillBoxCollider);

} // namespace game
