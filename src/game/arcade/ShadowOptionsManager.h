#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/render/Light.h"
#include "engine/render/QualitySettings.h"

namespace engine {
class ComponentDescriptor;
} // namespace engine

namespace game {

// The arcade town's own shadow look: the switched-on overrides replace the engine's shadow settings on the first
// frame and, when resetSettingsOnDestroy is set, the replaced settings come back when the scene goes.
class ShadowOptionsManager final : public engine::Component {
public:
    void Start() override;
    void OnDestroy() override;

    static void describe(engine::ComponentDescriptor& descriptor);

    engine::Ref<engine::Light> mainDirectionalLight;
    float shadowDistance = 50.0f;
    bool overrideShadowDistance = false;
    engine::ShadowResolution shadowResolution = engine::ShadowResolution::Medium;
    bool overrideShadowResolution = false;
    engine::LightShadows shadowQuality = engine::LightShadows::Hard;
    bool overrideShadowQuality = false;
    engine::ShadowProjection shadowProjection = engine::ShadowProjection::StableFit;
    bool overrideShadowProjection = false;
    bool resetSettingsOnDestroy = true;

private:
    // Which overrides were applied: a flag switched after the first frame, or a manager destroyed before it, must
    // not write back a value that was never read.
    struct Applied {
        bool distance = false;
        bool resolution = false;
        bool quality = false;
        bool projection = false;
    };

    float defaultShadowDistance = 0.0f;
    engine::ShadowResolution defaultShadowResolution = engine::ShadowResolution::Low;
    engine::ShadowQuality defaultShadowQuality = engine::ShadowQuality::Disable;
    engine::ShadowProjection defaultShadowProjection = engine::ShadowProjection::CloseFit;
    Applied _applied;
};

} // namespace game
