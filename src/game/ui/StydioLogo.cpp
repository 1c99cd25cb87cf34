/*
 * Runs the splash as a chain: Start plays the first fade, its end calls fadedIn, the routine holds
 * and plays the reverse fade, and its end calls fadedOut, which switches on the loader object and
 * hides this one. Both fades use the same tween and the same connection_, so one listener must be
 * gone before the next is added.
 */
#include "game/ui/StydioLogo.h"

#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "game/ui/TweenAlpha.h"

namespace game {

void StydioLogo::describe(engine::ComponentDescriptor& descriptor) {
    descriptor.field("loadObj", &StydioLogo::loadObj).field("_tween", &StydioLogo::_tween);
}

void StydioLogo::Start() {
    if (!_tween) {
        if (TweenAlpha* own = getComponent<TweenAlpha>()) {
            _tween = engine::Ref<TweenAlpha>(*own);
        }
    }
    TweenAlpha* tween = _tween.get();
    if (tween == nullptr) {
        fadedOut(); // nothing to show: hand over at once rather than keep the loader waiting
        return;
    }
    connection_ = tween->onFinished().connect([this] { fadedIn(); });
    tween->PlayForward();
}

void StydioLogo::fadedIn() {
    if (TweenAlpha* tween = _tween.get()) {
        // Left connected, this listener would run again when the fade-out ends and start a second
        // hold.
        tween->onFinished().disconnect(connection_);
    }
    startRoutine(holdThenFadeOut());
}

engine::Routine StydioLogo::holdThenFadeOut() {
    co_await engine::Wait{HoldSeconds};
    TweenAlpha* tween = _tween.get();
    if (tween == nullptr) {
        fadedOut();
        co_return;
    }
    // Set before PlayForward, which applies the start value at once.
    tween->setRange(1.0f, 0.0f);
    connection_ = tween->onFinished().connect([this] { fadedOut(); });
    tween->PlayForward();
}

void StydioLogo::fadedOut() {
    if (TweenAlpha* tween = _tween.get()) {
        tween->onFinished().disconnect(connection_);
    }
    if (engine::GameObject* next = loadObj.get()) {
        next->setActive(true);
    }
    gameObject().setActive(false);
}

} // namespace game

REGISTER_COMPONENT(game::StydioLogo);
