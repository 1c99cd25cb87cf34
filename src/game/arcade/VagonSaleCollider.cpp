/*
 * Decides on each trigger step whether the hero's stay in the zone sells a unit, opens the sell
 * window or does nothing. An open window is tested first, then the arcade-money-only case, then
 * the window offer, and the order keeps the wagon and the window from selling together.
 */
#include "game/arcade/VagonSaleCollider.h"

#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/physics/Collider.h"
#include "game/arcade/ArcadeGameController.h"
#include "game/arcade/ArcadeMainUi.h"
#include "game/arcade/HeroControllerArcade.h"
#include "game/arcade/VagonSale.h"

namespace game {

void VagonSaleCollider::Start() {
    if (engine::Transform* parent = transform().parent()) {
        _vagon = engine::Ref<VagonSale>(parent->gameObject().getComponent<VagonSale>());
    }
    _hero = HeroControllerArcade::instance;
    _gc = ArcadeGameController::Instance;
}

void VagonSaleCollider::OnTriggerStay(engine::Collider& other) {
    if (!other.compareTag("Hero")) {
        return;
    }
    // The singletons may not have existed when Start ran, so an empty Ref is looked up again.
    if (!_hero) {
        _hero = HeroControllerArcade::instance;
    }
    if (!_gc) {
        _gc = ArcadeGameController::Instance;
    }
    HeroControllerArcade* hero = _hero.get();
    const ArcadeGameController* gc = _gc.get();
    VagonSale* vagon = _vagon.get();
    if (hero == nullptr || gc == nullptr || vagon == nullptr || !hero->CanSpendResurs()) {
        return;
    }
    ArcadeMainUi* hud = ArcadeMainUi::Instanse.get();
    if (hud != nullptr && hud->SellWindowIsOpen()) {
        vagon->StopAnim();
        return;
    }
    if (gc->HaveOnlyArcadeMoneyResurs()) {
        vagon->SellArcadeMoney(*hero);
        return;
    }
    if (gc->CanShowSellWindows()) {
        vagon->StopAnim();
        // The flag is set only when there is a HUD to show the window, so a missing one is tried
        // again on the next step.
        if (!_sellWindowsIsOpen && hud != nullptr) {
            _sellWindowsIsOpen = true;
            hud->ShowSellBackPack();
        }
    }
}

void VagonSaleCollider::OnTriggerExit(engine::Collider& other) {
    if (!other.compareTag("Hero")) {
        return;
    }
    // Leaving ends the stay, so the next entry may open the window again.
    _sellWindowsIsOpen = false;
    if (VagonSale* vagon = _vagon.get()) {
        vagon->StopAnim();
    }
}

void VagonSaleCollider::describe(engine::ComponentDescriptor&) {}

REGISTER_COMPONENT(VagonSaleCollider);

} // namespace game
