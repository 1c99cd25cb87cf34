#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {
class Camera;
class ComponentDescriptor;
class Transform;
} // namespace engine

namespace game {

class HeroController;

// A plain look-around camera: a finger dragged across the screen turns the object it sits on, within the aim
// rig's limits and with its blend, with no cover, zoom or shot.
class CameraController final : public engine::Component {
public:
    enum class CameraStates { idle = 0, aiming = 1, shoot = 2, reloading = 3, runningToAim = 4, runningToCover = 5 };

    void Awake() override;
    void Start() override;
    void Update() override;

    void ShootButtonPressed() {}

    static void describe(engine::ComponentDescriptor& descriptor);

    engine::Ref<engine::Camera> mainCamera;
    float cameraSpeed = 5.0f;
    float _limitAngleXPlus = 32.0f;
    float _limitAngleXMinus = -32.0f;
    float _limitAngleYPlus = 65.0f;
    float _limitAngleYMinus = -10.0f;
    float adjustSpeed = 15.0f;

private:
    [[nodiscard]] glm::vec2 viewportOfTouch0() const;
    void limits();

    engine::Ref<engine::Transform> cameraTransform;
    glm::vec2 touchStartPosition{0.0f};
    glm::vec2 touchEndPosition{0.0f};
    bool touch = false;
    glm::vec3 cameraStartRot{0.0f};
    glm::quat cameraLerp{1.0f, 0.0f, 0.0f, 0.0f};
    int fingerId = 0;
    float _moveX = 0.0f;
    float _moveY = 0.0f;
    glm::vec3 cameraStartAngles{0.0f};
    engine::Ref<HeroController> heroController;
};

} // namespace game
