/*
 * Shows a hint object while the hero stands in the trigger and hides it after a delayed fade. The
 * hint's own active flag is the main state: the stay callback acts only when it is off, and
 * hideLater turns it off, which lets the next stay callback show it again.
 */
#include "game/arcade/HideObjectCollider.h"

#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/anim/Animator.h"
#include "engine/physics/Collider.h"

namespace game {

void HideObjectCollider::Start() {
    if (engine::GameObject* hint = _object.get()) {
        _anim = engine::Ref<engine::Animator>(hint->getComponent<engine::Animator>());
        hint->setActive(false);
    }
}

void HideObjectCollider::OnTriggerStay(engine::Collider& other) {
    engine::GameObject* hint = _object.get();
    // Stay callbacks repeat while the hero is inside; the active check keeps the fade-in from
    // restarting on each one.
    if (!other.compareTag("Hero") || hint == nullptr || hint->activeSelf()) {
        return;
    }
    // Reached only with the hint off. A hide still pending here would switch the newly shown hint
    // off.
    if (_corHide.valid()) {
        stopRoutine(_corHide);
        _corHide = {};
    }
    hint->setActive(true);
    if (engine::Animator* animator = _anim.get()) {
        animator->setEnabled(true);
        animator->play("Resourses_alpha");
    }
}

void HideObjectCollider::OnTriggerExit(engine::Collider& other) {
    if (!other.compareTag("Hero") || !_object) {
        return;
    }
    if (engine::Animator* animator = _anim.get()) {
        // hideLater leaves the animator disabled, so it is enabled before playing.
        animator->setEnabled(true);
        animator->play("Resourses_alpha_out");
    }
    if (_corHide.valid()) {
        stopRoutine(_corHide);
    }
    _corHide = startRoutine(hideLater());
}

engine::Routine HideObjectCollider::hideLater() {
    co_await engine::Wait{0.6f};
    if (engine::GameObject* hint = _object.get()) {
        hint->setActive(false);
    }
    if (engine::Animator* animator = _anim.get()) {
        animator->setEnabled(false);
    }
    _corHide = {};
}

void HideObjectCollider::describe(engine::ComponentDescriptor& d) {
    d.field("_object", &HideObjectCollider::_object);
}

REGISTER_COMPONENT(HideObjectCollider);

} // namespace game
