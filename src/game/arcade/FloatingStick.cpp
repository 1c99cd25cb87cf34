/*
 * Filters touches before they reach the engine's floating joystick. A press over other UI or
 * during the click lock is refused, and dragging_ then holds back its drags too. The release is
 * passed on either way.
 */
#include "game/arcade/FloatingStick.h"

#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "game/arcade/ArcadeGameController.h"

namespace game {

void FloatingStick::Start() {
    engine::FloatingJoystick::Start();
    _gc = ArcadeGameController::Instance;
    setBackgroundShown(false);
    joystikController = engine::Ref<FloatingStick>(this);
}

// The object hit at the press decides, with the current hit as the fallback. No hit at all, the
// stick itself or one of its children counts as free.
bool FloatingStick::pointerIsOverOtherUi(const engine::PointerEventData& eventData) const {
    const engine::GameObject* hit = eventData.pointerPressRaycast.gameObject.get();
    if (hit == nullptr) {
        hit = eventData.pointerCurrentRaycast.gameObject.get();
    }
    return hit != nullptr && hit != &gameObject() && !hit->transform().isChildOf(transform());
}

void FloatingStick::OnPointerDown(engine::PointerEventData& eventData) {
    // Stored before the checks, so CheckJorstikIsHide also releases a press that was refused.
    _lastEvent = eventData;
    const ArcadeGameController* controller = _gc.get();
    if (pointerIsOverOtherUi(eventData) || (controller != nullptr && controller->StopAllClickToUi())) {
        dragging_ = false;
        return;
    }
    dragging_ = true;
    engine::FloatingJoystick::OnPointerDown(eventData);
}

void FloatingStick::OnDrag(engine::PointerEventData& eventData) {
    if (dragging_) {
        engine::FloatingJoystick::OnDrag(eventData);
    }
}

void FloatingStick::OnPointerUp(engine::PointerEventData& eventData) {
    _lastEvent.reset();
    dragging_ = false;
    engine::FloatingJoystick::OnPointerUp(eventData);
}

void FloatingStick::CheckJorstikIsHide() {
    if (_lastEvent) {
        // OnPointerUp resets _lastEvent, so it must be given a copy and not a reference into the
        // optional.
        engine::PointerEventData held = *_lastEvent;
        OnPointerUp(held);
    }
}

void FloatingStick::describe(engine::ComponentDescriptor& descriptor) {
    engine::FloatingJoystick::describe(descriptor);
}

REGISTER_COMPONENT(FloatingStick);

} // namespace game
