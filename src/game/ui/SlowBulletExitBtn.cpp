/*
 * Ties the exit button to the curved-bullet mode. Awake hides the object when the controller is
 * absent or in another mode, so the mode must be set by then; Start wires the click.
 */
#include "game/ui/SlowBulletExitBtn.h"

#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "game/level/GameController.h"

namespace game {

void SlowBulletExitBtn::Awake() {
    _clickBtn = engine::Ref<engine::Button>(getComponent<engine::Button>());
    const GameController* controller = GameController::gameController.get();
    if (controller == nullptr || controller->gameType != GameController::GameTypes::SlowBullet) {
        gameObject().setActive(false);
    }
}

void SlowBulletExitBtn::Start() {
    if (engine::Button* button = _clickBtn.get()) {
        button->onClick().removeAllListeners();
        // The controller is looked up at click time, so the listener holds no pointer to it that
        // could go stale.
        button->onClick().addListener([] {
            if (GameController* controller = GameController::gameController.get()) {
                controller->ReturnOnExitSlowBulletMod();
            }
        });
    }
}

void SlowBulletExitBtn::describe(engine::ComponentDescriptor&) {}

REGISTER_COMPONENT(SlowBulletExitBtn);

} // namespace game
