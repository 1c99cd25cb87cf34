/*
 * Turns scene requests into work for the current engine and keeps no state of its own. Each load
 * first resolves an index or name against the build list; a miss is logged and goes no further, so
 * the engine receives only scenes that were found. The plain loads pass the scene to requestLoad
 * without an operation, while the async ones queue it together with an operation the caller can
 * watch.
 */
#include "engine/SceneManager.h"

#include "engine/Engine.h"
#include "engine/Log.h"

namespace engine {

namespace {
const BuildScene* lookUp(int buildIndex) {
    const BuildScene* scene = Engine::current().buildList().byIndex(buildIndex);
    if (scene == nullptr) {
        Log::error("loadScene: no scene with build index ", buildIndex);
    }
    return scene;
}
const BuildScene* lookUp(std::string_view name) {
    const BuildScene* scene = Engine::current().buildList().byName(name);
    if (scene == nullptr) {
        Log::error("loadScene: no scene named \"", name, "\" in the build list");
    }
    return scene;
}
} // namespace

// Async callers get an operation that is already done and failed, so code waiting on done ends at
// once and needs no null check.
std::shared_ptr<AsyncOperation> SceneManager::refused() {
    auto operation = std::make_shared<AsyncOperation>();
    operation->done_ = true;
    operation->failed_ = true;
    return operation;
}

void SceneManager::loadScene(int buildIndex) {
    if (const BuildScene* scene = lookUp(buildIndex)) {
        Engine::current().requestLoad(scene, nullptr);
    }
}

void SceneManager::loadScene(std::string_view name) {
    if (const BuildScene* scene = lookUp(name)) {
        Engine::current().requestLoad(scene, nullptr);
    }
}

std::shared_ptr<AsyncOperation> SceneManager::loadSceneAsync(int buildIndex) {
    const BuildScene* scene = lookUp(buildIndex);
    if (scene == nullptr) {
        return refused();
    }
    auto operation = std::make_shared<AsyncOperation>();
    // The queue and the caller share one operation, so it outlives a caller that drops the
    // returned pointer while the load is queued.
    Engine::current().asyncLoads_.push_back({scene, operation});
    return operation;
}

std::shared_ptr<AsyncOperation> SceneManager::loadSceneAsync(std::string_view name) {
    const BuildScene* scene = lookUp(name);
    if (scene == nullptr) {
        return refused();
    }
    auto operation = std::make_shared<AsyncOperation>();
    Engine::current().asyncLoads_.push_back({scene, operation});
    return operation;
}

const SceneInfo& SceneManager::activeScene() {
    return Engine::current().activeScene_;
}

int SceneManager::sceneCountInBuildSettings() {
    return Engine::current().buildList().count();
}

Event<const SceneInfo&>& SceneManager::sceneLoaded() {
    return Engine::current().sceneLoaded_;
}

} // namespace engine
