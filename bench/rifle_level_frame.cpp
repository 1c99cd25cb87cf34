#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/SceneManager.h"
#include "engine/Transform.h"
#include "engine/ui/EventSystem.h"
#include "game/level/GameController.h"
#include "game/opponents/Human.h"
#include "game/services/TimerForAds.h"

#include <benchmark/benchmark.h>

#include <filesystem>

namespace {

// One frame of the first rifle level in the middle of a fight: the bundled scene with 30 more opponents from the
// content templates spread across the street, the alarm raised, everyone patrolling, running to attack points,
// shooting and reloading, while the hero stays in cover (so the fight does not end). Target: 100 us median.
void rifleLevelFrameThirtyOpponents(benchmark::State& state) {
    engine::Log::setEcho(false);
    const std::filesystem::path data = std::filesystem::temp_directory_path() / "sagebrush-bench-rifle-level";
    std::filesystem::remove_all(data);
    std::filesystem::create_directories(data);
    engine::EngineConfig config;
    config.contentFolder = SAGEBRUSH_CONTENT_DIR;
    config.dataFolder = data;
    engine::Engine engine(config);
    engine::installUi(engine);
    engine::SceneManager::loadScene(1);

    engine::GameObject* folder = engine::GameObject::find("Level_stuff/human");
    if (folder == nullptr) {
        state.SkipWithError("the level scene has no Level_stuff/human folder");
        return;
    }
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
    if (game::GameController* controller = game::GameController::gameController.get()) {
        controller->AttamptEnemy();
    }
    engine.runSeconds(3.0f); // the alarm has spread: routes, shots and reloads under way

    for (auto _ : state) {
        engine.step();
    }
    state.SetItemsProcessed(state.iterations());
    std::filesystem::remove_all(data);
}
BENCHMARK(rifleLevelFrameThirtyOpponents)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace
