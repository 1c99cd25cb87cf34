/*
 * Gives developers shortcuts into the resource ledger and the quests, and repeats log messages
 * with their kind and stack. The buttons reach their methods by the names registered in describe.
 * Ledger methods go through the controller cached in Awake, while quest methods look up the quest
 * controller on each call; either does nothing when its controller is missing. The log
 * subscription lasts from Awake to OnDestroy.
 */
#include "game/arcade/DevConsoleArcade.h"

#include "engine/ComponentRegistry.h"
#include "game/arcade/ArcadeGameController.h"
#include "game/arcade/QuestController.h"
#include "game/level/StaticSetting.h"

#include <string>

namespace game {
namespace {

// mainMoney is left out, so GetResurse and DropAllResurse don't touch it; SetStartResurse handles
// it on its own line.
constexpr ResursTypeEnum Materials[] = {ResursTypeEnum::wood, ResursTypeEnum::rock, ResursTypeEnum::woodBoard,
                                        ResursTypeEnum::arcadeMoney, ResursTypeEnum::MoneyCoin};

} // namespace

void DevConsoleArcade::Awake() {
    _gc = ArcadeGameController::Instance;
    if (!StaticSetting::runTime().DevMenuEnable) {
        return; // a console the HUD is about to remove hears nothing meanwhile
    }
    // The hook holds a reference instead of a raw this, so a message that arrives after the
    // console is gone is dropped.
    const engine::Ref<DevConsoleArcade> self(this);
    hook_ = engine::Log::subscribe([self](std::string_view message, std::string_view stack, engine::LogLevel level) {
        if (DevConsoleArcade* console = self.get()) {
            console->HandleLog(message, stack, level);
        }
    });
}

void DevConsoleArcade::OnDestroy() {
    // Zero means no subscription was made, as when the developer switch was off in Awake.
    if (hook_ != 0) {
        engine::Log::unsubscribe(hook_);
        hook_ = 0;
    }
}

void DevConsoleArcade::HandleLog(std::string_view message, std::string_view stack, engine::LogLevel level) {
    engine::Log::info(message, " ", engine::Log::kindName(level), " ", stack);
}

void DevConsoleArcade::GetResurse() {
    if (ArcadeGameController* controller = _gc.get()) {
        for (const ResursTypeEnum type : Materials) {
            controller->SetResurse(type, 100, true);
        }
    }
}

void DevConsoleArcade::DropAllResurse() {
    if (ArcadeGameController* controller = _gc.get()) {
        for (const ResursTypeEnum type : Materials) {
            controller->SpendResurse(type, 10000, true, false);
        }
    }
}

void DevConsoleArcade::ContractPlus1() {
    if (QuestController* quests = QuestController::Instance.get()) {
        quests->TrySetValue(QuestData::QuestTypeEnum::COMPLITING_CONTRACT, "", 1, ResursTypeEnum::none);
    }
}

void DevConsoleArcade::ComplitedQuest() {
    if (QuestController* quests = QuestController::Instance.get()) {
        quests->DebugComplitedQuest();
    }
}

void DevConsoleArcade::SetStartResurse() {
    ArcadeGameController* controller = _gc.get();
    if (controller == nullptr) {
        return;
    }
    // Spending has to come before the grants below, or it would take the starting amounts away
    // again.
    for (const ResursTypeEnum type : Materials) {
        controller->SpendResurse(type, 10000, true, false);
    }
    controller->SpendResurse(ResursTypeEnum::mainMoney, 10000, true, false);
    controller->SetResurse(ResursTypeEnum::arcadeMoney, 8, true);
    controller->SetResurse(ResursTypeEnum::MoneyCoin, 3, true);
    controller->SetResurse(ResursTypeEnum::mainMoney, 15, true);
}

void DevConsoleArcade::describe(engine::ComponentDescriptor& d) {
    d.method("GetResurse", &DevConsoleArcade::GetResurse)
        .method("DropAllResurse", &DevConsoleArcade::DropAllResurse)
        .method("ContractPlus1", &DevConsoleArcade::ContractPlus1)
        .method("ComplitedQuest", &DevConsoleArcade::ComplitedQuest)
        .method("SetStartResurse", &DevConsoleArcade::SetStartResurse);
}

REGISTER_COMPONENT(DevConsoleArcade);

} // namespace game
