/*
 * Rolls a transform on a sine of the game time while a field-of-view pulse plays on the main
 * camera. Start has to store the resting rotation before a shake runs, since the sine is added to
 * it and the closing tween returns to it. Shake starts the pulse first, then writes the roll once
 * a frame until shakeTime has passed.
 */
#include "game/hero/ShakeGatling.h"

#include "engine/ComponentRegistry.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/anim/Tween.h"
#include "engine/render/Camera.h"

#include <cmath>

namespace game {

void ShakeGatling::Awake() {
    instance = engine::Ref<ShakeGatling>(this);
}

void ShakeGatling::Start() {
    if (const engine::Transform* target = transf.get()) {
        initialRotation = target->localEulerAngles();
    }
}

void ShakeGatling::FovChange() {
    engine::Camera* camera = mainCamera.get();
    if (camera == nullptr) {
        return;
    }
    // Zero means not taken yet. The base is read once, because a pulse overlapping another would
    // otherwise take a half-changed view as its base.
    if (startFov == 0.0f) {
        startFov = camera->fieldOfView();
    }
    engine::Sequence pulse = engine::Tweens::sequence();
    pulse.append(engine::Tweens::fieldOfView(*camera, startFov + fov, shakeTime * 0.5f).setEase(engine::Ease::Linear));
    pulse.append(engine::Tweens::fieldOfView(*camera, startFov, shakeTime * 0.5f).setEase(engine::Ease::Linear));
    pulse.setTarget(*this);
}

engine::Routine ShakeGatling::Shake(engine::Ref<ShakeGatling> shaker) {
    ShakeGatling* self = shaker.get();
    if (self == nullptr) {
        co_return;
    }
    self->FovChange();
    if (const engine::Transform* target = self->transf.get()) {
        self->initialPosition = target->localPosition();
    }
    const float t0 = engine::Time::time();
    while (true) {
        // Resolved again after each wait, since the component or its transform may be gone by the
        // next frame.
        self = shaker.get();
        engine::Transform* target = self != nullptr ? self->transf.get() : nullptr;
        if (target == nullptr) {
            co_return;
        }
        const float now = engine::Time::time();
        if (now >= t0 + self->shakeTime) {
            engine::Tweens::localRotate(*target, self->initialRotation, self->shakeTime).setTarget(*target);
            co_return;
        }
        const glm::vec3 rest = self->initialRotation;
        // Only the roll moves: with a rest of 0 and a magnitude of 0.1 it stays between -0.1 and
        // 0.1 degrees.
        target->setLocalEulerAngles(
            {rest.x, rest.y, rest.z + self->shakeMagnitude * std::sin(now * self->shakeFrequency)});
        co_await engine::NextFrame{};
    }
}

void ShakeGatling::describe(engine::ComponentDescriptor& descriptor) {
    descriptor.field("shakeMagnitude", &ShakeGatling::shakeMagnitude)
        .field("shakeFrequency", &ShakeGatling::shakeFrequency)
        .field("shakeTime", &ShakeGatling::shakeTime)
        .field("fov", &ShakeGatling::fov)
        .field("transf", &ShakeGatling::transf)
        .field("mainCamera", &ShakeGatling::mainCamera);
}

REGISTER_COMPONENT(ShakeGatling);

} // namespace game
