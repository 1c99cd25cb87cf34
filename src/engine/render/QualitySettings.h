#pragma once

#include <string>
#include <vector>

namespace engine {

enum class ShadowQuality { Disable = 0, HardOnly = 1, All = 2 };
enum class ShadowResolution { Low = 0, Medium = 1, High = 2, VeryHigh = 3 };
enum class ShadowProjection { CloseFit = 0, StableFit = 1 };

// Graphics quality of the current engine, as data (a new engine starts at the defaults).
class QualitySettings {
public:
    [[nodiscard]] static const std::vector<std::string>& names();
    [[nodiscard]] static int qualityLevel();
    // Out-of-range levels are clamped with a log line.
    static void setQualityLevel(int level, bool applyExpensiveChanges = true);
    [[nodiscard]] static ShadowQuality shadows();
    static void setShadows(ShadowQuality quality);
    [[nodiscard]] static float shadowDistance();
    static void setShadowDistance(float distance);
    [[nodiscard]] static ShadowResolution shadowResolution();
    static void setShadowResolution(ShadowResolution resolution);
    [[nodiscard]] static ShadowProjection shadowProjection();
    static void setShadowProjection(ShadowProjection projection);
    // 0, 2, 4 or 8 samples; other values are rounded down to one of these.
    [[nodiscard]] static int antiAliasing();
    static void setAntiAliasing(int samples);
    [[nodiscard]] static int vSyncCount();
    static void setVSyncCount(int count);
    [[nodiscard]] static float lodBias();
    static void setLodBias(float bias);
    [[nodiscard]] static int pixelLightCount();
    static void setPixelLightCount(int count);
    [[nodiscard]] static int masterTextureLimit();
    static void setMasterTextureLimit(int limit);
};

// Scene-wide drawing settings: fog.
class RenderSettings {
public:
    [[nodiscard]] static bool fog();
    static void setFog(bool enabled);
    [[nodiscard]] static float fogDensity();
    static void setFogDensity(float density);
    [[nodiscard]] static float fogStartDistance();
    [[nodiscard]] static float fogEndDistance();
    static void setFogDistances(float start, float end);
};

} // namespace engine
