/*
 * Passes the hero's stay in a trigger on to the blacksmith above it, which decides what is paid
 * and bought. Start finds that blacksmith on the direct parent, so this object must be its
 * immediate child; otherwise the trigger does nothing.
 */
#include "game/arcade/BlackSmitToolsColloder.h"

#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/physics/Collider.h"
#include "game/arcade/BlackSmit.h"
#include "game/arcade/HeroControllerArcade.h"

namespace game {

void BlackSmitToolsColloder::Awake() {
    _hero = HeroControllerArcade::instance;
}

void BlackSmitToolsColloder::Start() {
    if (engine::Transform* parent = transform().parent()) {
        _stand = engine::Ref<BlackSmit>(parent->gameObject().getComponent<BlackSmit>());
    }
}

void BlackSmitToolsColloder::OnTriggerStay(engine::Collider& other) {
    if (!other.compareTag("Hero")) {
        return;
    }
    // The hero may not have existed yet when Awake ran, or may have been replaced since, so an
    // empty reference is fetched again.
    if (!_hero) {
        _hero = HeroControllerArcade::instance;
    }
    HeroControllerArcade* hero = _hero.get();
    BlackSmit* stand = _stand.get();
    if (hero != nullptr && stand != nullptr) {
        stand->CheckAndBuy(*hero);
    }
}

void BlackSmitToolsColloder::describe(engine::ComponentDescriptor&) {}

REGISTER_COMPONENT(BlackSmitToolsColloder);

} // namespace game
