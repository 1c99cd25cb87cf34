/*
 * Maps number keys and the space bar to shortcuts for testing a level: kill the hero, lose the
 * escape, reload the scene, win, trigger the controller's enemy action, or break into a debugger.
 * It keeps no state; every call reads the input afresh and acts on the controller it is given.
 */
#include "game/level/DeveloperKeys.h"

#include "engine/Debugger.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/input/KeyCode.h"
#include "game/hazards/EscapeZone.h"
#include "game/hero/HeroController.h"
#include "game/level/EntitiesLocator.h"
#include "game/level/GameController.h"
#include "game/opponents/RagdollController.h"

#include <string>

namespace game {

void readDeveloperKeys(GameController& controller) {
    using engine::Input;
    using engine::KeyCode;
    // The tests are separate, not a chain: with 1 and 4 both pressed, heroDead runs first and win
    // after it.
    if (Input::getKey(KeyCode::Alpha1)) {
        controller.heroDead();
        if (HeroController* heroController = EntitiesLocator::Instance().heroController.get()) {
            if (RagdollController* ragdoll =
                    heroController->gameObject().getComponentInChildren<RagdollController>(true)) {
                ragdoll->EnablePhysics();
            }
        }
    }
    if (Input::getKey(KeyCode::Alpha2)) {
        if (engine::GameObject* zone = engine::GameObject::find("Escape_Zone")) {
            if (EscapeZone* escape = zone->getComponent<EscapeZone>()) {
                escape->DevEscapeLose();
            }
        }
    }
    if (Input::getKey(KeyCode::Alpha3)) {
        // Reloading ends the call, so no later key acts on a level that is about to be replaced.
        const std::string scene = engine::SceneManager::activeScene().name;
        engine::SceneManager::loadScene(scene);
        return;
    }
    if (Input::getKey(KeyCode::Alpha4)) {
        controller.win();
    }
    if (Input::getKey(KeyCode::Alpha5)) {
        controller.AttamptEnemy();
    }
    // The order matters: breakIfAttached is called only once the key test has passed, and the
    // message appears only when it reports false.
    if (Input::getKeyDown(KeyCode::Space) && !engine::Debugger::breakIfAttached()) {
        engine::Log::info("Developer break key at level ", controller.CurrLevel(),
                          ": no debugger is attached, so the game plays on");
    }
}

} // namespace game
