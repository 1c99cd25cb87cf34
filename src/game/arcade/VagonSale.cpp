/*
 * Exchanges arcade money for main money one unit per call, changing the ledger first and showing
 * the flying parts afterwards. Start looks up the controller, the pivots and the animator that the
 * later calls use. A step that can't be made stops the animation and leaves the ledger as it was.
 */
#include "game/arcade/VagonSale.h"

#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Routine.h"
#include "engine/Transform.h"
#include "engine/anim/Animator.h"
#include "game/arcade/ArcadeGameController.h"
#include "game/arcade/ArcadeSetting.h"
#include "game/arcade/QuestController.h"
#include "game/arcade/StationLook.h"

#include <functional>

namespace game {

void VagonSale::Start() {
    _gc = ArcadeGameController::Instance;
    _inPoint = engine::Ref<engine::Transform>(transform().find("Pivot_Res_In"));
    _outPoint = engine::Ref<engine::Transform>(transform().find("Pivot_Res_Out"));
    if (const engine::Transform* animated = transform().find("Build_animated")) {
        _animBuild = engine::Ref<engine::Animator>(animated->gameObject().getComponent<engine::Animator>());
    }
}

// Takes the first arcadeMoney entry in the list, so a duplicate further down has no effect. An
// entry with Count 0 is still a price, unlike nullopt.
std::optional<int> VagonSale::ArcadeMoneyPrice() {
    if (const ArcadeSetting* setting = ArcadeSetting::Instanse.get()) {
        for (const ResursData& entry : setting->SaleResursSetting) {
            if (entry.ResursType == ResursTypeEnum::arcadeMoney) {
                return entry.Count;
            }
        }
    }
    return std::nullopt;
}

void VagonSale::StopAnim() {
    StationLook::SetAnimatorEnabled(_animBuild.get(), false);
}

void VagonSale::StartAnim() {
    StationLook::SetAnimatorEnabled(_animBuild.get(), true);
}

bool VagonSale::OnlyArcadeMoneyResurs() const {
    const ArcadeGameController* gc = _gc.get();
    return gc != nullptr && gc->HaveOnlyArcadeMoneyResurs();
}

// With no controller this says empty and OnlyArcadeMoneyResurs says false, so neither answer
// invites a sale.
bool VagonSale::ResursIsEmpty() const {
    const ArcadeGameController* gc = _gc.get();
    return gc == nullptr || gc->ResursIsEmpty();
}

void VagonSale::SellArcadeMoney(HeroControllerArcade& /*hero*/) {
    ArcadeGameController* gc = _gc.get();
    if (gc == nullptr || gc->GetResurse(ResursTypeEnum::arcadeMoney) <= 0) {
        StopAnim();
        return;
    }
    // Without a price the coin would be taken for nothing: the scene is wrong, and the player keeps his money.
    const std::optional<int> price = ArcadeMoneyPrice();
    if (!price) {
        // The step can repeat on each physics step, so the error is logged once per wagon.
        if (!_priceMissingLogged) {
            _priceMissingLogged = true;
            engine::Log::error("The wagon has no sale price of arcade money: nothing is exchanged");
        }
        StopAnim();
        return;
    }
    StartAnim();
    // With a price of 5, one call spends 1 arcade money and hands 5 to the main money.
    gc->SpendResurse(ResursTypeEnum::arcadeMoney, 1, true, false);
    gc->SetResurse(ResursTypeEnum::mainMoney, *price, true);
    if (QuestController* quests = QuestController::Instance.get()) {
        quests->TrySetValue(QuestData::QuestTypeEnum::SELL_RESURS, "", 1, ResursTypeEnum::arcadeMoney);
    }
    ArcadeSetting* setting = ArcadeSetting::Instanse.get();
    // The gate limits only the visuals: returning here leaves a finished exchange with no parts
    // shown.
    if (setting == nullptr || !setting->CanRespawnNewPart()) {
        return;
    }
    const engine::Transform* in = _inPoint.get();
    const engine::Transform* out = _outPoint.get();
    const glm::vec3 into = in != nullptr ? in->position() : transform().position();
    const glm::vec3 from = out != nullptr ? out->position() : transform().position();
    // The callback may run after the wagon is gone, so it holds a Ref and checks it instead of
    // capturing this.
    const engine::Ref<VagonSale> self(this);
    StationLook::JumpPartFromHero(ResursTypeEnum::arcadeMoney, into, [self, from] {
        if (VagonSale* vagon = self.get()) {
            // The start point is a parameter because parameters are copied into the coroutine
            // frame, while captures would die with the temporary lambda at the first wait.
            vagon->startRoutine([](glm::vec3 start) -> engine::Routine {
                co_await engine::Wait{0.2f};
                StationLook::FlyPartToHero(ResursTypeEnum::mainMoney, start);
            }(from));
        }
    });
}

void VagonSale::describe(engine::ComponentDescriptor&) {}

REGISTER_COMPONENT(VagonSale);

} // namespace game
