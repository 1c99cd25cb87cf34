/*
 * Runs a building that is paid for in steps and then switches stage. Init restores or creates the
 * saved entry and shows the matching stage. GetResursToBuild takes a step of each kind owed,
 * lowers the price and throws a part for it; the part's landing comes back through partLanded,
 * which checks whether anything is still owed. CreateBuildComplite then saves, reports to the
 * quests, swaps the stages and opens the next place. The remaining price in _resursNeed, the
 * _isComplited flag and partsInFlight_ tie these steps together.
 */
#include "game/arcade/StayersOrGateBuilding.h"

#include "engine/ComponentRegistry.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Transform.h"
#include "engine/anim/Animator.h"
#include "engine/physics/SphereCollider.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "game/arcade/ArcadeGameController.h"
#include "game/arcade/ArcadeSetting.h"
#include "game/arcade/HeroControllerArcade.h"
#include "game/arcade/PaymentRule.h"
#include "game/arcade/PricePanel.h"
#include "game/arcade/QuestController.h"
#include "game/arcade/ResursPartPools.h"
#include "game/arcade/SoundControllerArcade.h"
#include "game/save/BuildSave.h"

#include <exception>

namespace game {
namespace {

void play(std::string_view clip) {
    if (SoundControllerArcade* sound = SoundControllerArcade::Sound.get()) {
        sound->playSound(clip, 1.0f, 0.0f, nullptr);
    }
}

} // namespace

void StayersOrGateBuilding::Awake() {
    Init();
}

void StayersOrGateBuilding::Init() {
    // A second run would load the saved entry again and replace the price and the built flag held
    // in memory.
    if (_init) {
        return;
    }
    _poolResurse = ResursPartPools::Instance;
    _setting = ArcadeSetting::Instanse;
    _gc = ArcadeGameController::Instance;
    if (engine::Transform* stage = transform().find("State_1")) {
        _stage_1 = engine::Ref<engine::GameObject>(stage->gameObject());
    }
    if (engine::Transform* stage = transform().find("State_2")) {
        _stage_2 = engine::Ref<engine::GameObject>(stage->gameObject());
        _animBuild = engine::Ref<engine::Animator>(stage->gameObject().getComponent<engine::Animator>());
    }
    if (engine::Transform* canvas = transform().find("State_1/Canvas_price")) {
        _canvas = engine::Ref<engine::GameObject>(canvas->gameObject());
        _canvasGroup = engine::Ref<engine::CanvasGroup>(canvas->gameObject().getComponent<engine::CanvasGroup>());
        _animCanvas = engine::Ref<engine::Animator>(canvas->gameObject().getComponent<engine::Animator>());
        if (engine::Animator* animator = _animCanvas.get()) {
            animator->setEnabled(false);
        }
    }
    _init = true;

    ArcadeGameController* controller = _gc.get();
    const BuildSave* saved = nullptr;
    if (controller != nullptr && controller->SaveData().Builds) {
        // Type and name must both match, so an entry of another building type with the same name
        // is passed over. The list, its entries and their names can each be absent and are tested
        // before use.
        for (const std::shared_ptr<BuildSave>& entry : *controller->SaveData().Builds) {
            if (entry && entry->BuildType == BuildSave::BuildTypeEnum::stayerOrGate && entry->Name &&
                *entry->Name == gameObject().name()) {
                saved = entry.get();
                break;
            }
        }
    }
    if (saved != nullptr) {
        std::vector<ResursData> price;
        // The saved counts are what is still owed, not the full cost: with 3 of 10 paid, the entry
        // holds 7. They replace the price set through the fields, and an entry without a list
        // leaves the price empty.
        if (saved->ResursNeed) {
            for (const std::shared_ptr<ResursDataSave>& entry : *saved->ResursNeed) {
                if (entry) {
                    price.emplace_back(entry->Val, entry->Type);
                }
            }
        }
        SetData(std::move(price), saved->IsBuilded);
    } else {
        // With no entry yet, the price from the described fields stands and the building asks for
        // its first save.
        SaveBuildData();
    }
    // Needs the restored flag, so it comes after SetData. The panel is then laid out from the
    // remaining price.
    showStage();
    if (engine::GameObject* canvas = _canvas.get()) {
        PricePanel::LayOut(*canvas, _backGroundImage.get(), _resursNeed, gameObject().name());
    }
}

void StayersOrGateBuilding::showStage() {
    if (engine::GameObject* stage = _stage_1.get()) {
        stage->setActive(!_isComplited);
    }
    if (engine::GameObject* stage = _stage_2.get()) {
        stage->setActive(_isComplited);
    }
}

// Changes the data alone; the stages and the price panel stay as they are until showStage and
// PricePanel are called.
void StayersOrGateBuilding::SetData(std::vector<ResursData> resursNeedType, bool isBuilded) {
    _resursNeed = std::move(resursNeedType);
    _isComplited = isBuilded;
}

void StayersOrGateBuilding::SaveBuildData() {
    if (ArcadeGameController* controller = _gc.get()) {
        controller->SaveBuildData(gameObject().name(), BuildSave::BuildTypeEnum::stayerOrGate);
    }
}

void StayersOrGateBuilding::WriteBuildEntry(BuildSave& entry) const {
    // This name is the key by which Init finds the entry again, so renaming the object cuts it off
    // from its saved progress.
    entry.Name = gameObject().name();
    entry.IsBuilded = _isComplited;
    entry.ResursNeed = ArcadeGameController::CopyPrice(_resursNeed);
}

void StayersOrGateBuilding::GetResursToBuild(HeroControllerArcade& hero) {
    ArcadeGameController* controller = _gc.get();
    if (_isComplited || controller == nullptr) {
        return;
    }
    bool paid = false;
    // One call takes at most one step of each kind. A kind with no step to take is skipped, and
    // the others can still be paid.
    for (ResursData& entry : _resursNeed) {
        const int step =
            PaymentRule::StepAmount(entry.ResursType, controller->GetResurse(entry.ResursType), entry.Count);
        if (step <= 0) {
            continue;
        }
        // The resource is spent and the price lowered by the same step before the part flies: a
        // count of 10 with a step of 2 becomes 8 at once. The landing changes neither number.
        controller->SpendResurse(entry.ResursType, step, true, false);
        entry.Count -= step;
        if (engine::GameObject* canvas = _canvas.get()) {
            PricePanel::Refresh(*canvas, _resursNeed);
        }
        DropFlyResursToBuild(hero.transform().position(), transform().position(), entry.ResursType);
        paid = true;
    }
    // DropFlyResursToBuild can return without throwing a part, and then no landing would run the
    // check. With parts in the air the check is left to them, and the first to land finishes the
    // building if nothing is owed, even if others are still flying.
    if (paid && partsInFlight_ == 0 && PaymentRule::Owed(_resursNeed) == 0) {
        CheckComplitedBuild();
    }
}

void StayersOrGateBuilding::StartAnim() {
    if (engine::Animator* animator = _animCanvas.get()) {
        animator->setEnabled(true);
        animator->play("play");
        // Raises a partly faded canvas to full alpha, so that the price can be read while it is
        // being paid.
        if (engine::CanvasGroup* group = _canvasGroup.get(); group != nullptr && group->alpha() < 1.0f) {
            group->setAlpha(1.0f);
        }
    }
}

void StayersOrGateBuilding::StopAnim() {
    if (engine::Animator* animator = _animCanvas.get()) {
        animator->setEnabled(false);
    }
}

engine::Routine StayersOrGateBuilding::WaitAndStopAnim() {
    co_await engine::Wait{0.5f};
    StopAnim();
}

void StayersOrGateBuilding::DropFlyResursToBuild(const glm::vec3& start, const glm::vec3& end, ResursTypeEnum type) {
    // Comes before the early returns, so a payment that throws no part still animates the canvas.
    StartAnim();
    ArcadeSetting* setting = _setting.get();
    if (setting != nullptr && !setting->CanRespawnNewPart()) {
        return;
    }
    ResursPartPools* pools = _poolResurse.get();
    engine::GameObject* part = pools != nullptr ? pools->GetPoolPart(type) : nullptr;
    if (part == nullptr) {
        return;
    }
    if (auto* trigger = part->getComponent<engine::SphereCollider>()) {
        trigger->setEnabled(false);
    }
    // The part starts one unit above the given point: from a height of 0 it leaves at 1.
    part->transform().setPosition(start + glm::vec3(0.0f, 1.0f, 0.0f));
    part->setActive(true);
    // Counted before the jump, because without settings the landing runs at once, inside this
    // call, and takes one off again.
    ++partsInFlight_;
    // The flight can outlast the building, so the callback holds Refs instead of pointers. If the
    // building is gone, the part goes straight to the pool, or is just hidden when there is no
    // pool either.
    const engine::Ref<StayersOrGateBuilding> self(this);
    const engine::Ref<engine::GameObject> flying(part);
    auto landed = [self, flying, type] {
        engine::GameObject* object = flying.get();
        if (object == nullptr) {
            return;
        }
        if (StayersOrGateBuilding* building = self.get()) {
            building->partLanded(*object, type);
        } else if (ResursPartPools* back = ResursPartPools::Instance.get()) {
            back->SetToPool(type, *object);
        } else {
            object->setActive(false);
        }
    };
    if (setting != nullptr) {
        setting->MyDoJump(*part, end, std::move(landed));
    } else {
        landed();
    }
}

void StayersOrGateBuilding::partLanded(engine::GameObject& part, ResursTypeEnum type) {
    if (partsInFlight_ > 0) {
        --partsInFlight_;
    }
    if (ResursPartPools* pools = _poolResurse.get()) {
        pools->SetToPool(type, part);
    } else {
        part.setActive(false);
    }
    play("sound/Arcade_sounds/Collect");
    CheckComplitedBuild();
    if (!gameObject().activeInHierarchy()) {
        return;
    }
    // Each landing restarts the half-second wait. Landings at 0.0 and 0.3 seconds stop the
    // animation at 0.8, not at 0.5.
    if (_waitCor.valid()) {
        stopRoutine(_waitCor);
    }
    _waitCor = startRoutine(WaitAndStopAnim());
}

void StayersOrGateBuilding::CheckComplitedBuild() {
    // Parts that land after the building is finished end here, so the completion steps do not run
    // twice.
    if (_isComplited || PaymentRule::Owed(_resursNeed) != 0) {
        return;
    }
    // An exception is logged and kept out of the landing callback. The flag is set first in
    // CreateBuildComplite, so a failure there is not tried again by later landings.
    try {
        CreateBuildComplite();
    } catch (const std::exception& error) {
        engine::Log::error("StayersOrGateBuilding \"", gameObject().name(), "\": finishing failed: ", error.what());
    }
}

void StayersOrGateBuilding::CreateBuildComplite() {
    // Must be set first: WriteBuildEntry stores this flag and showStage picks the stage by it.
    _isComplited = true;
    play("sound/Arcade_sounds/Build");
    SaveBuildData();
    if (QuestController* quests = QuestController::Instance.get()) {
        // Quests and the next place go by NameForDependens, while the saved entry goes by the
        // object's name.
        quests->TrySetValue(QuestData::QuestTypeEnum::BUILD_BUILDING, NameForDependens, 1, ResursTypeEnum::none);
    }
    // "State_2" is shown before its animator plays: an animator on an inactive object has no controller bound yet.
    showStage();
    if (engine::Animator* animator = _animBuild.get()) {
        animator->setEnabled(true);
        animator->play(Type == TypeEnum::gate ? "Builded_gates" : "Builded_stairs");
    }
    if (ArcadeGameController* controller = _gc.get()) {
        controller->OpenNextBuild(NameForDependens);
    }
}

void StayersOrGateBuilding::describe(engine::ComponentDescriptor& d) {
    // Runtime state is left out: Init looks up the references and takes the built flag from the
    // saved entry.
    d.field("Type", &StayersOrGateBuilding::Type)
        .field("_resursNeed", &StayersOrGateBuilding::_resursNeed)
        .field("NameForDependens", &StayersOrGateBuilding::NameForDependens)
        .field("_backGroundImage", &StayersOrGateBuilding::_backGroundImage);
}

REGISTER_COMPONENT(StayersOrGateBuilding);

} // namespace game
