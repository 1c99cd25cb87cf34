/*
 * Sets up a fresh engine with an empty data folder for each test and offers helpers that build a
 * playable level piece by piece. A test calls makeLevel first, then addHuman for its figures, and
 * then runs frames; the helpers themselves run none. That gap lets a test finish its setup before
 * the controller scans the scene. The pointers to hero, camera, screen and opponent folder are
 * filled by makeLevel and point to objects that live in the engine.
 */
#pragma once

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Transform.h"
#include "engine/ui/EventSystem.h"
#include "game/hero/CameraControll.h"
#include "game/hero/HeroController.h"
#include "game/level/GameController.h"
#include "game/opponents/Human.h"
#include "game/save/ProgressFile.h"
#include "game/services/MaxAds.h"
#include "game/services/TimerForAds.h"
#include "game/ui/MainUI.h"

#include "support/RecordingAnalytics.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace sagebrush::test {

// A level built in code: controller first (as in every level scene), then the hero, the aim camera, the level
// screen and the "Level_stuff"/"human" folder. Frames are driven through the engine's loop.
class LevelFixture : public ::testing::Test {
protected:
    using Kind = game::Human::HumanBanditType;

    // The content is the shared bundled folder, while saves go to the test's own temporary folder.
    // A test therefore starts without progress unless it writes a record first.
    void SetUp() override {
        engine::EngineConfig config;
        config.contentFolder = contentDir();
        config.dataFolder = data.path();
        engine = std::make_unique<engine::Engine>(config);
        engine::installUi(*engine); // the bundled level scenes carry canvases
    }
    // The engine goes first, while the folder, the recorded analytics and the log capture still
    // exist for anything it does on the way out.
    void TearDown() override { engine.reset(); }

    // The controller, with the level type set before its creation runs.
    game::GameController&
    makeController(game::GameController::GameTypes type = game::GameController::GameTypes::Sniper) {
        engine::GameObject& object = engine::GameObject::create("GameController");
        // Creation waits while the object is inactive, which leaves room to set the type.
        // Activating it below runs the creation with the type in place.
        object.setActive(false);
        game::GameController& controller = object.addComponent<game::GameController>();
        controller.gameType = type;
        object.setActive(true);
        return controller;
    }

    // Controller, hero, camera, screen and an empty opponent folder.
    game::GameController& makeLevel(game::GameController::GameTypes type = game::GameController::GameTypes::Sniper) {
        game::GameController& controller = makeController(type);
        engine::GameObject& heroObject = engine::GameObject::create("Hero");
        heroObject.setTag("Hero");
        hero = &heroObject.addComponent<game::HeroController>();
        // Linked after the controller's creation but before the first frame, so the controller
        // must not need the hero any earlier.
        controller.hero = engine::Ref<engine::GameObject>(heroObject);
        camera = &engine::GameObject::create("CameraRig").addComponent<game::CameraControll>();
        ui = &engine::GameObject::create("Canvas").addComponent<game::MainUI>();
        engine::GameObject& rateWindow = engine::GameObject::create("rate_window", &ui->transform());
        // Hidden from the start, so an open window in a test is one that the game has opened.
        rateWindow.setActive(false);
        ui->rate_window = engine::Ref<engine::GameObject>(rateWindow);
        ads = &engine::GameObject::create("Ads").addComponent<game::MaxAds>();
        engine::GameObject& stuff = engine::GameObject::create("Level_stuff");
        // The names matter: the figures go below "Level_stuff/human", and tests look the helper up
        // by its path.
        humans = &engine::GameObject::create("human", &stuff.transform()).transform();
        engine::GameObject::create("helper", &stuff.transform());
        return controller;
    }

    // Needs makeLevel to have run when no parent is given, since the folder pointer is null until
    // then. The kind is assigned after the component is added, so figures belong before the frame
    // that counts them.
    game::Human& addHuman(const std::string& name, Kind kind, engine::Transform* parent = nullptr,
                          const glm::vec3& position = glm::vec3(0.0f)) {
        engine::GameObject& object = engine::GameObject::create(name, parent != nullptr ? parent : humans);
        object.transform().setPosition(position);
        game::Human& human = object.addComponent<game::Human>();
        human.humanBanditType = kind;
        return human;
    }

    // The damage is far above any hit points used in these tests, the boss's 500 included, so one
    // call kills whatever the kind.
    static void kill(game::Human& human) { human.addDamage(nullptr, glm::vec3(0.0f), 100000); }

    TempDir data;
    RecordingAnalytics analytics;
    engine::Log::Capture log;
    // Declared after the folder, analytics and log, so it would be destroyed before them even
    // without TearDown.
    std::unique_ptr<engine::Engine> engine;
    // This and the pointers below own nothing: they are null before makeLevel and must not be used
    // once the engine is gone.
    game::HeroController* hero = nullptr;
    game::CameraControll* camera = nullptr;
    game::MainUI* ui = nullptr;
    game::MaxAds* ads = nullptr;
    engine::Transform* humans = nullptr;
};

} // namespace sagebrush::test
