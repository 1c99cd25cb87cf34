#pragma once

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/SceneManager.h"
#include "engine/Transform.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/PointerActions.h"
#include "game/arcade/ArcadeGameController.h"
#include "game/arcade/HeroControllerArcade.h"
#include "game/save/ProgressFile.h"
#include "game/save/Save.h"
#include "game/save/SaveArcade.h"
#include "game/services/TimerForAds.h"

#include "support/RecordingAnalytics.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace sagebrush::test {

// The bundled arcade scene, loaded through the frame loop over a data folder the test fills first.
class ArcadeFixture : public ::testing::Test {
protected:
    void SetUp() override { startEngine(); }
    void TearDown() override { engine.reset(); }

    void startEngine() {
        engine::EngineConfig config;
        config.contentFolder = contentDir();
        config.dataFolder = data.path();
        engine = std::make_unique<engine::Engine>(config);
        engine::installUi(*engine);
    }

    void writeMain(const std::function<void(game::Save&)>& edit) {
        game::Save record = readMain();
        edit(record);
        ASSERT_EQ(game::ProgressFile::write(game::ProgressFile::savePath(data.path()), record), "");
    }
    void writeArcade(const std::function<void(game::SaveArcade&)>& edit) {
        game::SaveArcade record = readArcade();
        edit(record);
        ASSERT_EQ(game::ProgressFile::write(game::ProgressFile::arcadePath(data.path()), record), "");
    }
    [[nodiscard]] game::Save readMain() const {
        return game::ProgressFile::read<game::Save>(game::ProgressFile::savePath(data.path())).record;
    }
    [[nodiscard]] game::SaveArcade readArcade() const {
        return game::ProgressFile::read<game::SaveArcade>(game::ProgressFile::arcadePath(data.path())).record;
    }

    // Loads the arcade scene and runs its first frames.
    game::ArcadeGameController& enterArcade(int frames = 2) {
        engine::SceneManager::loadScene("level_arcade_1");
        engine->runFrames(frames);
        game::ArcadeGameController* controller = game::ArcadeGameController::Instance.get();
        EXPECT_NE(controller, nullptr);
        return *controller;
    }
    [[nodiscard]] static game::HeroControllerArcade& hero() { return *game::HeroControllerArcade::instance.get(); }

    // Runs frames until a camera flight to a quest target has given the controls back (at most a few seconds).
    void waitForControls() {
        for (int frame = 0; frame < 600; ++frame) {
            const game::ArcadeGameController* controller = game::ArcadeGameController::Instance.get();
            if (controller == nullptr || !controller->StopAllClickToUi()) {
                return;
            }
            engine->step();
        }
    }
    // Puts the hero down on a scene object's spot (a zone) and lets the triggers see him.
    void standAt(std::string_view path, int frames = 3) {
        const engine::GameObject* spot = engine::ui::findByPath(path);
        ASSERT_NE(spot, nullptr) << path;
        hero().transform().setPosition(spot->transform().position());
        engine->runFrames(frames);
    }

    // One finger on the stick area, dragged from its press point by offset pixels, for frames frames.
    void holdStick(glm::vec2 offset, int frames) {
        engine::InputSystem* input = engine::InputSystem::current();
        const glm::vec2 press(540.0f, 500.0f);
        input->pressFinger(0, press);
        engine->step();
        input->moveFinger(0, press + offset);
        engine->runFrames(frames);
        input->releaseFinger(0);
        engine->step();
    }

    TempDir data;
    RecordingAnalytics analytics;
    engine::Log::Capture log;
    std::unique_ptr<engine::Engine> engine;
};

} // namespace sagebrush::test
