/*
 * Writes a sine per axis as the object's whole local position and rotation each frame. TestShake
 * draws random phases and starts tweens that lower the current frequencies to zero; Update reads
 * those frequencies and has a phase corrected whenever its frequency has changed since the last
 * frame. The tweens write straight into this component's fields, so they have to be killed before
 * it goes.
 */
#include "game/hero/Shaker.h"

#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/anim/Ease.h"

#include <cmath>

namespace game {

engine::Ref<Shaker> Shaker::instance;

void Shaker::Awake() {
    instance = engine::Ref<Shaker>(*this);
}

void Shaker::CalcNewFreq(float& phaseOfSine, float& frequency, float newFrequency, float now) noexcept {
    // Solves for the phase at which the new sine has the old one's angle now. With now 2,
    // frequency 3, phase 0 and a new frequency of 2.5 it gives 6 - 5 = 1, and 2.5 * 2 + 1 is 6
    // again.
    phaseOfSine = std::fmod(now * frequency + phaseOfSine, kTwoPi) - std::fmod(now * newFrequency, kTwoPi);
    frequency = newFrequency;
}

glm::vec3 Shaker::sines(const glm::vec3& amplitude, const glm::vec3& frequency, glm::vec3& phases, glm::vec3& previous,
                        float now) noexcept {
    glm::vec3 offset(0.0f);
    for (int axis = 0; axis < 3; ++axis) {
        if (frequency[axis] != previous[axis]) {
            // Passing previous as the frequency also stores the new value there, so the phase is
            // corrected once per change.
            CalcNewFreq(phases[axis], previous[axis], frequency[axis], now);
        }
        offset[axis] = amplitude[axis] * std::sin(frequency[axis] * now + phases[axis]);
    }
    return offset;
}

void Shaker::Update() {
    const float now = engine::Time::time();
    engine::Transform& own = transform();
    if (moveShakeIsOn) {
        own.setLocalPosition(sines(power, currentFreq, phase, oldFreq, now));
    }
    if (rotateShakeIsOn) {
        own.setLocalEulerAngles(sines(powerRot, currentFreqRot, phaseRot, oldFreqRot, now));
    }
}

void Shaker::startRun(glm::vec3& current, glm::vec3& previous, glm::vec3& phases, const glm::vec3& from) {
    previous = current;
    for (int axis = 0; axis < 3; ++axis) {
        phases[axis] = engine::Random::range(-startRandom, startRandom);
        // The tween keeps this pointer after the call returns, so current must be one of the
        // component's own fields, as TestShake passes them.
        float* value = &current[axis];
        shakeSequence.join(
            engine::Tweens::value(from[axis], 0.0f, time, [value](float v) { *value = v; }).setTarget(*this));
    }
}

void Shaker::TestShake() {
    // An earlier run's tweens would go on writing the same frequencies.
    shakeSequence.kill();
    shakeSequence = engine::Tweens::sequence();
    shakeSequence.setTarget(*this);
    if (moveShakeIsOn) {
        startRun(currentFreq, oldFreq, phase, freq);
    }
    if (rotateShakeIsOn) {
        startRun(currentFreqRot, oldFreqRot, phaseRot, freqRot);
    }
    shakeSequence.setEase(engine::Ease::OutSine);
}

void Shaker::OnDestroy() {
    shakeSequence.kill();
}

void Shaker::describe(engine::ComponentDescriptor& d) {
    d.field("startRandom", &Shaker::startRandom)
        .field("time", &Shaker::time)
        .field("moveShakeIsOn", &Shaker::moveShakeIsOn)
        .field("freq", &Shaker::freq)
        .field("power", &Shaker::power)
        .field("rotateShakeIsOn", &Shaker::rotateShakeIsOn)
        .field("freqRot", &Shaker::freqRot)
        .field("powerRot", &Shaker::powerRot)
        .method("TestShake", &Shaker::TestShake);
}

REGISTER_COMPONENT(Shaker);

} // namespace game
