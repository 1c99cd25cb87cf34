#include "game/arcade/ColliderToUpgrade.h"

#include "engine/ComponentRegistry.h"
#include "engine/physics/Collider.h"
#include "game/arcade/ArcadeMainUi.h"
#include "game/arcade/HeroControllerArcade.h"

namespace game {

void ColliderToUpgrade::Awake() {
    _hero = HeroControllerArcade::instance;
}

void ColliderToUpgrade::OnTriggerStay(engine::Collider& other) {
    if (_showing || !other.compareTag("Hero")) {
        return;
    }
    if (!_hero) {
        _hero = HeroControllerArcade::instance;
    }
    const HeroControllerArcade* hero = _hero.get();
    if (hero == nullptr || !hero->CanSpendResurs()) {
        return;
    }
    // A window the UI-click lock refused (the camera is showing a quest's target) opens once the lock is gone,
    // without the hero having to walk out and back in.
    ArcadeMainUi* hud = ArcadeMainUi::Instanse.get();
    _showing = hud != nullptr && hud->ShowBtnUpgradeHero();
}

void ColliderToUpgrade::OnTriggerExit(engine::Collider& other) {
    if (!other.compareTag("Hero")) {
        return;
    }
    if (ArcadeMainUi* hud = ArcadeMainUi::Instanse.get()) {
        hud->HideUpgradeHeroUi();
    }
    _showing = false;
}

REGISTER_COMPONENT(ColliderToUpgrade);

} // namespace game
