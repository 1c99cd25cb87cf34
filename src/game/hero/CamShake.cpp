/*
 * Shakes an object through six channels, one for each axis of position and rotation. Shake looks
 * up a template, fades its power with distance and hands it to ShakeShoot, which restarts a
 * channel when the new push beats what is left of the old one. Update then advances the channels
 * each frame: while a shake's time lasts, the swings alternate in direction and shrink, and
 * afterwards the axis is pulled back to rest. Awake has to run before the first Update, because it
 * records the rest position.
 */
#include "game/hero/CamShake.h"

#include "engine/ComponentRegistry.h"
#include "engine/Log.h"
#include "engine/Platform.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "game/level/GameController.h"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>
#include <exception>

namespace game {
namespace {

float clamp01(float value) noexcept {
    return std::clamp(value, 0.0f, 1.0f);
}

// The next swing goes the other way, with what is left of the amplitude.
float nextSwing(float previous, float amplitude, float factor) noexcept {
    // With an amplitude of 0.4 and a factor of 0.25, 0.3 is left, so a positive swing is followed
    // by -0.3. A factor of 1 or more leaves nothing.
    const float left = amplitude * (1.0f - clamp01(factor));
    return previous > 0.0f ? -left : left;
}

} // namespace

void CamShake::Awake() {
    Instance = engine::Ref<CamShake>(this);
    if (const engine::Transform* target = shakeTransform()) {
        // Home for the position pull in updatePosition. If other code moves the object later,
        // Update draws it back here once a shake has given the channel a speed.
        startPos = target->localPosition();
    }
}

// Falls back to the component's own transform, so callers can use the result without a null test.
engine::Transform* CamShake::shakeTransform() const noexcept {
    engine::Transform* authored = shakeObject.get();
    return authored != nullptr ? authored : &transform();
}

const ShakeTemplates* CamShake::findTemplate(ShakeType type) const noexcept {
    const std::string_view wanted = shakeTypeName(type);
    for (const ShakeTemplates& row : shakeTemplates) {
        if (templateNameMatches(row.name, wanted)) {
            // The first matching row wins; later rows with the same name have no effect.
            return &row;
        }
    }
    return nullptr;
}

void CamShake::Shake(ShakeType shakeType, bool vibrate, const glm::vec3& position) {
    // Comes before the empty test, so ShakeType::empty with vibrate set gives a haptic pulse
    // without a shake.
    if (vibrate) {
        Vibrate();
    }
    if (shakeType == ShakeType::empty) {
        return;
    }
    const ShakeTemplates* shake = findTemplate(shakeType);
    if (shake == nullptr) {
        return;
    }
    float k = 1.0f;
    // A position at or very near the world origin counts as not given and leaves full strength.
    // Otherwise the fade is linear: with a maxDistance of 20, a source 5 units away gives 0.75,
    // and one 30 units away gives 0.
    if (shake->useDistance && glm::dot(position, position) >= 1e-10f) {
        const float d = glm::distance(shakeTransform()->position(), position);
        // A template without a range has nothing to fade over; dividing by it would put NaN on the camera.
        k = shake->maxDistance > 0.0f ? 1.0f - std::min(shake->maxDistance, d) / shake->maxDistance : 0.0f;
    }
    // Distance scales the two powers but not speeds or times, so a far shake is weaker yet lasts
    // as long. These members keep the values for a later TestShake.
    power = k * shake->power;
    speed = shake->speed;
    time = shake->time;
    powerRot = k * shake->powerRot;
    speedRot = shake->speedRot;
    timeRot = shake->timeRot;
    ShakeShoot(power, speed, time, powerRot, speedRot, timeRot, false);
}

// Picks the first swing at random: for an amplitude of 0.3, from -0.3 to 0.3 with isRandomOn, and
// from 0 to 0.3 without it.
float CamShake::startTarget(float amplitude) const {
    const float low = isRandomOn ? -std::abs(amplitude) : std::min(0.0f, amplitude);
    const float high = isRandomOn ? std::abs(amplitude) : std::max(0.0f, amplitude);
    return engine::Random::range(low, high);
}

void CamShake::ShakeShoot(const glm::vec3& shakePower, const glm::vec3& shakeSpeed, const glm::vec3& shakeTime,
                          const glm::vec3& rotatePower, const glm::vec3& rotateSpeed, const glm::vec3& rotateTime,
                          bool /*useGlobalCoef*/) {
    const float now = engine::Time::time();
    for (int axis = 0; axis < 3; ++axis) {
        PositionChannel& channel = position_[static_cast<std::size_t>(axis)];
        const float p = shakePower[axis];
        // A weaker shake must not cut off a stronger one. A power of 0.4 halfway through its time
        // has 0.2 left, so a new 0.3 takes over and a new 0.1 is ignored. Each axis decides for
        // itself.
        if (p == 0.0f || !(p > channel.power * (1.0f - clamp01(channel.factor)))) {
            continue;
        }
        // The swing progress and start stay, so the first swing continues from where the last one stood.
        channel.power = p;
        channel.move = startTarget(p);
        channel.isShaking = true;
        channel.time = shakeTime[axis];
        channel.timeStart = now;
        channel.factor = 0.0f;
        channel.speed = shakeSpeed[axis];
    }
    for (int axis = 0; axis < 3; ++axis) {
        RotationChannel& channel = rotation_[static_cast<std::size_t>(axis)];
        const float p = rotatePower[axis];
        // Measured against the current signed target angle, so a swing below zero always gives way.
        if (p == 0.0f || !(p > channel.rotate * (1.0f - clamp01(channel.factorRotate)))) {
            continue;
        }
        channel.powerRotate = p;
        channel.rotate = startTarget(p);
        channel.isRotating = true;
        channel.timeRotate = rotateTime[axis];
        channel.timeRotateStart = now;
        channel.factorRotate = 0.0f;
        channel.speedRotate = rotateSpeed[axis];
    }
}

void CamShake::Update() {
    // A won or lost sniper level freezes the view where it is.
    if (const GameController* controller = GameController::gameController.get();
        controller != nullptr && controller->gameType == GameController::GameTypes::Sniper && controller->LevelEnd()) {
        return;
    }
    engine::Transform* target = shakeTransform();
    const float now = engine::Time::time();
    const float dt = engine::Time::scaledDelta();
    for (int axis = 0; axis < 3; ++axis) {
        updatePosition(*target, axis, now, dt);
    }
    for (int axis = 0; axis < 3; ++axis) {
        updateRotation(*target, axis, now, dt);
    }
}

void CamShake::updatePosition(engine::Transform& target, int axis, float now, float dt) {
    PositionChannel& channel = position_[static_cast<std::size_t>(axis)];
    glm::vec3 local = target.localPosition();
    // The window test also guards the division by channel.time below: a shake with a time of zero
    // does not enter this branch.
    if (channel.isShaking && now < channel.timeStart + channel.time) {
        if (channel.moveTime >= 1.0f) {
            // A turn: the object rests this frame.
            channel.move = nextSwing(channel.move, channel.power, channel.factor);
            channel.moveTime = 0.0f;
            channel.moveStartPos = local[axis];
        } else {
            local[axis] = channel.moveStartPos + clamp01(channel.moveTime) * (channel.move - channel.moveStartPos);
            target.setLocalPosition(local);
            // Progress within one swing, apart from the fade in factor. A speed of 12.5 with a
            // step of 0.02 adds 0.25, so the turn comes after about four moving frames.
            channel.moveTime += dt * channel.speed;
        }
        // Reaches about 1 when the shake's time is up, so the amplitude left for the next swing
        // fades out linearly.
        channel.factor += dt / channel.time;
        return;
    }
    // The pull home runs every frame with the last shake's speed (none before the first shake).
    local[axis] += (startPos[axis] - local[axis]) * clamp01(dt * channel.speed * 4.0f);
    target.setLocalPosition(local);
    // Close enough to home to count the shake as over; the pull itself approaches home by
    // fractions.
    if (std::abs(local[axis] - startPos[axis]) < 1e-5f) {
        channel.isShaking = false;
    }
}

void CamShake::updateRotation(engine::Transform& target, int axis, float now, float dt) {
    RotationChannel& channel = rotation_[static_cast<std::size_t>(axis)];
    if (channel.isRotating && now < channel.timeRotateStart + channel.timeRotate) {
        if (channel.rotateTime >= 1.0f) {
            channel.rotate = nextSwing(channel.rotate, channel.powerRotate, channel.factorRotate);
            channel.rotateTime = 0.0f;
        } else {
            glm::vec3 euler = target.localEulerAngles();
            euler[axis] = channel.rotate;
            // Blends from the current rotation, not from the one at the swing's start, so the
            // object closes in faster as rotateTime grows.
            target.setLocalRotation(
                glm::slerp(target.localRotation(), engine::Transform::fromEuler(euler), clamp01(channel.rotateTime)));
            channel.rotateTime += dt * channel.speedRotate;
        }
        channel.factorRotate += dt / channel.timeRotate;
        return;
    }
    glm::vec3 euler = target.localEulerAngles();
    // Rest is zero on this axis with the other two as they are now. This runs on idle axes too, so
    // a local rotation set by other code on this object is drawn back to zero.
    euler[axis] = 0.0f;
    const glm::quat rest = engine::Transform::fromEuler(euler);
    // A step of 0.02 covers 0.28 of the remaining turn; the clamp keeps a long frame from
    // overshooting.
    target.setLocalRotation(glm::slerp(target.localRotation(), rest, clamp01(dt * 14.0f)));
    // The dot product of two unit quaternions nears 1 as they align; this limit is a difference of
    // about 0.16 degrees.
    if (glm::dot(target.localRotation(), rest) > 0.999999f) {
        channel.isRotating = false;
    }
}

void CamShake::Vibrate() {
    const GameController* controller = GameController::gameController.get();
    if (controller == nullptr || !controller->VibroEnable()) {
        return;
    }
    // Shake calls this before it starts the movement, so an exception let out here would cancel
    // the shake as well.
    try {
        engine::Platform::current().hapticPulse("soft");
    } catch (const std::exception& error) {
        engine::Log::error("Haptic pulse failed: ", error.what());
    }
}

void CamShake::ResetShakeObjectPosition() {
    shakeTransform()->setLocalPosition(glm::vec3(0.0f));
}

void CamShake::TestShake() {
    // With the type left empty, the stored values are played as they stand, whether authored or
    // left by the last Shake. A template is played at full power, with no distance fade.
    if (shakeTypeTest != ShakeType::empty) {
        if (const ShakeTemplates* shake = findTemplate(shakeTypeTest)) {
            power = shake->power;
            speed = shake->speed;
            time = shake->time;
            powerRot = shake->powerRot;
            speedRot = shake->speedRot;
            timeRot = shake->timeRot;
        }
    }
    ShakeShoot(power, speed, time, powerRot, speedRot, timeRot, false);
}

void CamShake::describe(engine::ComponentDescriptor& descriptor) {
    descriptor.field("shakeObject", &CamShake::shakeObject)
        .field("shakeTemplates", &CamShake::shakeTemplates)
        .field("shakeTypeTest", &CamShake::shakeTypeTest)
        .field("isRandomOn", &CamShake::isRandomOn)
        .field("power", &CamShake::power)
        .field("speed", &CamShake::speed)
        .field("time", &CamShake::time)
        .field("powerRot", &CamShake::powerRot)
        .field("speedRot", &CamShake::speedRot)
        .field("timeRot", &CamShake::timeRot)
        .method("TestShake", &CamShake::TestShake)
        .method("Vibrate", &CamShake::Vibrate)
        .method("ResetShakeObjectPosition", &CamShake::ResetShakeObjectPosition);
}

REGISTER_COMPONENT(CamShake);

} // namespace game
