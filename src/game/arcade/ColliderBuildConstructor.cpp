/*
 * Turns the hero's stay in this trigger into payment calls on a construction site: Awake caches
 * the hero, Start finds the site through a parent lookup, and the stay callback does nothing
 * unless both are there and the hero may spend.
 */
#include "game/arcade/ColliderBuildConstructor.h"

#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/physics/Collider.h"
#include "game/arcade/BuildingConstruction.h"
#include "game/arcade/HeroControllerArcade.h"

namespace game {

void ColliderBuildConstructor::Awake() {
    _hero = HeroControllerArcade::instance;
}

void ColliderBuildConstructor::Start() {
    _constrictor = engine::Ref<BuildingConstruction>(gameObject().getComponentInParent<BuildingConstruction>());
}

void ColliderBuildConstructor::OnTriggerStay(engine::Collider& other) {
    if (!other.compareTag("Hero")) {
        return;
    }
    if (!_hero) {
        _hero = HeroControllerArcade::instance;
    }
    HeroControllerArcade* hero = _hero.get();
    BuildingConstruction* site = _constrictor.get();
    if (hero != nullptr && site != nullptr && hero->CanSpendResurs()) {
        site->GetResursToBuild(*hero);
    }
}

REGISTER_COMPONENT(ColliderBuildConstructor);

} // namespace game
