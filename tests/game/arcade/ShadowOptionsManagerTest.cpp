/*
 * Checks how a ShadowOptionsManager lays its values over the engine's global shadow settings and a
 * directional light, and what returns when it is destroyed. One test uses the manager authored in
 * the town and leaves by loading another level; the other builds light and manager by hand for
 * each combination of switches. The settings are shared by the whole engine, so both first compare
 * them with the known defaults, then after the manager's first frame, then once it is gone.
 */
#include "ArcadeFixture.h"

#include "engine/render/Light.h"
#include "engine/render/QualitySettings.h"
#include "engine/ui/PointerActions.h"
#include "game/arcade/ShadowOptionsManager.h"

namespace sagebrush::test {
namespace {

using engine::LightShadowResolution;
using engine::LightShadows;
using engine::QualitySettings;
using engine::ShadowProjection;
using engine::ShadowQuality;
using engine::ShadowResolution;

// What the engine's shadow settings read, side by side.
struct ShadowSettings {
    float distance;
    ShadowResolution resolution;
    ShadowQuality quality;
    ShadowProjection projection;

    // The values are filled in by position, so their order must match the fields above.
    static ShadowSettings current() {
        return {QualitySettings::shadowDistance(), QualitySettings::shadowResolution(), QualitySettings::shadows(),
                QualitySettings::shadowProjection()};
    }
    // Compares every field, the distance exactly; 150, 40 and 12 are whole numbers that a float
    // holds without error.
    bool operator==(const ShadowSettings&) const = default;
};

// The starting point and the expected result of a restore; each test confirms it before a manager
// has run.
const ShadowSettings kEngineDefaults{150.0f, ShadowResolution::High, ShadowQuality::All, ShadowProjection::StableFit};

class ShadowOptionsManagerTest : public ArcadeFixture {
protected:
    // A missing object is reported without stopping, and the pointer is then used, so the scene
    // with this light must be loaded. The reference is good only until that scene is left.
    [[nodiscard]] static engine::Light& sceneLight() {
        engine::GameObject* object = engine::ui::findByPath("Directional Light");
        EXPECT_NE(object, nullptr);
        return *object->getComponent<engine::Light>();
    }
};

// The town's authored shadows replace the engine's on the first frame; the projection is not switched on and
// keeps the engine's value. Going back to the main level brings the engine's settings back.
TEST_F(ShadowOptionsManagerTest, ArcadeSceneOverridesShadowsAndLeavingRestoresThem) {
    ASSERT_EQ(ShadowSettings::current(), kEngineDefaults) << "a new engine starts at its own defaults";
    writeArcade([](game::SaveArcade& record) { record.FirstLoad = false; });
    enterArcade(1);

    EXPECT_EQ(ShadowSettings::current(),
              (ShadowSettings{40.0f, ShadowResolution::Medium, ShadowQuality::HardOnly, ShadowProjection::StableFit}));
    engine::Light& light = sceneLight();
    EXPECT_EQ(light.type, engine::LightType::Directional);
    EXPECT_EQ(light.shadows, LightShadows::Hard) << "authored soft, the manager makes it hard";
    // The light gives up a resolution of its own and follows the global one, Medium here.
    EXPECT_EQ(light.shadowResolution, LightShadowResolution::FromQualitySettings);

    // Loading another level destroys the town's manager, and that is what triggers the restore.
    // The town's light goes as well, so only the global settings are compared afterwards.
    engine::SceneManager::loadScene("level_1");
    engine->runFrames(2);
    EXPECT_EQ(ShadowSettings::current(), kEngineDefaults);
}

// Hand-made managers: only the switched-on overrides change anything, and on destroy the engine's values come back
// (when asked to) while the light keeps what the manager gave it.
TEST_F(ShadowOptionsManagerTest, OnlySwitchedOnOverridesApplyAndDestroyRestoresSettingsNotTheLight) {
    // The five flags are the four switches followed by resetSettingsOnDestroy. The two light
    // values are expected twice, after the first frame and again after the destroy.
    struct Case {
        const char* name;
        bool distance, resolution, quality, projection, reset;
        ShadowSettings applied;
        ShadowSettings afterDestroy;
        LightShadows lightShadows;
        LightShadowResolution lightResolution;
    };
    // Differs from the engine's defaults in every field, so an override that is applied or skipped
    // by mistake shows up.
    const ShadowSettings all{12.0f, ShadowResolution::Low, ShadowQuality::Disable, ShadowProjection::CloseFit};
    // Two switches reach the light as well: quality sets its shadow mode, and resolution turns it
    // to FromQualitySettings. Distance and projection change only the global settings, so the
    // "distance only" light stays Soft and VeryHigh.
    const Case cases[] = {
        {"none", false, false, false, false, true, kEngineDefaults, kEngineDefaults, LightShadows::Soft,
         LightShadowResolution::VeryHigh},
        {"distance only",
         true,
         false,
         false,
         false,
         true,
         {12.0f, ShadowResolution::High, ShadowQuality::All, ShadowProjection::StableFit},
         kEngineDefaults,
         LightShadows::Soft,
         LightShadowResolution::VeryHigh},
        {"resolution and projection",
         false,
         true,
         false,
         true,
         true,
         {150.0f, ShadowResolution::Low, ShadowQuality::All, ShadowProjection::CloseFit},
         kEngineDefaults,
         LightShadows::Soft,
         LightShadowResolution::FromQualitySettings},
        {"quality only",
         false,
         false,
         true,
         false,
         true,
         {150.0f, ShadowResolution::High, ShadowQuality::Disable, ShadowProjection::StableFit},
         kEngineDefaults,
         LightShadows::None,
         LightShadowResolution::VeryHigh},
        {"all, kept after destroy", true, true, true, true, false, all, all, LightShadows::None,
         LightShadowResolution::FromQualitySettings},
        {"all, restored", true, true, true, true, true, all, kEngineDefaults, LightShadows::None,
         LightShadowResolution::FromQualitySettings},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new engine for each case brings the defaults back. Without it the case that keeps its
        // settings would hand 12, Low, Disable and CloseFit to the next one.
        engine.reset();
        startEngine();
        engine::GameObject& lightObject = engine::GameObject::create("Sun");
        engine::Light& light = lightObject.addComponent<engine::Light>();
        light.type = engine::LightType::Directional;
        // Neither this mode nor the resolution below is a value the manager writes in these cases,
        // so an untouched light can be told from a changed one.
        light.shadows = LightShadows::Soft;
        light.shadowResolution = LightShadowResolution::VeryHigh;

        engine::GameObject& managerObject = engine::GameObject::create("Shadows");
        auto& manager = managerObject.addComponent<game::ShadowOptionsManager>();
        manager.mainDirectionalLight = engine::Ref<engine::Light>(light);
        // All values are set in every case and only the switches vary, so a value applied without
        // its switch would be noticed. They have to be in place before the first step, when the
        // manager reads them.
        manager.shadowDistance = all.distance;
        manager.shadowResolution = all.resolution;
        // Given as a light's shadow mode, not as a ShadowQuality: None here becomes Disable in the
        // global settings and None on the light.
        manager.shadowQuality = LightShadows::None;
        manager.shadowProjection = all.projection;
        manager.overrideShadowDistance = c.distance;
        manager.overrideShadowResolution = c.resolution;
        manager.overrideShadowQuality = c.quality;
        manager.overrideShadowProjection = c.projection;
        manager.resetSettingsOnDestroy = c.reset;
        EXPECT_EQ(ShadowSettings::current(), kEngineDefaults) << "nothing changes before the first frame";

        engine->step();
        EXPECT_EQ(ShadowSettings::current(), c.applied);
        EXPECT_EQ(light.shadows, c.lightShadows);
        EXPECT_EQ(light.shadowResolution, c.lightResolution);

        // Only the manager's object goes, and the step lets its destruction run. The light belongs
        // to another object, so the reference to it can still be read below.
        engine::destroy(managerObject);
        engine->step();
        EXPECT_EQ(ShadowSettings::current(), c.afterDestroy);
        EXPECT_EQ(light.shadows, c.lightShadows) << "the light is not touched on restore";
        EXPECT_EQ(light.shadowResolution, c.lightResolution);
    }
}

} // namespace
} // namespace sagebrush::test
