/*
 * Jitters the transform around a saved pose with a strength that drops each frame. Shake() saves
 * the pose and arms the run; Update works from that saved pose rather than the last one, so
 * offsets do not add up, and restores it once the strength is used up. OnEnable must have run
 * first, since Update does nothing without its transform.
 */
#include "game/hero/CameraShake.h"

#include "engine/ComponentRegistry.h"
#include "engine/Random.h"
#include "engine/Transform.h"

namespace game {

namespace {

// Draws from the enclosing cube until a point falls inside the sphere, which keeps the spread
// even; about half the draws succeed.
glm::vec3 insideUnitSphere() {
    while (true) {
        const glm::vec3 p(engine::Random::range(-1.0f, 1.0f), engine::Random::range(-1.0f, 1.0f),
                          engine::Random::range(-1.0f, 1.0f));
        if (glm::dot(p, p) <= 1.0f) {
            return p;
        }
    }
}

} // namespace

void CameraShake::OnEnable() {
    transformAtOrigin = engine::Ref<engine::Transform>(transform());
}

void CameraShake::Shake() {
    // While a run is on, the transform holds a jittered pose, which must not be saved as the
    // resting one.
    if (!shaking) {
        originPosition = transform().localPosition();
        originRotation = transform().localRotation();
    }
    shakeDecay = shakeDecayStart;
    shakeIntensity = shakeIntensityStart;
    shaking = true;
    vibrate();
}

void CameraShake::vibrate() {}

void CameraShake::Update() {
    engine::Transform* target = transformAtOrigin.get();
    if (!shaking || target == nullptr) {
        return;
    }
    if (shakeIntensity > 0.0f) {
        target->setLocalPosition(originPosition + insideUnitSphere() * shakeIntensity);
        const auto jitter = [this] { return engine::Random::range(-shakeIntensity, shakeIntensity) * 0.2f; };
        glm::quat rotation(originRotation.w + jitter(), originRotation.x + jitter(), originRotation.y + jitter(),
                           originRotation.z + jitter());
        // Each component moved on its own leaves the quaternion off unit length, which would scale what it turns.
        const float length = glm::length(rotation);
        target->setLocalRotation(length > 0.0f ? rotation / length : originRotation);
        // With the defaults, 0.03 / 0.002 gives about 15 jittered frames; a decay of zero would
        // never end.
        shakeIntensity -= shakeDecay;
    } else {
        shaking = false;
        target->setLocalPosition(originPosition);
        target->setLocalRotation(originRotation);
    }
}

void CameraShake::describe(engine::ComponentDescriptor& d) {
    d.field("shakeDecayStart", &CameraShake::shakeDecayStart)
        .field("shakeIntensityStart", &CameraShake::shakeIntensityStart)
        .method("Shake", &CameraShake::Shake)
        .method("vibrate", &CameraShake::vibrate);
}

REGISTER_COMPONENT(CameraShake);

} // namespace game
