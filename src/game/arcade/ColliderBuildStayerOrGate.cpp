/*
 * Turns the hero's stay in this trigger into payment calls on a stairs or gate building, once both
 * references are found and the hero may spend.
 */
#include "game/arcade/ColliderBuildStayerOrGate.h"

#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/physics/Collider.h"
#include "game/arcade/HeroControllerArcade.h"
#include "game/arcade/StayersOrGateBuilding.h"

namespace game {

void ColliderBuildStayerOrGate::Awake() {
    _hero = HeroControllerArcade::instance;
    // A building already set, for instance through the described field, is kept; the parent lookup
    // only fills an empty reference.
    if (!_stayerOrGate) {
        _stayerOrGate = engine::Ref<StayersOrGateBuilding>(gameObject().getComponentInParent<StayersOrGateBuilding>());
    }
}

void ColliderBuildStayerOrGate::OnTriggerStay(engine::Collider& other) {
    if (!other.compareTag("Hero")) {
        return;
    }
    if (!_hero) {
        _hero = HeroControllerArcade::instance;
    }
    HeroControllerArcade* hero = _hero.get();
    StayersOrGateBuilding* building = _stayerOrGate.get();
    if (hero != nullptr && building != nullptr && hero->CanSpendResurs()) {
        building->GetResursToBuild(*hero);
    }
}

void ColliderBuildStayerOrGate::describe(engine::ComponentDescriptor& d) {
    d.field("_stayerOrGate", &ColliderBuildStayerOrGate::_stayerOrGate);
}

REGISTER_COMPONENT(ColliderBuildStayerOrGate);

} // namespace game
