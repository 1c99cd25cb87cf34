#pragma once

#include "engine/EngineSystem.h"
#include "engine/Ref.h"
#include "engine/render/RenderTexture.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Camera;
class Font;
class Material;
class Mesh;
class Texture;

// What one camera drew in the last frame's render pass: where to, and with which global settings.
struct CameraDraw {
    Ref<Camera> camera;
    std::string cameraName;
    std::shared_ptr<RenderTexture> target; // null: the screen
    int cullingMask = -1;
    bool fog = false;
};

namespace detail {

// The render data of one engine: assets loaded by name, recorded blits and the global settings. Added to the
// current engine on first use (a camera adds it when it wakes), so a new engine starts clean. At the end of
// every frame it runs the render pass: each enabled camera on an active object, by depth, with its object's
// render hooks called around the draw.
class RenderState final : public EngineSystem {
public:
    [[nodiscard]] static RenderState& get();

    void endOfFrame() override;

    std::map<std::string, std::shared_ptr<Texture>, std::less<>> textures;
    std::map<std::string, std::shared_ptr<Material>, std::less<>> materials;
    std::map<std::string, std::shared_ptr<Mesh>, std::less<>> meshes;
    std::map<std::string, std::shared_ptr<Font>, std::less<>> fonts;
    std::vector<BlitRecord> blits;
    std::vector<CameraDraw> draws; // the last frame's

    int qualityLevel = 2;
    int shadowQuality = 2; // QualitySettings::Shadows
    float shadowDistance = 150.0f;
    int shadowResolution = 2; // QualitySettings::ShadowResolution
    int shadowProjection = 1; // QualitySettings::ShadowProjection
    int antiAliasing = 0;
    int vSyncCount = 1;
    float lodBias = 1.0f;
    int pixelLightCount = 4;
    int masterTextureLimit = 0;

    bool fog = false;
    float fogDensity = 0.01f;
    float fogStart = 0.0f;
    float fogEnd = 300.0f;
};

} // namespace detail
} // namespace engine
