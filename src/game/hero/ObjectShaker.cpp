/*
 * Shakes an object by swinging its local axes between targets that shrink until the shake time is
 * over, then easing them back to rest. Shake looks up a template and hands its numbers to
 * ShakeShoot, which loads one channel per axis for position and one for rotation; Update then
 * advances them frame by frame. Each channel keeps its own clock and strength, so a new shake can
 * take over one axis while the others run on. Awake has to store the rest position before a shake
 * ends.
 */
#include "game/hero/ObjectShaker.h"

#include "engine/ComponentRegistry.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/Transform.h"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>

namespace game {
namespace {

float clamp01(float value) noexcept {
    return std::clamp(value, 0.0f, 1.0f);
}

float nextSwing(float previous, float amplitude, float factor) noexcept {
    const float left = amplitude * (1.0f - clamp01(factor));
    return previous > 0.0f ? -left : left;
}

float firstTarget(float amplitude) {
    return engine::Random::range(-std::abs(amplitude), std::abs(amplitude));
}

} // namespace

void ObjectShaker::Awake() {
    startPos = transform().localPosition();
}

void ObjectShaker::Shake(ShakeType shakeType) {
    if (shakeType == ShakeType::empty) {
        return;
    }
    const CamShake* service = CamShake::Instance.get();
    const ShakeTemplates* shake = service != nullptr ? service->findTemplate(shakeType) : nullptr;
    if (shake == nullptr) {
        return;
    }
    ShakeShoot(shake->power, shake->speed, shake->time, shake->powerRot, shake->speedRot, shake->timeRot, false);
}

void ObjectShaker::ShakeShoot(const glm::vec3& shakePower, const glm::vec3& shakeSpeed, const glm::vec3& shakeTime,
                              const glm::vec3& rotatePower, const glm::vec3& rotateSpeed, const glm::vec3& rotateTime,
                              bool /*useGlobalCoef*/) {
    const float now = engine::Time::time();
    for (int axis = 0; axis < 3; ++axis) {
        CamShake::PositionChannel& channel = position_[static_cast<std::size_t>(axis)];
        const float p = shakePower[axis];
        // A running shake gives way only to one stronger than what is left of it: power 2 at
        // factor 0.5 has 1 left, so 1.5 takes over and 0.8 is dropped. The negated comparison also
        // turns away NaN.
        if (p == 0.0f || !(p > channel.power * (1.0f - clamp01(channel.factor)))) {
            continue;
        }
        channel.power = p;
        channel.move = firstTarget(p);
        channel.isShaking = true;
        channel.time = shakeTime[axis];
        channel.timeStart = now;
        channel.factor = 0.0f;
        channel.speed = shakeSpeed[axis];
    }
    for (int axis = 0; axis < 3; ++axis) {
        CamShake::RotationChannel& channel = rotation_[static_cast<std::size_t>(axis)];
        const float p = rotatePower[axis];
        if (p == 0.0f || !(p > channel.rotate * (1.0f - clamp01(channel.factorRotate)))) {
            continue;
        }
        channel.powerRotate = p;
        channel.rotate = firstTarget(p);
        channel.isRotating = true;
        channel.timeRotate = rotateTime[axis];
        channel.timeRotateStart = now;
        channel.factorRotate = 0.0f;
        channel.speedRotate = rotateSpeed[axis];
    }
}

// Stays true past the shake time, until the channels have eased back to rest.
bool ObjectShaker::Shaking() const noexcept {
    return std::any_of(position_.begin(), position_.end(), [](const auto& c) { return c.isShaking; }) ||
           std::any_of(rotation_.begin(), rotation_.end(), [](const auto& c) { return c.isRotating; });
}

void ObjectShaker::Update() {
    const float now = engine::Time::time();
    const float dt = engine::Time::scaledDelta();
    for (int axis = 0; axis < 3; ++axis) {
        updatePosition(axis, now, dt);
    }
    for (int axis = 0; axis < 3; ++axis) {
        updateRotation(axis, now, dt);
    }
}

void ObjectShaker::updatePosition(int axis, float now, float dt) {
    CamShake::PositionChannel& channel = position_[static_cast<std::size_t>(axis)];
    engine::Transform& target = transform();
    // Read afresh for each axis, so the write below keeps what the axes before it have just set.
    glm::vec3 local = target.localPosition();
    if (channel.isShaking && now < channel.timeStart + channel.time) {
        // A frame that finds the swing finished picks the next target and its starting point
        // without moving the object; the movement goes on in the next frame.
        if (channel.moveTime >= 1.0f) {
            channel.move = nextSwing(channel.move, channel.power, channel.factor);
            channel.moveTime = 0.0f;
            channel.moveStartPos = local[axis];
        } else {
            local[axis] = channel.moveStartPos + clamp01(channel.moveTime) * (channel.move - channel.moveStartPos);
            target.setLocalPosition(local);
            channel.moveTime += dt * channel.speed;
        }
        // Grows from 0 to about 1 over the shake time and so drives the decay. A time of zero
        // fails the test above and never gets to this division.
        channel.factor += dt / channel.time;
        return;
    }
    if (!channel.isShaking) {
        return; // at rest: the object stays where its owner puts it
    }
    // Closes a share of the gap each frame: dt 0.02 and speed 5 take 0.4 of what remains. The
    // clamp keeps a long frame from overshooting.
    local[axis] += (startPos[axis] - local[axis]) * clamp01(dt * channel.speed * 4.0f);
    target.setLocalPosition(local);
    if (std::abs(local[axis] - startPos[axis]) < 1e-5f) {
        channel.isShaking = false;
    }
}

void ObjectShaker::updateRotation(int axis, float now, float dt) {
    CamShake::RotationChannel& channel = rotation_[static_cast<std::size_t>(axis)];
    engine::Transform& target = transform();
    if (channel.isRotating && now < channel.timeRotateStart + channel.timeRotate) {
        if (channel.rotateTime >= 1.0f) {
            channel.rotate = nextSwing(channel.rotate, channel.powerRotate, channel.factorRotate);
            channel.rotateTime = 0.0f;
        } else {
            glm::vec3 euler = target.localEulerAngles();
            euler[axis] = channel.rotate;
            target.setLocalRotation(
                glm::slerp(target.localRotation(), engine::Transform::fromEuler(euler), clamp01(channel.rotateTime)));
            channel.rotateTime += dt * channel.speedRotate;
        }
        channel.factorRotate += dt / channel.timeRotate;
        return;
    }
    if (!channel.isRotating) {
        return;
    }
    // Rest means zero on this axis; the other two keep their current angles, since their own
    // channels may still be swinging.
    glm::vec3 euler = target.localEulerAngles();
    euler[axis] = 0.0f;
    const glm::quat rest = engine::Transform::fromEuler(euler);
    target.setLocalRotation(glm::slerp(target.localRotation(), rest, clamp01(dt * 14.0f)));
    if (glm::dot(target.localRotation(), rest) > 0.999999f) {
        channel.isRotating = false;
    }
}

void ObjectShaker::describe(engine::ComponentDescriptor& /*descriptor*/) {}

REGISTER_COMPONENT(ObjectShaker);

} // namespace game
