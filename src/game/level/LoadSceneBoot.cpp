/*
 * Brings up the UI before the loader scene, whose consent window needs it.
 */
#include "game/level/LoadSceneBoot.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/SceneManager.h"
#include "engine/ui/EventSystem.h"

namespace game {

bool bootFromLoader(engine::Engine& engine) {
    engine::installUi(engine);
    engine::SceneManager::loadScene(0);
    // The active scene's index tells whether the load took effect.
    if (engine::SceneManager::activeScene().buildIndex != 0) {
        engine::Log::error("sagebrush: the loader scene (build index 0) could not be loaded");
        return false;
    }
    return true;
}

} // namespace game
