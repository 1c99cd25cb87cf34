#pragma once

#include "engine/Component.h"
#include "engine/render/CameraRenderHook.h"

#include <glm/glm.hpp>

#include <memory>
#include <vector>

namespace engine {
class Camera;
class ComponentDescriptor;
class Material;
class RenderTexture;
} // namespace engine

namespace game {

// A three-pass blur of what its camera draws: the camera draws into an off-screen target, which is blurred back
// and forth through a second one and then copied to the screen.
class BlurCameraEffect final : public engine::Component, public engine::CameraRenderHook {
public:
    void Start() override;
    void OnPreRender() override;
    void OnPostRender() override;

    static void describe(engine::ComponentDescriptor& descriptor);

    std::shared_ptr<engine::Material> postEffectmat;
    int resDividerMain = 1;
    int resDividerEffect = 1;
    std::vector<float> blurSizes;
    glm::mat4 matrix{1.0f};

private:
    [[nodiscard]] float blurSize(std::size_t pass) const noexcept;

    std::shared_ptr<engine::RenderTexture> rt;
    std::shared_ptr<engine::RenderTexture> rt2;
    engine::Camera* camera = nullptr;
};

} // namespace game
