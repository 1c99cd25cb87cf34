#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/SceneManager.h"
#include "engine/Transform.h"
#include "engine/ui/EventSystem.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace {

// The game on its bundled content, on a data folder of its own, with no level loaded yet.
class BenchGame {
public:
    explicit BenchGame(const std::string& name)
        : data_(std::filesystem::temp_directory_path() / ("sagebrush-bench-" + name)) {
        engine::Log::setEcho(false);
        std::filesystem::remove_all(data_);
        std::filesystem::create_directories(data_);
        engine::EngineConfig config;
        config.contentFolder = SAGEBRUSH_CONTENT_DIR;
        config.dataFolder = data_;
        engine_.emplace(config);
        engine::installUi(*engine_);
    }
    BenchGame(const BenchGame&) = delete;
    BenchGame& operator=(const BenchGame&) = delete;
    ~BenchGame() {
        engine_.reset();
        std::filesystem::remove_all(data_);
    }
    engine::Engine& engine() { return *engine_; }

private:
    std::filesystem::path data_;
    std::optional<engine::Engine> engine_;
};

// A rifle level coming up: the scene file read and parsed, its objects and templates built, the old level's
// objects destroyed and the new one's woken (one frame to start it). Two levels in turn, as a run goes from one
// to the next.
void loadRifleLevel(benchmark::State& state) {
    BenchGame game("scene-load");
    engine::SceneManager::loadScene(1);
    game.engine().step();
    int next = 2;
    for (auto _ : state) {
        engine::SceneManager::loadScene(next);
        game.engine().step();
        next = next == 1 ? 2 : 1;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(loadRifleLevel)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// One opponent instantiated from its template into a running level (the waves and the spawners do this mid-fight);
// the copies are destroyed in batches outside the timing.
void instantiateOpponent(benchmark::State& state) {
    BenchGame game("instantiate");
    engine::SceneManager::loadScene(1);
    game.engine().runFrames(2);
    engine::GameObject* folder = engine::GameObject::find("Level_stuff/human");
    const engine::Prefab* prefab = engine::Resources::load("prebaf/Enemies/Bandit_rifle");
    if (folder == nullptr || prefab == nullptr) {
        state.SkipWithError("the level scene has no Level_stuff/human folder, or the opponent template is missing");
        return;
    }
    std::vector<engine::GameObject*> made;
    for (auto _ : state) {
        engine::GameObject& opponent = engine::instantiate(*prefab, &folder->transform());
        opponent.setActive(false); // keeps the level's fight out of the batch's frame
        made.push_back(&opponent);
        if (made.size() == 32) {
            state.PauseTiming();
            for (engine::GameObject* object : made) {
                engine::destroy(*object);
            }
            made.clear();
            game.engine().step();
            state.ResumeTiming();
        }
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(instantiateOpponent)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace
