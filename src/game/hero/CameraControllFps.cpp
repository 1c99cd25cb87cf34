#include "game/hero/CameraControllFps.h"

#include "engine/ComponentRegistry.h"
#include "game/level/EntitiesLocator.h"
#include "game/ui/MainUI.h"

namespace game {

void CameraControllFps::Awake() {
    EntitiesLocator::Instance().cameraControllFps = engine::Ref<CameraControllFps>(this);
}

void CameraControllFps::levelWin(int levelMoney, int headShotMoney) {
    levelEnd = true;
    if (MainUI* ui = EntitiesLocator::Instance().mainUI.get()) {
        ui->winUI(levelMoney, headShotMoney);
    }
}

void CameraControllFps::levelLose() {
    levelEnd = true;
    if (MainUI* ui = EntitiesLocator::Instance().mainUI.get()) {
        ui->LoseUI(false);
    }
}

void CameraControllFps::levelResuraction() {
    levelEnd = false;
}

void CameraControllFps::describe(engine::ComponentDescriptor& descriptor) {
    descriptor.field("levelEnd", &CameraControllFps::levelEnd);
}

REGISTER_COMPONENT(CameraControllFps);

} // namespace game
