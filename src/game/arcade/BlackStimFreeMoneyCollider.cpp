/*
 * Shows the HUD's ad button while the hero stands at a building with a free bonus ready, and keeps
 * it placed at this spot. Enter and stay share one check, Update moves the button, and exit takes
 * it down, with _showing tying them together.
 */
#include "game/arcade/BlackStimFreeMoneyCollider.h"

#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/physics/Collider.h"
#include "game/arcade/ArcadeMainUi.h"
#include "game/arcade/IFreeResursBtn.h"

namespace game {

void BlackStimFreeMoneyCollider::Start() {
    _mainUi = ArcadeMainUi::Instanse;
    if (const engine::Transform* parent = transform().parent()) {
        for (const auto& component : parent->gameObject().components()) {
            if (dynamic_cast<IFreeResursBtn*>(component.get()) != nullptr) {
                // The interface is not itself a component, so the owner is kept as a component
                // reference and cast back when used. The first match on the parent wins.
                _blackSmit = engine::Ref<engine::Component>(component.get());
                break;
            }
        }
    }
}

void BlackStimFreeMoneyCollider::tryShow(const engine::Collider& other) {
    auto* offer = dynamic_cast<IFreeResursBtn*>(_blackSmit.get());
    ArcadeMainUi* hud = _mainUi.get();
    // _showing is cleared only when the hero leaves, so the button is put up once per visit.
    if (_showing || !other.compareTag("Hero") || offer == nullptr || hud == nullptr || !offer->CanShowAds()) {
        return;
    }
    hud->SetPositionUpdateUi(transform());
    hud->ShowAdsBtnUniversal(*offer);
    _showing = true;
}

void BlackStimFreeMoneyCollider::OnTriggerEnter(engine::Collider& other) {
    tryShow(other);
}

void BlackStimFreeMoneyCollider::OnTriggerStay(engine::Collider& other) {
    // Lets a chest that finishes cooling while the hero waits beside it still bring up the button.
    tryShow(other);
}

void BlackStimFreeMoneyCollider::Update() {
    if (ArcadeMainUi* hud = _mainUi.get(); _showing && hud != nullptr) {
        hud->SetPositionUpdateUi(transform());
    }
}

void BlackStimFreeMoneyCollider::OnTriggerExit(engine::Collider& other) {
    if (!other.compareTag("Hero") || !_showing) {
        return;
    }
    _showing = false;
    if (ArcadeMainUi* hud = _mainUi.get()) {
        hud->HideAdsBtnUniversal();
    }
}

REGISTER_COMPONENT(BlackStimFreeMoneyCollider);

} // namespace game
