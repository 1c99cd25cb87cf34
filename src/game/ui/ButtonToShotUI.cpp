/*
 * Turns a press on the button into an aim on the camera rig found above the main camera. The
 * connection is tested on a press only until one test passes; _checkInet then stays set.
 */
#include "game/ui/ButtonToShotUI.h"

#include "engine/ComponentRegistry.h"
#include "engine/render/Camera.h"
#include "game/hero/CameraControll.h"
#include "game/level/EntitiesLocator.h"
#include "game/level/StaticSetting.h"
#include "game/ui/MainUI.h"

namespace game {

void ButtonToShotUI::Start() {
    _mainUI = EntitiesLocator::Instance().mainUI;
}

void ButtonToShotUI::OnPointerDown(engine::PointerEventData& eventData) {
    (void)eventData;
    const engine::Camera* camera = engine::Camera::main();
    CameraControll* rig = camera != nullptr ? camera->gameObject().getComponentInParent<CameraControll>() : nullptr;
    if (rig == nullptr) {
        return;
    }
    if (!_checkInet) {
        if (StaticSetting::internetDown()) {
            // Start's reference may be empty, so the locator is asked again at press time.
            if (MainUI* screen = _mainUI ? _mainUI.get() : EntitiesLocator::Instance().mainUI.get()) {
                screen->showInternetOff();
            }
            return;
        }
        _checkInet = true;
    }
    rig->gunGoToShot();
}

REGISTER_COMPONENT(ButtonToShotUI);

} // namespace game
