/*
 * Turns stored input units into output units over time, and handles the station's loading,
 * unloading, upgrades, saving and rewarded bonus. Loading takes units from the controller's ledger
 * into the input store; Update consumes a batch, runs the timer and adds one output unit, which
 * unloading returns to the ledger. Capacities follow from the current level, so they are
 * recomputed whenever the level changes. Awake or ReadBuildEntry restores saved state through
 * SetData, while Start finds the canvas that refreshLook writes to.
 */
#include "game/arcade/ProdactionBuild.h"

#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/anim/Animator.h"
#include "engine/ui/Image.h"
#include "game/arcade/ArcadeGameController.h"
#include "game/arcade/ArcadeMainUi.h"
#include "game/arcade/ArcadeRecordFields.h"
#include "game/arcade/ArcadeSetting.h"
#include "game/arcade/HeroControllerArcade.h"
#include "game/arcade/StationLook.h"
#include "game/save/BuildSave.h"
#include "game/services/MaxAdsArcade.h"

#include <algorithm>
#include <limits>

namespace game {
namespace {

constexpr float AdsGuardSeconds = 2.0f;

// Brings a 64-bit result back into int range, with negative values becoming 0.
int saturate(long long value) {
    return static_cast<int>(std::clamp<long long>(value, 0, std::numeric_limits<int>::max()));
}

} // namespace

void ProdactionBuild::Awake() {
    _gc = ArcadeGameController::Instance;
    _awake = true;
    _maxCapacityIn = capacity(_startCapacityIn, _capacityLevelIn, _currLevel);
    _maxCapacityOut = capacity(_startCapacityOut, _capacityLevelOut, _currLevel);
    if (const ArcadeGameController* gc = _gc.get()) {
        // Looks the entry up by object name; an entry of another build type is ignored and the
        // authored start values stay.
        const std::shared_ptr<BuildSave> entry = gc->FindBuildEntry(gameObject().name());
        if (entry && entry->BuildType == BuildSave::BuildTypeEnum::prodaction) {
            SetData(entry->level, entry->InResurs, entry->OutResurs, entry->FreeAdsBtnData);
        }
    }
}

void ProdactionBuild::Start() {
    _gc = ArcadeGameController::Instance;
    _ads = MaxAdsArcade::Instance;
    SetMaxCapacity();
    _timeToCreateResursInner = _timeToCreateResurs;
    _canvas = engine::Ref<engine::Transform>(transform().find("Canvas_sub"));
    if (const engine::Transform* canvas = _canvas.get()) {
        _animBuild = engine::Ref<engine::Animator>(canvas->gameObject().getComponent<engine::Animator>());
        StationLook::SetIcon(*canvas, "Res_colected/res_icon", _resursInType);
        StationLook::SetIcon(*canvas, "Res_sub/res_icon", _resursOutType);
    }
    refreshLook();
}

// Linear in the level, and computed in 64 bits so a large product is capped and does not wrap.
// Start 10 with 5 per level gives 20 at level 2.
int ProdactionBuild::capacity(int start, int perLevel, long long level) noexcept {
    return saturate(static_cast<long long>(start) + static_cast<long long>(perLevel) * level);
}

void ProdactionBuild::SetMaxCapacity() {
    _maxCapacityIn = capacity(_startCapacityIn, _capacityLevelIn, _currLevel);
    _maxCapacityOut = capacity(_startCapacityOut, _capacityLevelOut, _currLevel);
}

void ProdactionBuild::SetData(int currLevel, int currCapasIn, int currCapasOut,
                              std::shared_ptr<FreeAdsBtnDataSave> dataAds) {
    // Level n pays for its upgrade with entry n - 1, so three entries allow levels 1 to 4: a saved
    // 0 becomes 1 and a saved 9 becomes 4. The level must be set before the capacities, which
    // bound the stock below.
    _currLevel = std::clamp(currLevel, 1, static_cast<int>(_resursForUpdate.size()) + 1);
    SetMaxCapacity();
    // The input of a cycle that ran when the file was written comes back on top of a full store: it is the
    // player's, and the next cycle takes it at once.
    _currCapacityIn = std::clamp(currCapasIn, 0, saturate(static_cast<long long>(_maxCapacityIn) + _needInForOutOne));
    _currCapacityOut = std::clamp(currCapasOut, 0, _maxCapacityOut);
    if (dataAds) {
        _freeAdsData = std::move(dataAds);
    }
    // The countdown runs only while the bonus is unavailable. If it is unavailable with no time
    // left, Update would never count it down, so it is made available right here.
    _resursRespawnAdsInnet = _freeAdsData->CanShow ? 0.0f : std::max(_freeAdsData->RespawnTime, 0.0f);
    if (!_freeAdsData->CanShow && _resursRespawnAdsInnet <= 0.0f) {
        _freeAdsData->CanShow = true;
    }
    // No cycle resumes after a load. SavedCapacityIn has already put the running batch back into
    // the input count, so continuing the cycle would use that batch twice.
    _startProccess = false;
    refreshLook();
}

// A running cycle has already taken its batch out of the store, so the batch is added back for the
// save. With 4 units stored and a batch of 3 in work this gives 7. The elapsed time is not
// included.
int ProdactionBuild::SavedCapacityIn() const noexcept {
    return saturate(static_cast<long long>(_currCapacityIn) + (_startProccess ? _needInForOutOne : 0));
}

void ProdactionBuild::Update() {
    if (_startProccess) {
        _timeToCreateResursInner -= engine::Time::scaledDelta();
        // The filled share of the bar: 1 second left of 4 gives 0.75. A duration of 0 skips the
        // division.
        float fill = _timeToCreateResurs > 0.0f ? 1.0f - _timeToCreateResursInner / _timeToCreateResurs : 1.0f;
        if (_timeToCreateResursInner <= 0.0f) {
            _startProccess = false;
            _currCapacityOut = std::min(_currCapacityOut + 1, std::numeric_limits<int>::max());
            fill = 0.0f;
            refreshLook();
        }
        if (const engine::Transform* canvas = _canvas.get()) {
            if (const engine::Transform* bar = canvas->find("Bar/Bar")) {
                if (auto* image = bar->gameObject().getComponent<engine::Image>()) {
                    image->setFillAmount(fill);
                }
            }
        }
    } else if (_needInForOutOne > 0 && _currCapacityIn >= _needInForOutOne && _currCapacityOut < _maxCapacityOut) {
        // The batch is paid when the cycle starts, not when it ends. The checks above need a full
        // batch and free output room, and a batch size of 0 or less never starts a cycle.
        _currCapacityIn -= _needInForOutOne;
        _timeToCreateResursInner = _timeToCreateResurs;
        _startProccess = true;
        refreshLook();
    }
    // Testing for a positive value first makes the bonus available once, on the frame the
    // countdown runs out.
    if (_resursRespawnAdsInnet > 0.0f) {
        _resursRespawnAdsInnet -= engine::Time::scaledDelta();
        if (_resursRespawnAdsInnet <= 0.0f) {
            _freeAdsData->CanShow = true;
        }
    }
}

void ProdactionBuild::refreshLook() {
    if (const engine::Transform* canvas = _canvas.get()) {
        StationLook::SetText(*canvas, "Res_colected",
                             std::to_string(_currCapacityIn) + "/" + std::to_string(_maxCapacityIn));
        StationLook::SetText(*canvas, "Res_sub",
                             std::to_string(_currCapacityOut) + "/" + std::to_string(_maxCapacityOut));
    }
}

void ProdactionBuild::GetResursToHeroForLoad(HeroControllerArcade& /*hero*/) {
    ArcadeGameController* gc = _gc.get();
    if (gc == nullptr || gc->GetResurse(_resursInType) <= 0) {
        return;
    }
    gc->SpendResurse(_resursInType, 1, true, false);
    // The upper bound is the larger of capacity and current stock, so a store restored above its
    // capacity is not cut back: 12 units with a capacity of 10 stay 12.
    _currCapacityIn = std::clamp(_currCapacityIn + 1, 0, std::max(_maxCapacityIn, _currCapacityIn));
    refreshLook();
    ArcadeSetting* setting = ArcadeSetting::Instanse.get();
    if (setting != nullptr && setting->CanRespawnNewPart()) {
        StationLook::JumpPartFromHero(_resursInType, transform().position());
    }
}

// The hero argument is unused; the unit goes to the controller's ledger. The animator is switched
// on with each unit handed out and off when a call finds the store empty.
void ProdactionBuild::GetOutResursToHero(HeroControllerArcade& /*hero*/) {
    if (_currCapacityOut <= 0) {
        StationLook::SetAnimatorEnabled(_animBuild.get(), false);
        return;
    }
    --_currCapacityOut;
    if (ArcadeGameController* gc = _gc.get()) {
        gc->SetResurse(_resursOutType, 1, true);
    }
    refreshLook();
    StationLook::SetAnimatorEnabled(_animBuild.get(), true);
    ArcadeSetting* setting = ArcadeSetting::Instanse.get();
    if (setting != nullptr && setting->CanRespawnNewPart()) {
        StationLook::FlyPartToHero(_resursOutType, transform().position() + glm::vec3(0.0f, 1.0f, 0.0f));
    }
}

void ProdactionBuild::WriteBuildEntry(BuildSave& entry) const {
    entry.InResurs = SavedCapacityIn();
    entry.OutResurs = _currCapacityOut;
    entry.level = _currLevel;
    // The entry refers to the same bonus data as the station, so later changes to CanShow show up
    // in it too.
    entry.FreeAdsBtnData = _freeAdsData;
}

// A station put back by the rebuild carries a spawned name, so it learns its entry from the rebuild.
void ProdactionBuild::ReadBuildEntry(const BuildSave& entry) {
    if (entry.BuildType == BuildSave::BuildTypeEnum::prodaction) {
        SetData(entry.level, entry.InResurs, entry.OutResurs, entry.FreeAdsBtnData);
    }
}

void ProdactionBuild::SaveBuildData() {
    if (ArcadeGameController* gc = _gc.get(); gc != nullptr && _awake) {
        gc->SaveBuildData(gameObject().name(), BuildSave::BuildTypeEnum::prodaction);
    }
}

// --- Levels ------------------------------------------------------------------------------------------------------

ResursTypeEnum ProdactionBuild::GetMainResurs(bool main) const {
    return main ? _resursInType : _resursOutType;
}

int ProdactionBuild::GetCapacityInLevel(bool main) const {
    return main ? _capacityLevelIn : _capacityLevelOut;
}

// The info window asks with true and shows the output side.
int ProdactionBuild::GetMaxCapacityResurs(int nextLevel, bool main) const {
    // nextLevel is an offset from the current level: at level 2, passing 1 gives the capacity at
    // level 3 and 0 the present one.
    const long long level = static_cast<long long>(nextLevel) + _currLevel;
    return main ? capacity(_startCapacityOut, _capacityLevelOut, level)
                : capacity(_startCapacityIn, _capacityLevelIn, level);
}

ResursData ProdactionBuild::GetResursUpdateInfo() const {
    return IsMaxLevel() ? _resursForUpdate[static_cast<std::size_t>(_currLevel - 1)] : ResursData();
}

// True while the list has an upgrade entry for the current level, so another upgrade can be
// bought. With three entries, levels 1 to 3 give true and level 4 gives false. GetResursUpdateInfo
// relies on this before indexing.
bool ProdactionBuild::IsMaxLevel() const {
    return _currLevel >= 1 && static_cast<std::size_t>(_currLevel - 1) < _resursForUpdate.size();
}

int ProdactionBuild::GetCostUpgrade() const {
    return GetResursUpdateInfo().Count;
}

bool ProdactionBuild::CanUpgrade() const {
    const ArcadeGameController* gc = _gc.get();
    if (!IsMaxLevel() || gc == nullptr) {
        return false;
    }
    const ResursData cost = GetResursUpdateInfo();
    return gc->GetResurse(cost.ResursType) >= cost.Count;
}

void ProdactionBuild::UpgradeBuildData() {
    if (!CanUpgrade()) {
        return;
    }
    // Read before the level goes up, because the cost is indexed by the current level.
    const ResursData cost = GetResursUpdateInfo();
    if (ArcadeGameController* gc = _gc.get()) {
        gc->SpendResurse(cost.ResursType, cost.Count, true, false);
    }
    ++_currLevel;
    SetMaxCapacity();
    refreshLook();
    SaveBuildData();
}

// --- Rewarded bonus ----------------------------------------------------------------------------------------------

bool ProdactionBuild::CanShowAds() const {
    return _freeAdsData->CanShow && _freeAdsData->TypeResurs != ResursTypeEnum::none && _freeAdsData->Count > 0;
}

void ProdactionBuild::AdsComplited() {
    MaxAdsArcade* ads = _ads.get();
    if (_showRewartStart || ads == nullptr) {
        return;
    }
    _showRewartStart = true;
    startRoutine(releaseAdsGuard());
    // The callbacks may run after this station is gone, so they hold a reference and test it
    // before use.
    const engine::Ref<ProdactionBuild> self(this);
    ads->ShowRewards(
        "prodaction_resurs",
        [self] {
            if (ProdactionBuild* station = self.get()) {
                station->adsWatched();
            }
        },
        [self] {
            if (ProdactionBuild* station = self.get()) {
                station->_showRewartStart = false;
            }
        });
}

void ProdactionBuild::adsWatched() {
    _showRewartStart = false;
    if (ArcadeGameController* gc = _gc.get()) {
        gc->SetResurse(_freeAdsData->TypeResurs, _freeAdsData->Count, true);
    }
    _freeAdsData->CanShow = false;
    _resursRespawnAdsInnet = _freeAdsData->RespawnTime;
    // With no respawn time Update has nothing to count down, so the bonus becomes available again
    // at once.
    if (_resursRespawnAdsInnet <= 0.0f) {
        _freeAdsData->CanShow = true;
    }
    if (ArcadeMainUi* hud = ArcadeMainUi::Instanse.get()) {
        hud->HideAdsBtnUniversal(true);
    }
}

// Lifts the guard after two seconds even if neither callback has run, so AdsComplited can accept a
// new request.
engine::Routine ProdactionBuild::releaseAdsGuard() {
    co_await engine::Wait{AdsGuardSeconds};
    _showRewartStart = false;
}

void ProdactionBuild::describe(engine::ComponentDescriptor& d) {
    d.field("_resursInType", &ProdactionBuild::_resursInType)
        .field("_resursOutType", &ProdactionBuild::_resursOutType)
        .field("_needInForOutOne", &ProdactionBuild::_needInForOutOne)
        .field("_startCapacityIn", &ProdactionBuild::_startCapacityIn)
        .field("_startCapacityOut", &ProdactionBuild::_startCapacityOut)
        .field("_timeToCreateResurs", &ProdactionBuild::_timeToCreateResurs)
        .field("_capacityLevelIn", &ProdactionBuild::_capacityLevelIn)
        .field("_capacityLevelOut", &ProdactionBuild::_capacityLevelOut)
        .field("_freeAdsData", &ProdactionBuild::_freeAdsData)
        .field("_resursForUpdate", &ProdactionBuild::_resursForUpdate)
        .field("_infoDescriptionUpgrade", &ProdactionBuild::_infoDescriptionUpgrade);
}

REGISTER_COMPONENT(ProdactionBuild);

} // namespace game
