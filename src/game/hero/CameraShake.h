#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {
class ComponentDescriptor;
class Transform;
} // namespace engine

namespace game {

// A short jitter of the camera it sits on, fading by a fixed step every frame (so it lasts the same number of
// frames at any frame rate), after which the camera is back in its pose from before the first jitter.
class CameraShake final : public engine::Component {
public:
    void OnEnable() override;
    void Update() override;

    // Starts the jitter, or restarts its strength while one runs (keeping the first pose to return to).
    void Shake();
    // Has no effect: the game's haptic pulse belongs to the level's shake service.
    void vibrate();

    [[nodiscard]] bool Shaking() const noexcept { return shaking; }

    static void describe(engine::ComponentDescriptor& descriptor);

    float shakeDecayStart = 0.002f;
    float shakeIntensityStart = 0.03f;

private:
    float shakeDecay = 0.0f;
    float shakeIntensity = 0.0f;
    glm::vec3 originPosition{0.0f};
    glm::quat originRotation{1.0f, 0.0f, 0.0f, 0.0f};
    bool shaking = false;
    engine::Ref<engine::Transform> transformAtOrigin;
};

} // namespace game
