/*
 * Each payment step takes resources from the ledger, lowers the price list by the same amount and
 * throws a part at the site. When a part lands, CheckComplitedBuild looks at the debt and, at
 * zero, CreateBuildComplite replaces the site with its building. Steps that throw nothing are
 * covered by finishIfPaid, which waits while parts are in the air. SetData needs the canvas found
 * in Awake, so it has to come after it.
 */
#include "game/arcade/BuildingConstruction.h"

#include "engine/ComponentRegistry.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/anim/Animator.h"
#include "engine/physics/SphereCollider.h"
#include "engine/ui/RectTransform.h"
#include "game/arcade/ArcadeGameController.h"
#include "game/arcade/ArcadeSetting.h"
#include "game/arcade/BuildSpawner.h"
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

// Without a sound controller the clip is skipped and the building work goes on.
void play(std::string_view clip) {
    if (SoundControllerArcade* sound = SoundControllerArcade::Sound.get()) {
        sound->playSound(clip, 1.0f, 0.0f, nullptr);
    }
}

} // namespace

void BuildingConstruction::Awake() {
    _poolResurse = ResursPartPools::Instance;
    _setting = ArcadeSetting::Instanse;
    _gc = ArcadeGameController::Instance;
    if (engine::Transform* canvas = transform().find("Canvas_price")) {
        _canvas = engine::Ref<engine::GameObject>(canvas->gameObject());
        _animBuild = engine::Ref<engine::Animator>(canvas->gameObject().getComponent<engine::Animator>());
    }
}

void BuildingConstruction::Start() {
    // A site that the file or its place hands over with nothing owed (its last step threw no part, or the process
    // ended before the finish) is finished now rather than left standing for good.
    finishIfPaid();
}

void BuildingConstruction::SetData(std::shared_ptr<PriceList> resursNeedType, std::string nameCompliteBuild) {
    // The list is shared with the caller, who therefore sees every payment. Null becomes an empty
    // list, so _resursNeed can be dereferenced without a check.
    _resursNeed = resursNeedType ? std::move(resursNeedType) : std::make_shared<PriceList>();
    _nameCompliteBuild = std::move(nameCompliteBuild);
    if (engine::GameObject* canvas = _canvas.get()) {
        PricePanel::LayOut(*canvas, _backGroundImage.get(), *_resursNeed, gameObject().name());
    }
}

void BuildingConstruction::GetResursToBuild(HeroControllerArcade& hero) {
    ArcadeGameController* controller = _gc.get();
    if (_isComplited || controller == nullptr) {
        return;
    }
    bool paid = false;
    for (std::size_t i = 0; i < _resursNeed->size(); ++i) {
        const ResursTypeEnum kind = (*_resursNeed)[i].ResursType;
        // The step is worked out from the ledger's stock and the amount still owed; an entry that
        // gets no step is passed over and the others are still paid.
        const int step = PaymentRule::StepAmount(kind, controller->GetResurse(kind), (*_resursNeed)[i].Count);
        if (step <= 0) {
            continue;
        }
        if (kind == ResursTypeEnum::MoneyCoin) {
            // Coins are paid at intervals, while other kinds pay on every call. Without settings
            // the gap is 1.25 * 0.08 = 0.1 s, so after a coin at 10.0 s the next waits until about
            // 10.1 s. The very low start value of lastTimeCoinReceived lets the first coin
            // through.
            const float spacing = 1.25f * (_setting ? _setting->TimeBeforeNewPartResurs : 0.08f);
            const float now = engine::Time::time();
            if (now - lastTimeCoinReceived < spacing) {
                continue;
            }
            lastTimeCoinReceived = now;
        }
        // The ledger and the price must move by the same step, or the hero would pay more or less
        // than the site records.
        controller->SpendResurse(kind, step, true, false);
        (*_resursNeed)[i].Count -= step;
        if (engine::GameObject* canvas = _canvas.get()) {
            PricePanel::Refresh(*canvas, *_resursNeed);
        }
        // Coins skip the limit on new parts, as their own interval already thins them out.
        DropFlyResursToBuild(hero.transform().position(), transform().position(), kind,
                             kind != ResursTypeEnum::MoneyCoin);
        paid = true;
    }
    if (paid) {
        // If the last step threw no part, no landing will come to finish the site, so it is
        // checked here as well.
        finishIfPaid();
    }
}

void BuildingConstruction::DropFlyResursToBuild(const glm::vec3& start, const glm::vec3& end, ResursTypeEnum type,
                                                bool spawnLimitCheck) {
    // The price animation runs while parts are arriving; CheckComplitedBuild switches it off at a
    // landing.
    if (engine::Animator* animator = _animBuild.get(); animator != nullptr && !animator->enabled()) {
        animator->setEnabled(true);
    }
    ArcadeSetting* setting = _setting.get();
    if (spawnLimitCheck && setting != nullptr && !setting->CanRespawnNewPart()) {
        return; // the payment stands; only the picture of it is thinned
    }
    ResursPartPools* pools = _poolResurse.get();
    engine::GameObject* part = pools != nullptr ? pools->GetPoolPart(type) : nullptr;
    if (part == nullptr) {
        return;
    }
    // A part thrown at a site is never an item the hero could pick up on its way.
    if (auto* trigger = part->getComponent<engine::SphereCollider>()) {
        trigger->setEnabled(false);
    }
    part->transform().setPosition(start + glm::vec3(0.0f, 1.0f, 0.0f));
    part->setActive(true);
    // Counted before the jump starts, because without settings the part lands inside this call and
    // partLanded takes it off again.
    ++partsInFlight_;
    const engine::Ref<BuildingConstruction> self(this);
    const engine::Ref<engine::GameObject> flying(part);
    auto landed = [self, flying, type] {
        engine::GameObject* object = flying.get();
        if (object == nullptr) {
            return;
        }
        // A site marked for destruction can still be reached through its Ref; a part landing then
        // goes to the pool without running partLanded.
        if (BuildingConstruction* site = self.get(); site != nullptr && !site->isDestroyPending()) {
            site->partLanded(*object, type);
        } else if (ResursPartPools* back = ResursPartPools::Instance.get()) {
            back->SetToPool(type, *object); // its site is gone: only the pool takes it back
        } else {
            object->setActive(false);
        }
    };
    if (setting != nullptr) {
        setting->MyDoJump(*part, end, std::move(landed));
    } else {
        // With no settings to run the jump, the part is put at its goal and lands at once, so
        // pooling and the finish check still happen.
        part->transform().setPosition(end);
        landed();
    }
}

void BuildingConstruction::partLanded(engine::GameObject& part, ResursTypeEnum type) {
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
}

void BuildingConstruction::finishIfPaid() {
    // Used where no landing has just happened; while a part is in the air this does nothing and
    // leaves the finish to that landing.
    if (!_isComplited && partsInFlight_ == 0 && PaymentRule::Owed(*_resursNeed) == 0) {
        CheckComplitedBuild();
    }
}

void BuildingConstruction::CheckComplitedBuild() {
    if (engine::Animator* animator = _animBuild.get()) {
        animator->setEnabled(false);
    }
    // Several parts may land after the debt is gone, and _isComplited lets only the first of them
    // build.
    if (_isComplited || PaymentRule::Owed(*_resursNeed) != 0) {
        return;
    }
    // This can run inside a landing callback, so a failure is logged here and does not pass into
    // the code that moves the part.
    try {
        CreateBuildComplite();
    } catch (const std::exception& error) {
        engine::Log::error("BuildingConstruction \"", gameObject().name(), "\": finishing failed: ", error.what());
    }
}

void BuildingConstruction::CreateBuildComplite() {
    // Set first, so that the entry saved below has IsBuilded true and a repeated check cannot
    // spawn a second building.
    _isComplited = true;
    play("sound/Arcade_sounds/Build");
    engine::GameObject* building =
        BuildSpawner::Spawn(_nameCompliteBuild, transform().position(), transform().rotation(), transform().parent());
    // The site's own entry is written even when the template could not be spawned.
    SaveBuildData();
    ArcadeGameController* controller = _gc.get();
    if (building != nullptr && controller != nullptr) {
        // A station the building carries makes its own entry, with its kind; a plain building gets one of kind none.
        ISaveBuildData* saveable = nullptr;
        // The first component that can save itself is used, and the search stops there.
        for (const auto& component : building->components()) {
            if ((saveable = dynamic_cast<ISaveBuildData*>(component.get())) != nullptr) {
                break;
            }
        }
        if (saveable != nullptr) {
            saveable->SaveBuildData();
        } else {
            controller->SaveBuildData(building->name(), BuildSave::BuildTypeEnum::none);
        }
    }
    if (QuestController* quests = QuestController::Instance.get()) {
        quests->TrySetValue(QuestData::QuestTypeEnum::BUILD_BUILDING, _nameCompliteBuild, 1, ResursTypeEnum::none);
    }
    if (building != nullptr) {
        BuildSpawner::PlayBuildAnimation(*building);
    }
    if (controller != nullptr) {
        // The next building is looked up by the template name, without the clone suffix that the
        // spawned object carries.
        controller->OpenNextBuild(_nameCompliteBuild);
        controller->TryShowAdsInterstitial();
    }
    // Comes last, since the steps above still use the site's name, transform and entry.
    engine::destroy(gameObject());
}

void BuildingConstruction::SaveBuildData() {
    if (ArcadeGameController* controller = _gc.get()) {
        controller->SaveBuildData(gameObject().name(), BuildSave::BuildTypeEnum::buildingConstrictor);
    }
}

void BuildingConstruction::WriteBuildEntry(BuildSave& entry) const {
    entry.IsBuilded = _isComplited;
    entry.NameBuild = _nameCompliteBuild;
    entry.NameStroika = gameObject().name();
    // Payments lower the counts in this list, so the entry holds what is still owed: a price of 20
    // with 5 paid is saved as 15.
    entry.ResursNeed = ArcadeGameController::CopyPrice(*_resursNeed);
}

void BuildingConstruction::describe(engine::ComponentDescriptor& d) {
    d.field("_backGroundImage", &BuildingConstruction::_backGroundImage);
}

REGISTER_COMPONENT(BuildingConstruction);

} // namespace game
