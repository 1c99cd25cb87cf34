#pragma once

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/SceneManager.h"
#include "engine/Transform.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Camera.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/PointerActions.h"
#include "game/hero/CameraControll.h"
#include "game/hero/HeroController.h"
#include "game/level/EntitiesLocator.h"
#include "game/level/GameController.h"
#include "game/opponents/Human.h"
#include "game/services/TimerForAds.h"
#include "game/ui/MainUI.h"

#include "support/RecordingAnalytics.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace sagebrush::test {

// A bundled rifle level driven like a player: the finger goes down on the shot button, drags to aim and lifts to
// fire, frame by frame through the engine's loop.
class CameraRigFixture : public ::testing::Test {
protected:
    static constexpr const char* kShotButton = "UI/Canvas/Shot_Button";

    void SetUp() override {
        engine::EngineConfig config;
        config.contentFolder = contentDir();
        config.dataFolder = data.path();
        engine = std::make_unique<engine::Engine>(config);
        engine::installUi(*engine);
    }
    void TearDown() override { engine.reset(); }

    void loadLevel(const std::string& scene) {
        engine::SceneManager::loadScene(scene);
        engine->runFrames(2);
        rig = game::EntitiesLocator::Instance().cameraControll.get();
        hero = game::EntitiesLocator::Instance().heroController.get();
        ui = game::EntitiesLocator::Instance().mainUI.get();
        controller = game::GameController::gameController.get();
        ASSERT_NE(rig, nullptr);
        ASSERT_NE(hero, nullptr);
        ASSERT_NE(ui, nullptr);
        ASSERT_NE(controller, nullptr);
    }

    static engine::InputSystem& input() { return *engine::InputSystem::current(); }

    [[nodiscard]] glm::vec2 buttonPoint() const {
        const auto point = engine::ui::screenPoint(kShotButton);
        EXPECT_TRUE(point.has_value());
        return point.value_or(glm::vec2(0.0f));
    }

    // Finger 0 goes down on the shot button (one frame).
    void pressShotButton() {
        finger = buttonPoint();
        input().pressFinger(0, finger);
        engine->step();
    }
    // Moves finger 0 by a fraction of the screen (one frame).
    void dragBy(glm::vec2 viewport) {
        const engine::EngineConfig& config = engine->config();
        finger += viewport * glm::vec2(static_cast<float>(config.screenWidth), static_cast<float>(config.screenHeight));
        input().moveFinger(0, finger);
        engine->step();
    }
    void lift() {
        input().releaseFinger(0);
        engine->step();
    }
    // Down on the button, wait for the zoom, lift: one shot where the rig looks.
    void aimAndFire(float zoomSeconds = 0.5f) {
        pressShotButton();
        engine->runSeconds(zoomSeconds);
        lift();
    }
    // Turns the aiming head straight at a point (as a finished drag would leave it).
    void aimAt(const glm::vec3& point) {
        engine::GameObject* head = rig->OperatorObject();
        ASSERT_NE(head, nullptr);
        const engine::Camera* camera = rig->MainCamera();
        ASSERT_NE(camera, nullptr);
        head->transform().lookAt(point);
        // The camera sits on the head; any offset between them is left out of the aim.
        const glm::vec3 offset = camera->transform().position() - head->transform().position();
        head->transform().lookAt(point - offset);
    }
    [[nodiscard]] static game::Human* human(const std::string& name) {
        engine::GameObject* object = engine::GameObject::find("Level_stuff/human/" + name);
        return object != nullptr ? object->getComponent<game::Human>() : nullptr;
    }

    TempDir data;
    RecordingAnalytics analytics;
    engine::Log::Capture log;
    std::unique_ptr<engine::Engine> engine;
    game::CameraControll* rig = nullptr;
    game::HeroController* hero = nullptr;
    game::MainUI* ui = nullptr;
    game::GameController* controller = nullptr;
    glm::vec2 finger{0.0f};
};

} // namespace sagebrush::test
