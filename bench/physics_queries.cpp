// Ray casts against a scene of 200 static colliders; the first-hit cast is meant to stay at or under 2 us.
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <random>

namespace {

// Owns the engine and its temporary folder for one benchmark call. The fixed seed gives the three
// benchmarks the same 200 colliders, so their times can be compared.
struct Scene {
    std::filesystem::path folder = std::filesystem::temp_directory_path() / "sagebrush-bench-physics-queries";
    std::unique_ptr<engine::Engine> engine;

    Scene() {
        engine::Log::setEcho(false);
        std::filesystem::create_directories(folder);
        engine::EngineConfig config;
        config.contentFolder = folder;
        config.dataFolder = folder;
        engine = std::make_unique<engine::Engine>(config);
        std::mt19937 random(7);
        std::uniform_real_distribution<float> spread(-40.0f, 40.0f);
        std::uniform_real_distribution<float> size(0.5f, 3.0f);
        for (int i = 0; i < 200; ++i) {
            engine::GameObject& object = engine::GameObject::create("collider");
            // Heights get a quarter of the horizontal spread: x and z lie within 40 of the origin,
            // y within 10. Braced arguments are evaluated left to right, so the random draws reach
            // the axes in a fixed order.
            object.transform().setPosition({spread(random), spread(random) * 0.25f, spread(random)});
            object.transform().setEulerAngles({0.0f, spread(random) * 4.0f, 0.0f});
            // Cycles the shapes: 67 boxes, 67 spheres and 66 capsules.
            switch (i % 3) {
            case 0:
                object.addComponent<engine::BoxCollider>().setSize({size(random), size(random), size(random)});
                break;
            case 1:
                object.addComponent<engine::SphereCollider>().setRadius(size(random) * 0.5f);
                break;
            default:
                object.addComponent<engine::CapsuleCollider>().setRadius(size(random) * 0.3f);
                break;
            }
        }
        // One step runs here so that first-step work falls outside the timed loops.
        engine->step(0.02f);
    }
    ~Scene() {
        // The engine goes first because it was configured with the folder that is deleted next.
        engine.reset();
        std::filesystem::remove_all(folder);
    }
};

// Appends 64 unit directions with a slight downward tilt. Over the 150 units cast from height 1, a
// ray drops about 7.5 and ends near -6.5, still within the height band of the collider centres.
// Building them ahead keeps the random draws and trigonometry out of the measured loops.
void rayDirections(std::vector<glm::vec3>& out) {
    std::mt19937 random(11);
    std::uniform_real_distribution<float> angle(0.0f, 6.2831853f);
    for (int i = 0; i < 64; ++i) {
        const float a = angle(random);
        out.push_back(glm::normalize(glm::vec3{std::cos(a), -0.05f, std::sin(a)}));
    }
}

void BM_RaycastFirstHit200(benchmark::State& state) {
    Scene scene;
    std::vector<glm::vec3> dirs;
    rayDirections(dirs);
    std::size_t i = 0;
    for (auto _ : state) {
        // The index wraps around the 64 directions, so the 65th pass reuses the first one.
        auto hit = engine::Physics::raycast({0, 1, 0}, dirs[i++ % dirs.size()], 150.0f, -257);
        benchmark::DoNotOptimize(hit);
    }
}
BENCHMARK(BM_RaycastFirstHit200);

void BM_RaycastAll200(benchmark::State& state) {
    Scene scene;
    std::vector<glm::vec3> dirs;
    rayDirections(dirs);
    std::size_t i = 0;
    for (auto _ : state) {
        auto hits = engine::Physics::raycastAll({0, 1, 0}, dirs[i++ % dirs.size()], 150.0f, -257);
        benchmark::DoNotOptimize(hits);
    }
}
BENCHMARK(BM_RaycastAll200);

void BM_OverlapSphere200(benchmark::State& state) {
    Scene scene;
    for (auto _ : state) {
        auto found = engine::Physics::overlapSphere({0, 0, 0}, 8.0f);
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(BM_OverlapSphere200);

} // namespace
