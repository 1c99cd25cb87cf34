/*
 * Turns the hero's stay inside a trigger into purchases: each stay event makes one CheckAndBuy
 * call on the stand of the parent object.
 */
#include "game/arcade/TemporarySellerCollider.h"

#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/physics/Collider.h"
#include "game/arcade/HeroControllerArcade.h"
#include "game/arcade/TemporarySellerBuild.h"

namespace game {

void TemporarySellerCollider::Awake() {
    _hero = HeroControllerArcade::instance;
}

void TemporarySellerCollider::Start() {
    // Looked up once. Without a parent, or a stand on it, the trigger does nothing.
    if (engine::Transform* parent = transform().parent()) {
        _stand = engine::Ref<TemporarySellerBuild>(parent->gameObject().getComponent<TemporarySellerBuild>());
    }
}

void TemporarySellerCollider::OnTriggerStay(engine::Collider& other) {
    if (!other.compareTag("Hero")) {
        return;
    }
    // The hero may not have existed yet at Awake, so an empty reference is filled here.
    if (!_hero) {
        _hero = HeroControllerArcade::instance;
    }
    HeroControllerArcade* hero = _hero.get();
    TemporarySellerBuild* stand = _stand.get();
    if (hero != nullptr && stand != nullptr) {
        stand->CheckAndBuy(*hero);
    }
}

void TemporarySellerCollider::describe(engine::ComponentDescriptor&) {}

REGISTER_COMPONENT(TemporarySellerCollider);

} // namespace game
