/*
 * Runs the sell window and the shop panel of the arcade HUD. findShopControls fills the references
 * that the other methods read; each is checked at use, so a missing control skips only its own
 * step. Opening and closing the shop share one TweenAlpha on the panel and the _shopCloseHandler
 * connection, which tells whether a close is still fading. Both opening paths give up while
 * locked() holds.
 */
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "game/arcade/ArcadeGameController.h"
#include "game/arcade/ArcadeMainUi.h"
#include "game/arcade/ArcadeUIShopFace.h"
#include "game/arcade/HeroControllerArcade.h"
#include "game/arcade/SellResursWindowsUi.h"
#include "game/arcade/SoundControllerArcade.h"
#include "game/ui/TweenAlpha.h"

namespace game {
namespace {

void playWindowSound() {
    if (SoundControllerArcade* sound = SoundControllerArcade::Sound.get()) {
        sound->playSound("sound/Arcade_sounds/UI_window", 1.0f, 0.0f, nullptr);
    }
}

// Null both for a dead reference and for an object without the component, so callers need a single
// check.
SellResursWindowsUi* sellWindowOf(const engine::Ref<engine::GameObject>& window) {
    engine::GameObject* live = window.get();
    return live != nullptr ? live->getComponent<SellResursWindowsUi>() : nullptr;
}

} // namespace

// The mark is sought beneath the button, so without a button both references stay as they were.
void ArcadeMainUi::findShopControls() {
    if (engine::Transform* button = transform().find("Button_shop")) {
        _shopBtn = engine::Ref<engine::GameObject>(button->gameObject());
        if (engine::Transform* mark = button->find("Attention_shop")) {
            _attempShot = engine::Ref<engine::GameObject>(mark->gameObject());
        }
    }
    if (const engine::GameObject* shop = _shop.get()) {
        if (engine::Transform* close = shop->transform().find("Shop/Button_close")) {
            _closeBtn = engine::Ref<engine::Button>(close->gameObject().getComponent<engine::Button>());
        }
    }
}

bool ArcadeMainUi::SellWindowIsOpen() const {
    const SellResursWindowsUi* window = sellWindowOf(_sellResursWindows);
    return window != nullptr && window->IsOpen();
}

void ArcadeMainUi::ShowSellBackPack() {
    if (locked()) {
        return;
    }
    HideHelperArcade();
    playWindowSound();
    SellResursWindowsUi* window = sellWindowOf(_sellResursWindows);
    const ArcadeGameController* controller = ArcadeGameController::Instance.get();
    if (window == nullptr || window->IsOpen() || controller == nullptr || controller->ResursIsEmpty()) {
        return;
    }
    // The hero is stopped only here, once nothing can refuse the opening any more.
    if (HeroControllerArcade* hero = HeroControllerArcade::instance.get()) {
        hero->StopHero();
    }
    window->Open();
}

void ArcadeMainUi::CheckAtemptShop() {
    if (engine::GameObject* mark = _attempShot.get()) {
        mark->setActive(ArcadeUIShopFace::CanBay());
    }
}

void ArcadeMainUi::openShop() {
    engine::GameObject* shop = _shop.get();
    if (locked() || shop == nullptr) {
        return;
    }
    HideHelperArcade();
    playWindowSound();
    auto* fade = shop->getComponent<TweenAlpha>();
    // An opening during the fade of a close: that close must not switch the shop off when its fade ends.
    if (fade != nullptr && _shopCloseHandler.connected()) {
        fade->onFinished().disconnect(_shopCloseHandler);
        _shopCloseHandler = {};
    }
    // The button stays hidden while the shop is open; closeShop brings it back as its fade starts,
    // which is how an opening can fall inside a close.
    if (engine::GameObject* button = _shopBtn.get()) {
        button->setActive(false);
    }
    // Undoes the lock that closeShop puts on this button.
    if (engine::Button* close = _closeBtn.get()) {
        close->setInteractable(true);
    }
    // Alpha drops to zero before the panel is activated, otherwise it could show at its old alpha
    // until the tween takes over.
    if (auto* group = shop->getComponent<engine::CanvasGroup>()) {
        group->setAlpha(0.0f);
    }
    shop->setActive(true);
    if (fade != nullptr) {
        fade->setRange(0.0f, 1.0f);
        fade->PlayForward();
    }
}

void ArcadeMainUi::closeShop() {
    engine::GameObject* shop = _shop.get();
    // During a closing fade the panel is still active, so a second call gets past this check and
    // starts the close again.
    if (shop == nullptr || !shop->activeSelf()) {
        return;
    }
    playWindowSound();
    if (engine::GameObject* button = _shopBtn.get()) {
        button->setActive(true);
    }
    if (engine::Button* close = _closeBtn.get()) {
        close->setInteractable(false);
    }
    CheckAtemptShop();
    auto* fade = shop->getComponent<TweenAlpha>();
    // With no tween there is no end of a fade to wait for, so the panel goes off at once.
    if (fade == nullptr) {
        shop->setActive(false);
        return;
    }
    // Drops the handler of a close still under way, so that one handler at most is attached.
    if (_shopCloseHandler.connected()) {
        fade->onFinished().disconnect(_shopCloseHandler);
    }
    // The handler keeps Refs instead of raw pointers because the HUD or the panel may be gone when
    // the fade ends.
    const engine::Ref<ArcadeMainUi> self(this);
    const engine::Ref<TweenAlpha> tween(fade);
    _shopCloseHandler = fade->onFinished().connect([self, tween] {
        ArcadeMainUi* hud = self.get();
        TweenAlpha* live = tween.get();
        if (hud == nullptr || live == nullptr) {
            return;
        }
        // The handler works once: opening uses the same onFinished, so a handler left attached
        // would switch the shop off at the end of the next fade-in.
        live->onFinished().disconnect(hud->_shopCloseHandler);
        hud->_shopCloseHandler = {};
        live->gameObject().setActive(false);
    });
    // Closing also plays forward; the swapped range is what takes alpha from 1 down to 0.
    fade->setRange(1.0f, 0.0f);
    fade->PlayForward();
}

} // namespace game
