#pragma once

#include "engine/Engine.h"
#include "engine/Log.h"
#include "sdk/AdBehaviour.h"
#include "sdk/LocalServices.h"
#include "sdk/ServiceSettings.h"

#include "support/RecordingAnalytics.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <memory>

namespace game {
class Human;
}

namespace sagebrush::test {

// The game on its bundled content, headless, with the UI systems (the bundled scenes carry canvases) and a data
// folder of its own; analytics are recorded and log lines captured. Frames are driven through the engine's loop.
// Each area's fixture derives from it and builds or loads what its tests play.
class GameFixture : public ::testing::Test {
protected:
    void SetUp() override { startEngine(); }
    void TearDown() override { stopEngine(); }

    // A new engine on the same data folder (the old one ends first); the ad cool-down starts over with it, as it
    // does when the game is launched.
    void startEngine();
    // Ends the engine, then removes the local ad SDKs if this test installed them.
    void stopEngine();

    // The local ad SDKs over the shipped service settings; every load fills unless a test scripts otherwise or
    // passes another behaviour.
    void installLocalAds(sdk::AdBehaviour behaviour = sdk::AdBehaviour{});

    // Steps frames until the condition holds; false after `seconds` of frames without it.
    template <class Condition> bool runUntil(Condition&& condition, float seconds) {
        const int frames = static_cast<int>(seconds * 60.0f) + 1;
        for (int i = 0; i < frames; ++i) {
            if (condition()) {
                return true;
            }
            engine->step();
        }
        return condition();
    }

    static void kill(game::Human& human);
    // Kills every opponent of the running level that counts (bystanders live): the per-frame rule wins it.
    static void killOpponents();

    TempDir data;
    RecordingAnalytics analytics;
    engine::Log::Capture log;
    sdk::ServiceSettings settings;
    sdk::LocalAdServices services;
    std::unique_ptr<engine::Engine> engine;

private:
    bool adsInstalled_ = false;
};

} // namespace sagebrush::test
