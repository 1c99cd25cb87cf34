/*
 * Replaces the engine-wide shadow settings with the scene's own and puts the old ones back at the
 * end. For each override that is switched on, Start saves the current setting, writes the new one
 * and marks it in _applied; OnDestroy restores just the marked ones. The settings are global, so
 * without the restore they would outlast this component.
 */
#include "game/arcade/ShadowOptionsManager.h"

#include "engine/ComponentRegistry.h"

namespace game {

using engine::QualitySettings;

void ShadowOptionsManager::Start() {
    engine::Light* light = mainDirectionalLight.get();
    if (overrideShadowDistance) {
        // The old value has to be read before the new one is written, or the restore would write
        // back the override itself. The blocks below keep the same order.
        defaultShadowDistance = QualitySettings::shadowDistance();
        QualitySettings::setShadowDistance(shadowDistance);
        _applied.distance = true;
    }
    if (overrideShadowResolution) {
        defaultShadowResolution = QualitySettings::shadowResolution();
        QualitySettings::setShadowResolution(shadowResolution);
        if (light != nullptr) {
            // Makes the light follow the engine-wide resolution, so the value just set takes
            // effect on it.
            light->shadowResolution = engine::LightShadowResolution::FromQualitySettings;
        }
        _applied.resolution = true;
    }
    if (overrideShadowQuality) {
        defaultShadowQuality = QualitySettings::shadows();
        // The two enumerations count alike: no shadows, hard only, hard and soft.
        QualitySettings::setShadows(static_cast<engine::ShadowQuality>(static_cast<int>(shadowQuality)));
        if (light != nullptr) {
            light->shadows = shadowQuality;
        }
        _applied.quality = true;
    }
    if (overrideShadowProjection) {
        defaultShadowProjection = QualitySettings::shadowProjection();
        QualitySettings::setShadowProjection(shadowProjection);
        _applied.projection = true;
    }
}

// Writes back the engine-wide settings only; the fields changed on the light stay as Start left
// them.
void ShadowOptionsManager::OnDestroy() {
    if (!resetSettingsOnDestroy) {
        return;
    }
    if (_applied.distance) {
        QualitySettings::setShadowDistance(defaultShadowDistance);
    }
    if (_applied.resolution) {
        QualitySettings::setShadowResolution(defaultShadowResolution);
    }
    if (_applied.quality) {
        QualitySettings::setShadows(defaultShadowQuality);
    }
    if (_applied.projection) {
        QualitySettings::setShadowProjection(defaultShadowProjection);
    }
    // With the marks cleared, a repeated call would restore nothing.
    _applied = {};
}

// The saved defaults and the marks are left out, as they are working state and not scene settings.
void ShadowOptionsManager::describe(engine::ComponentDescriptor& descriptor) {
    descriptor.field("mainDirectionalLight", &ShadowOptionsManager::mainDirectionalLight)
        .field("shadowDistance", &ShadowOptionsManager::shadowDistance)
        .field("overrideShadowDistance", &ShadowOptionsManager::overrideShadowDistance)
        .field("shadowResolution", &ShadowOptionsManager::shadowResolution)
        .field("overrideShadowResolution", &ShadowOptionsManager::overrideShadowResolution)
        .field("shadowQuality", &ShadowOptionsManager::shadowQuality)
        .field("overrideShadowQuality", &ShadowOptionsManager::overrideShadowQuality)
        .field("shadowProjection", &ShadowOptionsManager::shadowProjection)
        .field("overrideShadowProjection", &ShadowOptionsManager::overrideShadowProjection)
        .field("resetSettingsOnDestroy", &ShadowOptionsManager::resetSettingsOnDestroy);
}

REGISTER_COMPONENT(ShadowOptionsManager);

} // namespace game
