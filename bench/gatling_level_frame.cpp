#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/SceneManager.h"
#include "engine/Transform.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/PointerActions.h"
#include "game/level/GameController.h"
#include "game/opponents/Human.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <limits>

namespace {

// One frame of a Gatling level in the middle of a fight: the bundled Gatling scene with 30 more opponents spread
// across the street, the alarm raised, everyone moving and shooting, while the hero holds the gun's trigger (a
// shot every fire delay: aim ray, hit filter, tracer, wobble, spin). The gun points over the crowd and the hero
// cannot fall, so the fight lasts the whole run. Target: 100 us median.
void gatlingLevelFrameThirtyOpponents(benchmark::State& state) {
    engine::Log::setEcho(false);
    const std::filesystem::path data = std::filesystem::temp_directory_path() / "sagebrush-bench-gatling-level";
    std::filesystem::remove_all(data);
    std::filesystem::create_directories(data);
    engine::EngineConfig config;
    config.contentFolder = SAGEBRUSH_CONTENT_DIR;
    config.dataFolder = data;
    engine::Engine engine(config);
    engine::installUi(engine);
    engine::SceneManager::loadScene("level_13");

    game::GameController* controller = game::GameController::gameController.get();
    engine::GameObject* folder = engine::GameObject::find("Level_stuff/human");
    engine::GameObject* head = engine::GameObject::find("CameraRig/Operator");
    if (controller == nullptr || controller->gameType != game::GameController::GameTypes::Gatling ||
        folder == nullptr || head == nullptr) {
        state.SkipWithError("level 13 is not the bundled Gatling level");
        return;
    }
    controller->startHeroHealth = std::numeric_limits<int>::max() / 2;
    const char* templates[] = {"prebaf/Enemies/Bandit_rifle", "prebaf/Enemies/Bandit_pistol",
                               "prebaf/Enemies/Bandit_runner", "prebaf/Enemies/Bandit_shield"};
    for (int i = 0; i < 30; ++i) {
        const engine::Prefab* prefab = engine::Resources::load(templates[i % 4]);
        if (prefab == nullptr) {
            state.SkipWithError("an opponent template is missing");
            return;
        }
        engine::GameObject& opponent = engine::instantiate(*prefab, &folder->transform());
        opponent.setName("bench_bandit_" + std::to_string(i));
        opponent.transform().setPosition(
            {-12.0f + static_cast<float>(i % 10) * 2.5f, 0.0f, 18.0f + static_cast<float>(i / 10) * 4.0f});
    }
    engine.runFrames(5);
    controller->AttamptEnemy();
    // Over the heads of the crowd, then the trigger held from the shot button.
    head->transform().setLocalEulerAngles({-9.0f, 0.0f, 0.0f});
    const auto button = engine::ui::screenPoint("UI/Canvas/Shot_Button");
    if (!button) {
        state.SkipWithError("the level has no shot button");
        return;
    }
    engine::InputSystem::current()->pressFinger(0, *button);
    engine.runSeconds(3.0f); // the alarm has spread and the gun is firing

    for (auto _ : state) {
        engine.step();
    }
    state.SetItemsProcessed(state.iterations());
    std::filesystem::remove_all(data);
}
BENCHMARK(gatlingLevelFrameThirtyOpponents)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace
