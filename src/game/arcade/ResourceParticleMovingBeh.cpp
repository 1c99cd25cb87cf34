/*
 * Carries an object from a fixed start to a target that may keep moving, and calls a callback once
 * on arrival. Init arms the flight and Update does nothing until then. Each frame steps over the
 * ground towards the target's present position, then derives the height from the share of the way
 * covered. Arrival or a lost target disarms and disables the component, and only arrival runs the
 * callback.
 */
#include "game/arcade/ResourceParticleMovingBeh.h"

#include "engine/ComponentRegistry.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "game/arcade/ArcadeSetting.h"

#include <algorithm>
#include <cmath>

namespace game {
namespace {

float horizontalDistance(const glm::vec3& a, const glm::vec3& b) {
    return std::hypot(b.x - a.x, b.z - a.z);
}

// Moves value toward target by at most step, landing on it when within the step.
float approach(float value, float target, float step) {
    if (std::abs(target - value) <= step) {
        return target;
    }
    return value + (target > value ? step : -step);
}

} // namespace

void ResourceParticleMovingBeh::Init(engine::Transform& from, engine::Transform& to, std::function<void()> onComplete,
                                     bool accelerate) {
    from_ = from.position();
    to_ = engine::Ref<engine::Transform>(to);
    onComplete_ = std::move(onComplete);
    withAcceleration = accelerate;
    // A finished flight leaves the component disabled, so a reused one has to be switched on again
    // here.
    setEnabled(true);
    if (const ArcadeSetting* setting = ArcadeSetting::Instanse.get()) {
        speed = setting->PartToHeroSpeed;
        completeRadius = setting->PartToHeroComplRad;
        height = setting->PartToHeroHeight;
    }
    transform().setPosition(from_);
    // Measured once at launch, so the scale of the arc stays the same however the target moves
    // afterwards.
    initialDistance = glm::distance(from_, to.position());
    startTime = engine::Time::timeAsDouble();
    _init = true;
}

void ResourceParticleMovingBeh::Update() {
    if (!_init) {
        return;
    }
    const engine::Transform* target = to_.get();
    if (target == nullptr) {
        // The target left the scene: the flight has nowhere to end.
        _init = false;
        setEnabled(false);
        return;
    }
    // The factor is the flight time in seconds, but at least 1: the first second runs at plain
    // speed, and three seconds in the step is three times as long. This keeps a slow flight from
    // trailing a fleeing target forever.
    const float factor =
        withAcceleration ? std::max(static_cast<float>(engine::Time::timeAsDouble() - startTime), 1.0f) : 1.0f;
    const float step = factor * engine::Time::scaledDelta() * speed;
    const glm::vec3 here = transform().position();
    const glm::vec3 goal = target->position();
    glm::vec3 next = here;
    const float left = horizontalDistance(here, goal);
    // Landing exactly on the goal avoids overshooting, and it also keeps a zero distance out of
    // the division below.
    if (left <= step) {
        next.x = goal.x;
        next.z = goal.z;
    } else {
        next.x += (goal.x - here.x) / left * step;
        next.z += (goal.z - here.z) / left * step;
    }
    const float span = horizontalDistance(from_, goal);
    if (span <= StraightDropDistance) {
        // Straight above or below the target there is no arc to follow: drop (or rise) onto it.
        next.y = approach(here.y, goal.y, step);
    } else {
        const float q = horizontalDistance(from_, next) / span;
        // The parabola is 0 at both ends and 1 halfway: q = 0.5 with height 0.2 and a launch
        // distance of 10 lifts the object by 2. If the target moves back towards the start, q can
        // pass 1, and the clamp then stops the arc from going negative.
        const float arc = std::clamp(4.0f * q * (1.0f - q), 0.0f, 1.0f) * height * initialDistance;
        next.y = arc + from_.y + std::min(q, 1.0f) * (goal.y - from_.y);
    }
    transform().setPosition(next);
    if (glm::distance(next, goal) <= completeRadius) {
        _init = false;
        setEnabled(false);
        if (onComplete_) {
            // The callback is moved out and the state cleared before the call, so the callback may
            // start a new flight with Init without overwriting the function that is still running.
            std::function<void()> callback = std::move(onComplete_);
            callback();
        }
    }
}

REGISTER_COMPONENT(ResourceParticleMovingBeh);

} // namespace game
