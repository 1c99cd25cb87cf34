#pragma once

#include "engine/Component.h"
#include "game/hero/CamShake.h"
#include "game/hero/ShakeType.h"

#include <glm/glm.hpp>

#include <array>

namespace engine {
class ComponentDescriptor;
}

namespace game {

// The camera shaker's six decaying swings on an object of its own (the scope image at a rifle shot). It takes
// its templates from the level's CamShake and does nothing where the level has none. Runs in every level type and
// after the level's end. Main thread only.
class ObjectShaker final : public engine::Component {
public:
    void Awake() override;
    void Update() override;

    // The first CamShake template of that kind; empty, or no template, leaves the object still.
    void Shake(ShakeType shakeType);
    // useGlobalCoef has no effect.
    void ShakeShoot(const glm::vec3& shakePower, const glm::vec3& shakeSpeed, const glm::vec3& shakeTime,
                    const glm::vec3& rotatePower, const glm::vec3& rotateSpeed, const glm::vec3& rotateTime,
                    bool useGlobalCoef = false);

    [[nodiscard]] bool Shaking() const noexcept;

    static void describe(engine::ComponentDescriptor& descriptor);

private:
    void updatePosition(int axis, float now, float dt);
    void updateRotation(int axis, float now, float dt);

    glm::vec3 startPos{0.0f};
    std::array<CamShake::PositionChannel, 3> position_{};
    std::array<CamShake::RotationChannel, 3> rotation_{};
};

} // namespace game
