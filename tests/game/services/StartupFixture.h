#pragma once

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/ui/EventSystem.h"
#include "game/level/LoadScene.h"
#include "game/services/ABConfig.h"
#include "game/services/AttributionObjectScriptMy.h"
#include "game/services/SocialManager.h"
#include "game/services/TimerForAds.h"
#include "game/services/UserConsentManager.h"
#include "sdk/AnalyticsDependencies.h"
#include "sdk/AttributionSdk.h"
#include "sdk/ConsentPlatform.h"
#include "sdk/NetworkProbe.h"
#include "sdk/RemoteConfig.h"
#include "sdk/SocialSdk.h"

#include "support/RecordingAnalytics.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <memory>

namespace sagebrush::test {

// One run of the game on the bundled content with fresh, scriptable start-up SDKs. restart() is the next launch:
// a new engine on the same data folder, with the SDK stand-ins kept.
class StartupFixture : public ::testing::Test {
protected:
    void SetUp() override {
        sdk::RemoteConfig::install(remote);
        sdk::ConsentPlatform::install(consent);
        sdk::NetworkProbe::install(probe);
        sdk::AnalyticsDependencies::install(dependencies);
        sdk::AttributionSdk::install(attribution);
        sdk::SocialSdk::install(social);
        start();
    }
    void TearDown() override {
        stop();
        sdk::RemoteConfig::install(nullptr);
        sdk::ConsentPlatform::install(nullptr);
        sdk::NetworkProbe::install(nullptr);
        sdk::AnalyticsDependencies::install(nullptr);
        sdk::AttributionSdk::install(nullptr);
        sdk::SocialSdk::install(nullptr);
    }

    // Clears the game's static instances before creating the engine: they live as long as the
    // process, and a new launch must not find objects of the last one.
    void start() {
        game::UserConsentManager::resetInstance();
        game::ABConfig::Instance = {};
        game::AttributionObjectScriptMy::Instance = {};
        game::SocialManager::instanse = {};
        game::LoadScene::adConsentSink = {};
        engine::EngineConfig config;
        config.contentFolder = contentDir();
        config.dataFolder = data.path();
        engine = std::make_unique<engine::Engine>(config);
        engine::installUi(*engine);
    }
    void stop() {
        // Workers are waited for while the engine still exists, so none of them can finish into a
        // run that is already torn down.
        dependencies->waitForWorkers();
        engine.reset();
        game::UserConsentManager::resetInstance();
    }
    void restart() {
        stop();
        start();
    }

    // Declared before the engine, and therefore destroyed after it: the folder is still there when
    // the engine shuts down.
    TempDir data;
    RecordingAnalytics analytics;
    engine::Log::Capture log;
    // Shared ownership lets a test keep scripting the same object that is installed globally.
    std::shared_ptr<sdk::RemoteConfig> remote = std::make_shared<sdk::RemoteConfig>();
    std::shared_ptr<sdk::ConsentPlatform> consent = std::make_shared<sdk::ConsentPlatform>();
    std::shared_ptr<sdk::NetworkProbe> probe = std::make_shared<sdk::NetworkProbe>();
    std::shared_ptr<sdk::AnalyticsDependencies> dependencies = std::make_shared<sdk::AnalyticsDependencies>();
    std::shared_ptr<sdk::AttributionSdk> attribution = std::make_shared<sdk::AttributionSdk>();
    std::shared_ptr<sdk::SocialSdk> social = std::make_shared<sdk::SocialSdk>();
    std::unique_ptr<engine::Engine> engine;
};

} // namespace sagebrush::test
