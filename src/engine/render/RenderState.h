#pragma once

#include "engine/EngineSystem.h"
#include "engine/render/RenderTexture.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Material;
class Mesh;
class Texture;

namespace detail {

// The render data of one engine: assets loaded by name, recorded blits and the global settings. Added to the
// current engine on first use, so a new engine starts clean.
class RenderState final : public EngineSystem {
public:
    [[nodiscard]] static RenderState& get();

    std::map<std::string, std::shared_ptr<Texture>, std::less<>> textures;
    std::map<std::string, std::shared_ptr<Material>, std::less<>> materials;
    std::map<std::string, std::shared_ptr<Mesh>, std::less<>> meshes;
    std::vector<BlitRecord> blits;

    int qualityLevel = 2;
    int shadowQuality = 2; // QualitySettings::Shadows
    float shadowDistance = 150.0f;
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
