#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/render/Material.h"

namespace engine {
class Camera;
class ComponentDescriptor;
class MeshRenderer;
} // namespace engine

namespace game {

class Human;

// The world health bar over a hit opponent: shown while it is below full health, hidden 2 s after the last hit.
class HealthBar final : public engine::Component {
public:
    static constexpr float kShowSeconds = 2.0f;

    void Awake() override;
    void Start() override;
    void Update() override;

    // Shows the bar for another two seconds.
    void hideBegin();
    void setEnemy(Human& enemy);

    [[nodiscard]] float fill() const noexcept { return matBlock.getFloat("_Fill"); }
    [[nodiscard]] float timeToHide() const noexcept { return _timeToHide; }

    static void describe(engine::ComponentDescriptor& descriptor);

private:
    void faceCamera();

    engine::MaterialPropertyBlock matBlock;
    engine::Ref<engine::MeshRenderer> meshRenderer;
    engine::Ref<engine::Camera> mainCamera;
    engine::Ref<Human> _enemy;
    float _timeToHide = kShowSeconds;
};

} // namespace game
