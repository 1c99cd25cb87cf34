/*
 * Update fills a capped stock one unit at a time, SpendResursToHero moves units from it to the
 * ledger, and UpgradeBuildData pays to raise the cap. The rewarded bonus runs beside this on its
 * own cooldown. Awake restores the saved state before Start looks up the child objects, so Start
 * draws the look again. Level, stock and bonus leave through WriteBuildEntry and come back through
 * SetData, which keeps them in range.
 */
#include "game/arcade/BuildAutoResours.h"

#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/anim/Animator.h"
#include "game/arcade/ArcadeGameController.h"
#include "game/arcade/ArcadeMainUi.h"
#include "game/arcade/ArcadeRecordFields.h"
#include "game/arcade/ArcadeSetting.h"
#include "game/arcade/HeroControllerArcade.h"
#include "game/arcade/QuestController.h"
#include "game/arcade/StationLook.h"
#include "game/save/BuildSave.h"
#include "game/services/MaxAdsArcade.h"

#include <algorithm>
#include <limits>

namespace game {
namespace {

// How long a started ad request blocks another one if neither of its callbacks has come.
constexpr float AdsGuardSeconds = 2.0f;
constexpr const char* CanvasName = "Canvas_resource";

// Sums are made in long long, so large field values cannot overflow int; a negative result becomes
// 0 and one too large becomes the greatest int.
int saturate(long long value) {
    return static_cast<int>(std::clamp<long long>(value, 0, std::numeric_limits<int>::max()));
}

} // namespace

void BuildAutoResours::Awake() {
    _gc = ArcadeGameController::Instance;
    _awake = true;
    // A standing station restores itself; one that the map puts up is given its entry by the rebuild as well.
    if (const ArcadeGameController* gc = _gc.get()) {
        // An entry of another type under the same name is ignored, and the station keeps level 1
        // and an empty stock.
        const std::shared_ptr<BuildSave> entry = gc->FindBuildEntry(gameObject().name());
        if (entry && entry->BuildType == BuildSave::BuildTypeEnum::autoResurs) {
            SetData(entry->level, entry->InResurs, entry->FreeAdsBtnData);
        }
    }
}

void BuildAutoResours::Start() {
    _gc = ArcadeGameController::Instance;
    _ads = MaxAdsArcade::Instance;
    _outPoint = engine::Ref<engine::Transform>(transform().find("Pivot_Res_Out"));
    _resursVisual = engine::Ref<engine::Transform>(transform().find("Res"));
    _canvas = engine::Ref<engine::Transform>(transform().find(CanvasName));
    if (const engine::Transform* canvas = _canvas.get()) {
        _canvasAnim = engine::Ref<engine::Animator>(canvas->gameObject().getComponent<engine::Animator>());
        StationLook::SetIcon(*canvas, "Res_colected/res_icon", _resursType);
    }
    // Needed for a station that had no entry: its cap would stay 0 and Update would never produce.
    // With the default fields level 1 gives 30 + 10 * 1 = 40.
    _maxCapacity = maxAtLevel(_currLevel);
    _timeToGetResursInner = _timeToGetResurs;
    // The refresh made by SetData in Awake found neither canvas nor models, so a restored stock is
    // first drawn here.
    refreshLook();
}

// The start capacity belongs to level 0, so level 1 already includes one step; with the defaults
// level 3 holds 30 + 10 * 3 = 60.
int BuildAutoResours::maxAtLevel(long long level) const noexcept {
    return saturate(static_cast<long long>(_startCapacity) + static_cast<long long>(_capacityInLevel) * level);
}

void BuildAutoResours::SetData(int currLevel, int currCapas, std::shared_ptr<FreeAdsBtnDataSave> dataAds) {
    // A file may hold any number: a level below 1 would read a cost below the table, one above it a cost past it.
    const int levels = static_cast<int>(_resursForUpdate.size()) + 1;
    // Level, cap and stock must be set in this order, as each one limits the next. With three
    // prices there are four levels: a saved level 9 becomes 4, the default cap is 70, and a saved
    // stock of 500 becomes 70.
    _currLevel = std::clamp(currLevel, 1, levels);
    _maxCapacity = maxAtLevel(_currLevel);
    _currCapacity = std::clamp(currCapas, 0, _maxCapacity);
    // Null keeps the bonus set up in the fields, so _freeAdsData can be dereferenced elsewhere
    // without a check.
    if (dataAds) {
        _freeAdsData = std::move(dataAds);
    }
    // The time left is not saved, so a bonus that was cooling down starts its whole RespawnTime
    // again. Without a positive time it is opened at once, because Update opens it only when a
    // running timer reaches zero.
    _resursRespawnAdsInnet = _freeAdsData->CanShow ? 0.0f : std::max(_freeAdsData->RespawnTime, 0.0f);
    if (!_freeAdsData->CanShow && _resursRespawnAdsInnet <= 0.0f) {
        _freeAdsData->CanShow = true;
    }
    refreshLook();
}

void BuildAutoResours::SetMaxCapacity() {
    _maxCapacity = maxAtLevel(_currLevel);
}

void BuildAutoResours::Update() {
    // A full stock stops the timer, which was reset with the last unit, so the first unit after a
    // withdrawal takes the whole interval. A frame adds one unit at most, and time past zero is
    // dropped.
    if (_currCapacity < _maxCapacity) {
        _timeToGetResursInner -= engine::Time::scaledDelta();
        if (_timeToGetResursInner <= 0.0f) {
            ++_currCapacity;
            _timeToGetResursInner = _timeToGetResurs;
            refreshLook();
        }
    }
    if (_resursRespawnAdsInnet > 0.0f) {
        _resursRespawnAdsInnet -= engine::Time::scaledDelta();
        if (_resursRespawnAdsInnet <= 0.0f) {
            _freeAdsData->CanShow = true;
        }
    }
}

void BuildAutoResours::refreshLook() {
    if (const engine::Transform* canvas = _canvas.get()) {
        StationLook::SetText(*canvas, "Res_colected",
                             std::to_string(_currCapacity) + "/" + std::to_string(_maxCapacity));
    }
    const engine::Transform* models = _resursVisual.get();
    if (models == nullptr) {
        return;
    }
    // The fraction is cut off: 20 of 40 is 50 percent and shows two models, while 1 of 200 is 0.5
    // percent, becomes 0 and shows none. A cap of 0 would divide by zero, so it counts as empty.
    const int percent =
        _maxCapacity > 0
            ? static_cast<int>(static_cast<float>(_currCapacity) / static_cast<float>(_maxCapacity) * 100.0f)
            : 0;
    int shown = 0;
    if (percent >= 100) {
        shown = 5;
    } else if (percent >= 80) {
        shown = 4;
    } else if (percent >= 60) {
        shown = 3;
    } else if (percent >= 40) {
        shown = 2;
    } else if (percent >= 1) {
        shown = 1;
    }
    // The first children are switched on in order; those past the fifth stay off even at a full
    // stock.
    for (int i = 0; i < models->childCount(); ++i) {
        models->child(i)->gameObject().setActive(i < shown);
    }
}

void BuildAutoResours::SpendResursToHero(HeroControllerArcade& /*hero*/) {
    if (_currCapacity <= 0) {
        return;
    }
    StationLook::SetAnimatorEnabled(_canvasAnim.get(), true);
    --_currCapacity;
    refreshLook();
    if (ArcadeGameController* gc = _gc.get()) {
        // The ledger is credited before any part flies. The flight is only a picture, so leaving
        // it out below loses nothing.
        gc->SetResurse(_resursType, 1, true);
    }
    ArcadeSetting* setting = ArcadeSetting::Instanse.get();
    if (setting == nullptr || !setting->CanRespawnNewPart()) {
        return;
    }
    const engine::Transform* out = _outPoint.get();
    // The callback holds the animator's Ref and not the station, so it can still run if the
    // station is destroyed during the flight.
    const engine::Ref<engine::Animator> anim = _canvasAnim;
    StationLook::FlyPartToHero(_resursType, out != nullptr ? out->position() : transform().position(),
                               [anim] { StationLook::SetAnimatorEnabled(anim.get(), false); });
}

void BuildAutoResours::SaveBuildData() {
    if (ArcadeGameController* gc = _gc.get(); gc != nullptr && _awake) {
        gc->SaveBuildData(gameObject().name(), BuildSave::BuildTypeEnum::autoResurs);
    }
}

void BuildAutoResours::WriteBuildEntry(BuildSave& entry) const {
    entry.InResurs = _currCapacity;
    entry.level = _currLevel;
    // The entry shares the bonus object with the station, so a later change of CanShow shows in
    // both.
    entry.FreeAdsBtnData = _freeAdsData;
}

// A station put back by the rebuild carries a spawned name, so it learns its entry from the rebuild.
void BuildAutoResours::ReadBuildEntry(const BuildSave& entry) {
    if (entry.BuildType == BuildSave::BuildTypeEnum::autoResurs) {
        SetData(entry.level, entry.InResurs, entry.FreeAdsBtnData);
    }
}

// --- Levels ------------------------------------------------------------------------------------------------------

ResursData BuildAutoResours::GetResursUpdateInfo() const {
    // IsMaxLevel is true while a next level can still be bought, so it guards the index here:
    // level 1 reads entry 0. At the top level a default ResursData is returned.
    return IsMaxLevel() ? _resursForUpdate[static_cast<std::size_t>(_currLevel - 1)] : ResursData();
}

int BuildAutoResours::GetMaxCapacityResurs(int nextLevel, bool) const {
    // nextLevel is counted from the current level: at level 2 with the default fields, 1 asks for
    // level 3 and gives 60.
    return maxAtLevel(static_cast<long long>(nextLevel) + _currLevel);
}

bool BuildAutoResours::IsMaxLevel() const {
    // With three prices this holds for levels 1 to 3 and is false at level 4.
    return _currLevel >= 1 && static_cast<std::size_t>(_currLevel - 1) < _resursForUpdate.size();
}

int BuildAutoResours::GetCostUpgrade() const {
    return GetResursUpdateInfo().Count;
}

bool BuildAutoResours::CanUpgrade() const {
    const ArcadeGameController* gc = _gc.get();
    if (!IsMaxLevel() || gc == nullptr) {
        return false;
    }
    const ResursData cost = GetResursUpdateInfo();
    return gc->GetResurse(cost.ResursType) >= cost.Count;
}

void BuildAutoResours::UpgradeBuildData() {
    if (!CanUpgrade()) {
        return;
    }
    // The price must be read before the level goes up, since the same call would then return the
    // next one.
    const ResursData cost = GetResursUpdateInfo();
    if (ArcadeGameController* gc = _gc.get()) {
        gc->SpendResurse(cost.ResursType, cost.Count, true, false);
    }
    ++_currLevel;
    _maxCapacity = maxAtLevel(_currLevel);
    refreshLook();
    // Saved after the level has changed, so that the entry holds the level just paid for.
    SaveBuildData();
    if (QuestController* quests = QuestController::Instance.get()) {
        quests->TrySetValue(QuestData::QuestTypeEnum::UPGRADE_LEVEL, KindName(_resursType), 1, ResursTypeEnum::none);
    }
}

// --- Rewarded bonus ----------------------------------------------------------------------------------------------

ResursTypeEnum BuildAutoResours::GetResurs() const {
    return _freeAdsData->TypeResurs;
}

int BuildAutoResours::GetCount() const {
    return _freeAdsData->Count;
}

bool BuildAutoResours::CanShowAds() const {
    return _freeAdsData->CanShow && _freeAdsData->TypeResurs != ResursTypeEnum::none && _freeAdsData->Count > 0;
}

// Starts the ad; the bonus itself is granted in adsWatched once the ad reports success.
void BuildAutoResours::AdsComplited() {
    if (_showRewartStart) {
        return;
    }
    const ResursTypeEnum kind = _freeAdsData->TypeResurs;
    const char* place = kind == ResursTypeEnum::rock   ? "arcade_mine_stone"
                        : kind == ResursTypeEnum::wood ? "arcade_lumber_wood"
                                                       : nullptr;
    MaxAdsArcade* ads = _ads.get();
    // A bonus with no placement of its own shows no ad and so can never be earned: it ends here, before anything
    // waits for an answer.
    if (place == nullptr || ads == nullptr) {
        engine::Log::warning("No rewarded placement for the bonus of ", gameObject().name());
        return;
    }
    // Raised before ShowRewards, so a callback that comes within that call clears it and is not
    // overwritten afterwards.
    _showRewartStart = true;
    startRoutine(releaseAdsGuard());
    const engine::Ref<BuildAutoResours> self(this);
    ads->ShowRewards(
        place,
        [self] {
            // The answer may come after the station is gone, so both callbacks reach it through
            // the Ref and do nothing then.
            if (BuildAutoResours* station = self.get()) {
                station->adsWatched();
            }
        },
        [self] {
            if (BuildAutoResours* station = self.get()) {
                station->_showRewartStart = false;
            }
        });
}

void BuildAutoResours::adsWatched() {
    _showRewartStart = false;
    if (ArcadeGameController* gc = _gc.get()) {
        gc->SetResurse(_freeAdsData->TypeResurs, _freeAdsData->Count, true);
    }
    _freeAdsData->CanShow = false;
    // With a RespawnTime of 0 or less there is no timer for Update to run down, so the bonus is
    // opened again at once.
    _resursRespawnAdsInnet = _freeAdsData->RespawnTime;
    if (_resursRespawnAdsInnet <= 0.0f) {
        _freeAdsData->CanShow = true;
    }
    if (ArcadeMainUi* hud = ArcadeMainUi::Instanse.get()) {
        hud->HideAdsBtnUniversal(true);
    }
}

engine::Routine BuildAutoResours::releaseAdsGuard() {
    co_await engine::Wait{AdsGuardSeconds};
    _showRewartStart = false;
}

void BuildAutoResours::describe(engine::ComponentDescriptor& d) {
    // Only set-up values are listed; level, stock and timers come from SetData or from play.
    d.field("_resursType", &BuildAutoResours::_resursType)
        .field("_startCapacity", &BuildAutoResours::_startCapacity)
        .field("_capacityInLevel", &BuildAutoResours::_capacityInLevel)
        .field("_timeToGetResurs", &BuildAutoResours::_timeToGetResurs)
        .field("_freeAdsData", &BuildAutoResours::_freeAdsData)
        .field("_resursForUpdate", &BuildAutoResours::_resursForUpdate)
        .field("_infoDescriptionUpgrade", &BuildAutoResours::_infoDescriptionUpgrade);
}

REGISTER_COMPONENT(BuildAutoResours);

} // namespace game
