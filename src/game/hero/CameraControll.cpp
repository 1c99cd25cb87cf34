#include "game/hero/CameraControll.h"

#include "engine/ComponentRegistry.h"
#include "game/level/EntitiesLocator.h"
#include "game/level/GameController.h"
#include "game/ui/MainUI.h"

namespace game {

void CameraControll::Awake() { EntitiesLocator::Instance().cameraControll = engine::Ref<CameraControll>(this); }

void CameraControll::gunGoToPlace() { ++gunToPlaceCount; }

void CameraControll::levelWin(int levelMoney, int headShotMoney) {
    levelEnd = true;
    if (MainUI* ui = EntitiesLocator::Instance().mainUI.get()) {
        ui->winUI(levelMoney, headShotMoney);
    }
}

void CameraControll::levelLose() {
    levelEnd = true;
    if (MainUI* ui = EntitiesLocator::Instance().mainUI.get()) {
        const GameController* controller = GameController::gameController.get();
        ui->LoseUI(controller != nullptr && controller->LoseEscape());
    }
}

void CameraControll::levelResuraction() { levelEnd = false; }

void CameraControll::describe(engine::ComponentDescriptor& descriptor) {
    descriptor.field("levelEnd", &CameraControll::levelEnd);
}

REGISTER_COMPONENT(CameraControll);

} // namespace game
