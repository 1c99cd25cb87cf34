/*
 * Times how long the event system takes to list what lies under one screen point in a loaded
 * level. The benchmark loads the level, finds the shot button and takes the centre of its screen
 * rectangle. It then checks that a single raycast there hits something, and only after that
 * repeats raycastAll on the same point.
 */
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/SceneManager.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/services/TimerForAds.h"
#include "game/ui/ButtonToShotUI.h"

#include <benchmark/benchmark.h>

#include <filesystem>

namespace {

// One hit test of the first rifle level's canvas at the shot button, as every pointer press and move asks.
// Target: 2 us median.
void uiHitTestRifleLevelCanvas(benchmark::State& state) {
    engine::Log::setEcho(false);
    const std::filesystem::path data = std::filesystem::temp_directory_path() / "sagebrush-bench-ui-hit-test";
    // Clearing leftovers from an earlier run gives each call the same empty data folder.
    std::filesystem::remove_all(data);
    std::filesystem::create_directories(data);
    engine::EngineConfig config;
    config.contentFolder = SAGEBRUSH_CONTENT_DIR;
    config.dataFolder = data;
    engine::Engine engine(config);
    engine::installUi(engine);
    engine::SceneManager::loadScene(1);
    engine.runFrames(5);

    const auto* button = engine::findObjectOfType<game::ButtonToShotUI>();
    const engine::EventSystem* events = engine::EventSystem::current();
    if (button == nullptr || events == nullptr) {
        state.SkipWithError("the level scene has no shot button or no event system");
        return;
    }
    const glm::vec2 point = engine::uiPlacement(button->gameObject()).screen.center();
    // A point that hits nothing would give a meaningless time, so the run is marked as failed
    // instead.
    if (!events->raycast(point).gameObject) {
        state.SkipWithError("the shot button does not take the hit");
        return;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(events->raycastAll(point));
    }
    std::filesystem::remove_all(data);
}
// Only aggregates of the five repetitions are reported, among them the median that the target
// refers to.
BENCHMARK(uiHitTestRifleLevelCanvas)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace
