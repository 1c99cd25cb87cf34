/*
 * Reads and writes the graphics quality and fog values kept in the current engine's RenderState,
 * and lists the authored fields of Light. Apart from the fixed level names, nothing is held here:
 * each getter and setter goes through RenderState::get(), which adds that system on first use, so
 * even a getter can create it. Enum settings are stored as plain ints, clamped when set and cast
 * back when read. Values set under one engine are not seen under another.
 */
#include "engine/render/QualitySettings.h"

#include "engine/ComponentRegistry.h"
#include "engine/Log.h"
#include "engine/render/Light.h"
#include "engine/render/RenderState.h"

#include <algorithm>

namespace engine {

REGISTER_COMPONENT(Light);

void Light::describe(ComponentDescriptor& d) {
    // Authored as "lightType": "type" names the component itself in content.
    d.field("lightType", &Light::type)
        .field("color", &Light::color)
        .field("intensity", &Light::intensity)
        .field("range", &Light::range)
        .field("spotAngle", &Light::spotAngle)
        .field("shadows", &Light::shadows)
        .field("shadowStrength", &Light::shadowStrength)
        .field("shadowResolution", &Light::shadowResolution)
        .field("bounceIntensity", &Light::bounceIntensity)
        .field("cullingMask", &Light::cullingMask);
}

using detail::RenderState;

// The list also sets the valid range of setQualityLevel(), so adding a name raises the highest
// level by one.
const std::vector<std::string>& QualitySettings::names() {
    static const std::vector<std::string> kNames = {"Low", "Medium", "High"};
    return kNames;
}
int QualitySettings::qualityLevel() {
    return RenderState::get().qualityLevel;
}
// Stores the level alone; shadow, anti-aliasing and the other settings keep their values. With
// three names last is 2, so level 7 logs a warning and becomes 2, and -1 becomes 0.
void QualitySettings::setQualityLevel(int level, bool) {
    const int last = static_cast<int>(names().size()) - 1;
    if (level < 0 || level > last) {
        Log::warning("QualitySettings: level ", level, " is out of range 0..", last);
    }
    RenderState::get().qualityLevel = std::clamp(level, 0, last);
}
ShadowQuality QualitySettings::shadows() {
    return static_cast<ShadowQuality>(RenderState::get().shadowQuality);
}
// Clamping the int keeps the cast in shadows() on a declared mode, even when the argument was cast
// from a number outside the enum: 5 is stored as 2, All.
void QualitySettings::setShadows(ShadowQuality quality) {
    RenderState::get().shadowQuality = std::clamp(static_cast<int>(quality), 0, 2);
}
float QualitySettings::shadowDistance() {
    return RenderState::get().shadowDistance;
}
void QualitySettings::setShadowDistance(float distance) {
    RenderState::get().shadowDistance = std::max(distance, 0.0f);
}
ShadowResolution QualitySettings::shadowResolution() {
    return static_cast<ShadowResolution>(RenderState::get().shadowResolution);
}
void QualitySettings::setShadowResolution(ShadowResolution resolution) {
    RenderState::get().shadowResolution = std::clamp(static_cast<int>(resolution), 0, 3);
}
ShadowProjection QualitySettings::shadowProjection() {
    return static_cast<ShadowProjection>(RenderState::get().shadowProjection);
}
void QualitySettings::setShadowProjection(ShadowProjection projection) {
    RenderState::get().shadowProjection = std::clamp(static_cast<int>(projection), 0, 1);
}
int QualitySettings::antiAliasing() {
    return RenderState::get().antiAliasing;
}
// Picks the largest allowed count not above samples. The list must stay ascending, since each
// match overwrites the one before: 5 passes 2 and 4 and gives 4, 16 gives 8, and 1 or less gives
// 0.
void QualitySettings::setAntiAliasing(int samples) {
    int value = 0;
    for (int allowed : {2, 4, 8}) {
        if (samples >= allowed) {
            value = allowed;
        }
    }
    RenderState::get().antiAliasing = value;
}
int QualitySettings::vSyncCount() {
    return RenderState::get().vSyncCount;
}
void QualitySettings::setVSyncCount(int count) {
    RenderState::get().vSyncCount = std::clamp(count, 0, 4);
}
float QualitySettings::lodBias() {
    return RenderState::get().lodBias;
}
void QualitySettings::setLodBias(float bias) {
    RenderState::get().lodBias = bias;
}
int QualitySettings::pixelLightCount() {
    return RenderState::get().pixelLightCount;
}
void QualitySettings::setPixelLightCount(int count) {
    RenderState::get().pixelLightCount = std::max(count, 0);
}
int QualitySettings::masterTextureLimit() {
    return RenderState::get().masterTextureLimit;
}
void QualitySettings::setMasterTextureLimit(int limit) {
    RenderState::get().masterTextureLimit = std::max(limit, 0);
}

bool RenderSettings::fog() {
    return RenderState::get().fog;
}
void RenderSettings::setFog(bool enabled) {
    RenderState::get().fog = enabled;
}
float RenderSettings::fogDensity() {
    return RenderState::get().fogDensity;
}
void RenderSettings::setFogDensity(float density) {
    RenderState::get().fogDensity = density;
}
float RenderSettings::fogStartDistance() {
    return RenderState::get().fogStart;
}
float RenderSettings::fogEndDistance() {
    return RenderState::get().fogEnd;
}
// Start and end are stored as given, neither clamped nor compared with each other.
void RenderSettings::setFogDistances(float start, float end) {
    RenderState::get().fogStart = start;
    RenderState::get().fogEnd = end;
}

} // namespace engine
