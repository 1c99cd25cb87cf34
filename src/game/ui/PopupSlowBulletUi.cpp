/*
 * Runs a popup whose two buttons each lead to a call on the shared GameController. Awake caches
 * the controller and the animator, and Start binds the buttons to the click handlers. Either
 * handler passes through removeListeners, which latches answered_ so that a later click does
 * nothing. "Later" reaches the controller by way of AnimationOutEnd, while "try now" calls it at
 * once.
 */
#include "game/ui/PopupSlowBulletUi.h"

#include "engine/ComponentRegistry.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/anim/Animator.h"
#include "engine/ui/Button.h"
#include "game/level/GameController.h"

namespace game {

void PopupSlowBulletUi::Awake() {
    _gc = GameController::gameController;
    _anim = engine::Ref<engine::Animator>(getComponent<engine::Animator>());
}

void PopupSlowBulletUi::Start() {
    if (engine::Button* later = _laterBtn.get()) {
        later->onClick().removeAllListeners();
        later->onClick().addListener([this] { LaterClick(); });
    }
    if (engine::Button* now = _tryNow.get()) {
        now->onClick().removeAllListeners();
        now->onClick().addListener([this] { TryNowClick(); });
    }
}

void PopupSlowBulletUi::removeListeners() {
    answered_ = true;
    for (const engine::Ref<engine::Button>& button : {_laterBtn, _tryNow}) {
        if (engine::Button* live = button.get()) {
            live->onClick().removeAllListeners();
        }
    }
}

void PopupSlowBulletUi::LaterClick() {
    if (answered_) {
        return;
    }
    removeListeners();
    // With an animator, the popup stays alive until the clip's end calls AnimationOutEnd. Without
    // one, nothing would make that call, so it is made directly.
    if (engine::Animator* animator = _anim.get()) {
        animator->play("Popup_out", 0, 0.0f);
    } else {
        AnimationOutEnd();
    }
}

void PopupSlowBulletUi::TryNowClick() {
    if (answered_) {
        return;
    }
    removeListeners();
    if (GameController* controller = _gc.get()) {
        controller->PopupSlowBullerTryNow();
    }
}

void PopupSlowBulletUi::AnimationOutEnd() {
    // The controller is told before the object is destroyed. A missing controller skips the call,
    // but the popup still goes away.
    if (GameController* controller = _gc.get()) {
        controller->PopupSlowBullerLater();
    }
    engine::destroy(gameObject());
}

void PopupSlowBulletUi::describe(engine::ComponentDescriptor& descriptor) {
    descriptor.field("_laterBtn", &PopupSlowBulletUi::_laterBtn)
        .field("_tryNow", &PopupSlowBulletUi::_tryNow)
        .method("LaterClick", &PopupSlowBulletUi::LaterClick)
        .method("TryNowClick", &PopupSlowBulletUi::TryNowClick)
        .method("AnimationOutEnd", &PopupSlowBulletUi::AnimationOutEnd);
}

REGISTER_COMPONENT(PopupSlowBulletUi);

} // namespace game
