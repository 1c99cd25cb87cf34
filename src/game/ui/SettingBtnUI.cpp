/*
 * Shows one of two scene looks on a settings switch from a flag of the level controller, with the
 * object's name choosing the flag. Awake takes the global controller and draws once; a later
 * change of the flag shows only when refresh is called again.
 */
#include "game/ui/SettingBtnUI.h"

#include "engine/ComponentRegistry.h"
#include "game/level/GameController.h"

namespace game {

void SettingBtnUI::Awake() {
    _gc = GameController::gameController;
    refresh();
}

void SettingBtnUI::refresh() {
    const GameController* controller = _gc.get();
    if (controller == nullptr) {
        return;
    }
    bool on = false;
    if (gameObject().name() == "VIBRO_Btn") {
        on = controller->VibroEnable();
    } else if (gameObject().name() == "SOUND_Btn") {
        on = controller->MusicEnable();
    } else {
        // An unknown name leaves both looks as they were.
        return;
    }
    if (engine::GameObject* look = enable.get()) {
        look->setActive(on);
    }
    if (engine::GameObject* look = disable.get()) {
        look->setActive(!on);
    }
}

void SettingBtnUI::describe(engine::ComponentDescriptor& descriptor) {
    descriptor.field("enable", &SettingBtnUI::enable).field("disable", &SettingBtnUI::disable);
}

REGISTER_COMPONENT(SettingBtnUI);

} // namespace game
