// One physics step with 100 falling bodies and 50 trigger zones they pass through.
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <random>

namespace {

// Gives the trigger zones a handler for their callbacks. Enter and stay add to one total, so it
// keeps growing while a body remains inside.
class Counter final : public engine::Component {
public:
    int contacts = 0;
    void OnTriggerEnter(engine::Collider&) override { ++contacts; }
    void OnTriggerStay(engine::Collider&) override { ++contacts; }
};

// Sets up 100 sphere bodies and 50 trigger boxes, then times single engine steps. The fixed seed
// repeats the same starting layout on each call.
void BM_PhysicsStep100Bodies50Triggers(benchmark::State& state) {
    engine::Log::setEcho(false);
    const auto folder = std::filesystem::temp_directory_path() / "sagebrush-bench-physics-step";
    std::filesystem::create_directories(folder);
    {
        // The inner block ends the engine's life before remove_all deletes the folder it was
        // given.
        engine::EngineConfig config;
        config.contentFolder = folder;
        config.dataFolder = folder;
        engine::Engine engine(config);
        std::mt19937 random(5);
        std::uniform_real_distribution<float> spread(-20.0f, 20.0f);
        std::uniform_real_distribution<float> height(1.0f, 30.0f);
        // The raw pointers stay usable in the timed loop because nothing here destroys an object
        // before the engine goes.
        std::vector<engine::Rigidbody*> bodies;
        for (int i = 0; i < 100; ++i) {
            engine::GameObject& object = engine::GameObject::create("body");
            object.transform().setPosition({spread(random), height(random), spread(random)});
            object.addComponent<engine::SphereCollider>().setRadius(0.4f);
            bodies.push_back(&object.addComponent<engine::Rigidbody>());
        }
        for (int i = 0; i < 50; ++i) {
            engine::GameObject& object = engine::GameObject::create("zone");
            // Centred at height 1 and 2 tall, a zone covers 0 to 2, while bodies start between 1
            // and 30.
            object.transform().setPosition({spread(random), 1.0f, spread(random)});
            auto& box = object.addComponent<engine::BoxCollider>();
            box.setSize({4.0f, 2.0f, 4.0f});
            box.setIsTrigger(true);
            object.addComponent<Counter>();
        }
        int steps = 0;
        for (auto _ : state) {
            // Throw the bodies back up now and then so they keep crossing the zones.
            if (++steps % 200 == 0)
                for (engine::Rigidbody* body : bodies)
                    body->setVelocity({0.0f, 15.0f, 0.0f});
            // The frame time equals the fixed delta, so an iteration advances time by one fixed
            // step. The throw above is inside the timing too, on steps 200, 400 and so on.
            engine.step(engine::Time::fixedDelta());
        }
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_PhysicsStep100Bodies50Triggers);

} // namespace
