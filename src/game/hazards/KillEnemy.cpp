/*
 * Damages figures through trigger entries until the object has dropped below a set height, then
 * switches itself off for good. FixedUpdate watches the height and sets _start, which
 * OnTriggerEnter reads as finished.
 */
#include "game/hazards/KillEnemy.h"

#include "engine/ComponentRegistry.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/opponents/Human.h"

namespace game {

void KillEnemy::Start() {
    _rb = engine::Ref<engine::Rigidbody>(getComponent<engine::Rigidbody>());
}

void KillEnemy::FixedUpdate() {
    // With the default of 1.5, the object still kills at exactly 1.5 and stops at 1.4.
    if (_start || transform().position().y >= _offColliderDistance) {
        return;
    }
    _start = true;
    if (engine::Collider* trigger = colliderTrigger.get()) {
        engine::destroy(*trigger);
    }
}

void KillEnemy::OnTriggerEnter(engine::Collider& other) {
    if (_start || other.gameObject().tag() != "human") {
        return;
    }
    Human* figure = other.gameObject().getComponentInParent<Human>();
    if (figure == nullptr) {
        return;
    }
    figure->addDamageExplosuv(false);
    // A kinematic object doesn't fall by itself, so the first figure hit releases it to physics.
    if (engine::Rigidbody* body = _rb.get(); body != nullptr && body->isKinematic()) {
        body->setIsKinematic(false);
    }
}

void KillEnemy::describe(engine::ComponentDescriptor& descriptor) {
    descriptor.field("colliderTrigger", &KillEnemy::colliderTrigger)
        .field("_offColliderDistance", &KillEnemy::_offColliderDistance);
}

REGISTER_COMPONENT(KillEnemy);

} // namespace game
