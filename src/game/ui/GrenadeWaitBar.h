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

// The countdown over a grenadier about to throw: full when the countdown starts, empty at the throw.
class GrenadeWaitBar final : public engine::Component {
public:
    void Awake() override;
    void Start() override;

    void Init();
    void Show(float curr, float max);
    void UpdateParams(float curr, float max);
    void Hide();

    [[nodiscard]] float fill() const noexcept { return matBlock.getFloat("_Fill"); }

    static void describe(engine::ComponentDescriptor& descriptor);

private:
    void faceCamera();

    engine::MaterialPropertyBlock matBlock;
    engine::Ref<engine::MeshRenderer> meshRenderer;
    engine::Ref<engine::Camera> mainCamera;
    bool _init = false;
};

} // namespace game
