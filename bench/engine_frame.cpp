/*
 * Times one engine step over 1000 objects, each carrying one component that adds to a float in
 * Update and keeps a coroutine suspended. The objects are created and three frames run before the
 * timed loop, so that setup stays out of the figure.
 */
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Routine.h"

#include <benchmark/benchmark.h>

#include <filesystem>

namespace {

// A typical per-frame behaviour: a little arithmetic in Update and one routine parked on a long wait.
class Ticker : public engine::Component {
public:
    void Start() override { startRoutine(idle()); }
    void Update() override { value += 0.5f; }
    engine::Routine idle() {
        for (;;) {
            // The endless loop awaits again after each wait, so the routine never finishes.
            co_await engine::Wait{1000.0f};
        }
    }
    float value = 0.0f;
};

void frameWithThousandComponents(benchmark::State& state) {
    engine::Log::setEcho(false);
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "sagebrush-bench-engine";
    engine::EngineConfig config;
    config.contentFolder = folder;
    config.dataFolder = folder;
    engine::Engine engine(config);
    for (int i = 0; i < 1000; ++i) {
        engine::GameObject::create("ticker").addComponent<Ticker>();
    }
    engine.runFrames(3);
    for (auto _ : state) {
        engine.step();
    }
    // Counts components, not frames: 500 iterations report 500,000 items.
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(frameWithThousandComponents)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace
