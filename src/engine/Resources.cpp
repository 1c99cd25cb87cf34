/*
 * Loads object templates once per engine and hands out pointers that the engine's cache owns. A
 * path passes the cache, the record of failures and the path check before its file is read; the
 * template is then built once as a trial, that copy is discarded, and the plan is made before the
 * template is cached. Failures stay recorded, so a later load() of the same path returns nullptr
 * without reading the file again.
 */
#include "engine/Resources.h"

#include "engine/BuildList.h"
#include "engine/ContentError.h"
#include "engine/ContentLoader.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/PrefabRef.h"
#include "engine/TemplatePlan.h"

#include <filesystem>
#include <nlohmann/json.hpp>

namespace engine {

namespace {
std::string fileFor(std::string_view path) {
    return "resources/" + std::string(path) + ".json";
}
} // namespace

const Prefab* Resources::load(std::string_view path) {
    Engine& engine = Engine::current();
    const std::string key(path);
    if (auto found = engine.prefabs_.find(key); found != engine.prefabs_.end()) {
        return found->second.get();
    }
    if (engine.prefabFailures_.contains(key)) {
        return nullptr; // reported once already
    }
    if (!isSafeContentPath(path)) {
        Log::error("Resources.load: \"", path, "\" is not a plain resource path");
        engine.prefabFailures_.emplace(key, "unsafe path");
        return nullptr;
    }
    const std::string file = fileFor(path);
    try {
        nlohmann::json root = ContentLoader::readJson(engine.config().contentFolder / file, file);
        auto prefab = std::make_unique<Prefab>(key, file, std::move(root));
        // Placed in the cache first so a template that refers to itself fails as a cycle, not a stack overflow.
        engine.prefabFailures_.emplace(key, "loading");
        GameObject& check = ContentLoader::buildPrefab(*prefab, SceneManager::persistentScene);
        engine.discardBuilt(check);
        engine.prefabFailures_.erase(key);
        prefab->setPlan(ContentLoader::planPrefab(*prefab));
        // Taken before the move empties prefab; the Prefab itself stays at the same address.
        const Prefab* result = prefab.get();
        engine.prefabs_.emplace(key, std::move(prefab));
        return result;
    } catch (const ContentError& error) {
        Log::error("Resources.load(\"", path, "\"): ", error.what());
        // Assigned, not emplaced, so that the reason replaces the "loading" mark when the trial
        // build failed.
        engine.prefabFailures_[key] = error.what();
        return nullptr;
    }
}

// Looks only at the file, so true does not promise that load() succeeds.
bool Resources::exists(std::string_view path) {
    if (!isSafeContentPath(path)) {
        return false;
    }
    std::error_code ignored;
    return std::filesystem::is_regular_file(Engine::current().config().contentFolder / fileFor(path), ignored);
}

const Prefab* PrefabRef::get() const {
    if (path.empty()) {
        return nullptr;
    }
    return Resources::load(path);
}

} // namespace engine
