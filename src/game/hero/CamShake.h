#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Transform.h"
#include "game/hero/ShakeTemplates.h"
#include "game/hero/ShakeType.h"

#include <glm/glm.hpp>

#include <array>
#include <vector>

namespace engine {
class ComponentDescriptor;
}

namespace game {

// The camera shaker of a shooting level, and the owner of the game's haptic pulse. A shake is asked for by kind;
// the named template starts up to six independent, linearly decaying swings on a dedicated shake object under the
// camera: position along x, y, z and rotation about x, y, z. The shake object's rest rotation must be the
// identity, since every rotation axis is pulled back to zero. Main thread only.
class CamShake final : public engine::Component {
public:
    // The shaker of the current level scene; set when it is created, overwritten by the next scene's.
    static inline engine::Ref<CamShake> Instance;

    // One position axis. Times are game seconds.
    struct PositionChannel {
        float move = 0.0f;         // target offset of the current swing
        float moveStartPos = 0.0f; // local coordinate where the current swing began
        float power = 0.0f;        // starting amplitude of the running shake
        float speed = 0.0f;        // swings per second
        float time = 0.0f;         // duration
        float timeStart = 0.0f;
        float factor = 0.0f;   // decay progress, 0 at the start, 1 once the time is over
        float moveTime = 0.0f; // progress of the current swing, 0..1
        bool isShaking = false;
    };
    // One rotation axis, in degrees.
    struct RotationChannel {
        float rotate = 0.0f; // target angle of the current swing
        float powerRotate = 0.0f;
        float speedRotate = 0.0f;
        float timeRotate = 0.0f;
        float timeRotateStart = 0.0f;
        float factorRotate = 0.0f;
        float rotateTime = 0.0f;
        bool isRotating = false;
    };

    void Awake() override;
    void Update() override;

    // A zero position means no source point. A pulse, when asked for, happens even if no template matches.
    void Shake(ShakeType shakeType, bool vibrate = false, const glm::vec3& position = glm::vec3(0.0f));
    // Starts the channels whose new amplitude beats what is left of their running shake. useGlobalCoef has no effect.
    void ShakeShoot(const glm::vec3& shakePower, const glm::vec3& shakeSpeed, const glm::vec3& shakeTime,
                    const glm::vec3& rotatePower, const glm::vec3& rotateSpeed, const glm::vec3& rotateTime,
                    bool useGlobalCoef = false);
    // One soft haptic pulse when the player allows vibration.
    void Vibrate();
    void ResetShakeObjectPosition();
    // Editor check: shakes with the shakeTypeTest template (or the current fields when there is none).
    void TestShake();

    [[nodiscard]] const std::vector<ShakeTemplates>& ShakeTemplatesList() const noexcept { return shakeTemplates; }
    // The first template of that kind, or nullptr.
    [[nodiscard]] const ShakeTemplates* findTemplate(ShakeType type) const noexcept;
    [[nodiscard]] const PositionChannel& positionChannel(int axis) const { return position_.at(axis); }
    [[nodiscard]] const RotationChannel& rotationChannel(int axis) const { return rotation_.at(axis); }
    [[nodiscard]] engine::Transform* shakeTransform() const noexcept;
    [[nodiscard]] glm::vec3 StartPos() const noexcept { return startPos; }

    static void describe(engine::ComponentDescriptor& descriptor);

    // --- Authored ---
    engine::Ref<engine::Transform> shakeObject; // none: this object
    std::vector<ShakeTemplates> shakeTemplates;
    ShakeType shakeTypeTest = ShakeType::empty;
    bool isRandomOn = false; // a swing may start in either direction

    // The last shake asked for, after distance scaling (and the editor test's values).
    glm::vec3 power{0.0f};
    glm::vec3 speed{0.0f};
    glm::vec3 time{0.0f};
    glm::vec3 powerRot{0.5f, 0.5f, 0.0f};
    glm::vec3 speedRot{20.0f, 20.0f, 0.0f};
    glm::vec3 timeRot{0.5f, 0.5f, 0.0f};

private:
    void updatePosition(engine::Transform& target, int axis, float now, float dt);
    void updateRotation(engine::Transform& target, int axis, float now, float dt);
    [[nodiscard]] float startTarget(float amplitude) const;

    glm::vec3 startPos{0.0f};
    std::array<PositionChannel, 3> position_{};
    std::array<RotationChannel, 3> rotation_{};
};

} // namespace game
