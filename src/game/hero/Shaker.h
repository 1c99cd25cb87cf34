#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/anim/Tween.h"

#include <glm/glm.hpp>

namespace engine {
class ComponentDescriptor;
}

namespace game {

// A continuous sine shaker of its own object's local position and rotation, one sine per axis. Its frequencies
// fall from the set ones to rest during a test run (TestShake, a designer's command); a frequency changed
// mid-run moves the phase so that the sine goes on without a jump.
class Shaker final : public engine::Component {
public:
    static constexpr float kTwoPi = 6.2831855f;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    void TestShake();
    // The phase that keeps a sine of frequency `freq` continuous when it changes to `newFreq` now; both updated.
    static void CalcNewFreq(float& phaseOfSine, float& frequency, float newFrequency, float now) noexcept;

    static void describe(engine::ComponentDescriptor& descriptor);

    static engine::Ref<Shaker> instance;

    float startRandom = 0.0f;
    float time = 0.0f;
    bool moveShakeIsOn = true;
    glm::vec3 freq{0.0f};
    glm::vec3 power{0.0f};
    glm::vec3 currentFreq{0.0f};
    glm::vec3 oldFreq{0.0f};
    glm::vec3 phase{0.0f};
    bool rotateShakeIsOn = true;
    glm::vec3 freqRot{0.0f};
    glm::vec3 powerRot{0.0f};
    glm::vec3 currentFreqRot{0.0f};
    glm::vec3 oldFreqRot{0.0f};
    glm::vec3 phaseRot{0.0f};

private:
    static glm::vec3 sines(const glm::vec3& amplitude, const glm::vec3& frequency, glm::vec3& phases,
                           glm::vec3& previous, float now) noexcept;
    void startRun(glm::vec3& current, glm::vec3& previous, glm::vec3& phases, const glm::vec3& from);

    engine::Sequence shakeSequence;
};

} // namespace game
