/*
 * Links the hero's presence in this trigger to the contract button on the HUD; other colliders are
 * ignored, and without a HUD both callbacks do nothing.
 */
#include "game/arcade/ColliderToContract.h"

#include "engine/ComponentRegistry.h"
#include "engine/physics/Collider.h"
#include "game/arcade/ArcadeMainUi.h"

namespace game {

void ColliderToContract::OnTriggerEnter(engine::Collider& other) {
    if (other.compareTag("Hero")) {
        if (ArcadeMainUi* hud = ArcadeMainUi::Instanse.get()) {
            hud->ShowBtnContract();
        }
    }
}

void ColliderToContract::OnTriggerExit(engine::Collider& other) {
    if (other.compareTag("Hero")) {
        if (ArcadeMainUi* hud = ArcadeMainUi::Instanse.get()) {
            hud->HideBtnContract();
        }
    }
}

REGISTER_COMPONENT(ColliderToContract);

} // namespace game
