/*
 * Moves finished units out of the station found on the parent object while a collider tagged
 * "Hero" stays inside the trigger. Start caches the station and the hero, and OnTriggerStay asks
 * both sides before each call to GetOutResursToHero.
 */
#include "game/arcade/OutProdaction.h"

#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/physics/Collider.h"
#include "game/arcade/HeroControllerArcade.h"
#include "game/arcade/ProdactionBuild.h"

namespace game {

void OutProdaction::Start() {
    if (engine::Transform* parent = transform().parent()) {
        _build = engine::Ref<ProdactionBuild>(parent->gameObject().getComponent<ProdactionBuild>());
    }
    _hero = HeroControllerArcade::instance;
}

void OutProdaction::OnTriggerStay(engine::Collider& other) {
    if (!other.compareTag("Hero")) {
        return;
    }
    // The hero instance may still be unset when Start runs, so an empty reference is looked up
    // again here.
    if (!_hero) {
        _hero = HeroControllerArcade::instance;
    }
    HeroControllerArcade* hero = _hero.get();
    ProdactionBuild* build = _build.get();
    if (hero != nullptr && build != nullptr && hero->CanSpendResurs() && !hero->BackPackIsFull(ResursTypeEnum::none) &&
        build->CanGetOutResurs()) {
        build->GetOutResursToHero(*hero);
    }
}

void OutProdaction::describe(engine::ComponentDescriptor&) {}

REGISTER_COMPONENT(OutProdaction);

} // namespace game
