/*
 * Moves stock from a station to the hero while the hero's collider stays in this trigger. Start
 * finds the station on the direct parent and the hero through its static instance, and each stay
 * callback checks both before asking the station to spend. Leaving the zone asks the game
 * controller for an interstitial.
 */
#include "game/arcade/ColliderBuildAutoResours.h"

#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/physics/Collider.h"
#include "game/arcade/ArcadeGameController.h"
#include "game/arcade/BuildAutoResours.h"
#include "game/arcade/HeroControllerArcade.h"

namespace game {

void ColliderBuildAutoResours::Start() {
    if (engine::Transform* parent = transform().parent()) {
        _build = engine::Ref<BuildAutoResours>(parent->gameObject().getComponent<BuildAutoResours>());
    }
    _hero = HeroControllerArcade::instance;
}

void ColliderBuildAutoResours::OnTriggerStay(engine::Collider& other) {
    if (!other.compareTag("Hero")) {
        return;
    }
    // The hero may not have been registered when Start ran, so an empty reference is looked up
    // again here.
    if (!_hero) {
        _hero = HeroControllerArcade::instance;
    }
    HeroControllerArcade* hero = _hero.get();
    BuildAutoResours* build = _build.get();
    if (hero == nullptr || build == nullptr) {
        return;
    }
    if (hero->CanSpendResurs() && !hero->BackPackIsFull(ResursTypeEnum::none) && build->CurrCapacity() > 0) {
        build->SpendResursToHero(*hero);
    }
}

void ColliderBuildAutoResours::OnTriggerExit(engine::Collider& other) {
    if (!other.compareTag("Hero")) {
        return;
    }
    if (ArcadeGameController* gc = ArcadeGameController::Instance.get()) {
        gc->TryShowAdsInterstitial();
    }
}

void ColliderBuildAutoResours::describe(engine::ComponentDescriptor&) {}

REGISTER_COMPONENT(ColliderBuildAutoResours);

} // namespace game
