#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Routine.h"

#include <glm/glm.hpp>

namespace engine {
class Camera;
class ComponentDescriptor;
class Transform;
} // namespace engine

namespace game {

// The gun view's wobble at every Gatling and revolver shot: a short roll of the gun view and a field-of-view pulse.
// The firing weapon runs the wobble as its own routine, so it ends with that weapon. Main thread only.
class ShakeGatling final : public engine::Component {
public:
    // The wobble of the current level scene; empty where the scene has none, and then shots simply do not wobble.
    static inline engine::Ref<ShakeGatling> instance;

    void Awake() override;
    void Start() override;

    // The wobble; overlapping runs write the same sine (it depends on the game time only).
    [[nodiscard]] static engine::Routine Shake(engine::Ref<ShakeGatling> shaker);
    // The field-of-view pulse around the base field of view taken at the first pulse.
    void FovChange();

    [[nodiscard]] float StartFov() const noexcept { return startFov; }

    static void describe(engine::ComponentDescriptor& descriptor);

    // --- Authored ---
    float shakeMagnitude = 0.1f; // roll amplitude, degrees
    float shakeFrequency = 10.0f;
    float shakeTime = 1.0f;
    float fov = 0.0f;
    engine::Ref<engine::Transform> transf;
    engine::Ref<engine::Camera> mainCamera;

private:
    float startFov = 0.0f;
    glm::vec3 initialPosition{0.0f};
    glm::vec3 initialRotation{0.0f};
};

} // namespace game
