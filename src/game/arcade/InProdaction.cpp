/*
 * Feeds the production station on the parent object while the hero stays in this trigger. Each
 * stay callback checks both sides, the hero's permission to spend and the station's room to load,
 * before the station takes from the hero.
 */
#include "game/arcade/InProdaction.h"

#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/physics/Collider.h"
#include "game/arcade/HeroControllerArcade.h"
#include "game/arcade/ProdactionBuild.h"

namespace game {

void InProdaction::Start() {
    if (engine::Transform* parent = transform().parent()) {
        _build = engine::Ref<ProdactionBuild>(parent->gameObject().getComponent<ProdactionBuild>());
    }
    _hero = HeroControllerArcade::instance;
}

void InProdaction::OnTriggerStay(engine::Collider& other) {
    if (!other.compareTag("Hero")) {
        return;
    }
    // The hero may not have registered when Start ran, so the lookup is repeated until it
    // succeeds.
    if (!_hero) {
        _hero = HeroControllerArcade::instance;
    }
    HeroControllerArcade* hero = _hero.get();
    ProdactionBuild* build = _build.get();
    if (hero != nullptr && build != nullptr && hero->CanSpendResurs() && build->CanLoadResours()) {
        build->GetResursToHeroForLoad(*hero);
    }
}

void InProdaction::describe(engine::ComponentDescriptor&) {}

REGISTER_COMPONENT(InProdaction);

} // namespace game
