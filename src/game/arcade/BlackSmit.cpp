/*
 * Runs a blacksmith with two separate offers: a tool paid for through the inherited stand, and a
 * chest whose bonus is given for a watched ad. Saved state enters through SetData, either in Awake
 * by object name or later through ReadBuildEntry, and Start then completes an offer that was
 * loaded fully paid. The chest moves between ready and cooling: adsWatched pays and starts the
 * countdown, Update runs it down, and CheckAdsData redraws the chest after each change. The offer
 * and the bonus are shared objects, which WriteBuildEntry hands to the save entry.
 */
#include "game/arcade/BlackSmit.h"

#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "game/arcade/ArcadeGameController.h"
#include "game/arcade/ArcadeMainUi.h"
#include "game/arcade/ArcadeRecordFields.h"
#include "game/arcade/StationLook.h"
#include "game/save/BuildSave.h"
#include "game/services/MaxAdsArcade.h"

#include <algorithm>

namespace game {
namespace {

constexpr float AdsGuardSeconds = 2.0f;

void show(engine::Transform* node, bool active) {
    // Lets callers pass the result of a find directly, so a blacksmith lacking one of the chest
    // nodes still works.
    if (node != nullptr) {
        node->gameObject().setActive(active);
    }
}

} // namespace

void BlackSmit::Awake() {
    ToolsStand::Awake();
    _awake = true;
    if (const ArcadeGameController* gc = _gc.get()) {
        const std::shared_ptr<BuildSave> entry = gc->FindBuildEntry(gameObject().name());
        // The entry is found by object name alone, so its type is checked before blacksmith data
        // is read from it.
        if (entry && entry->BuildType == BuildSave::BuildTypeEnum::blackSmit) {
            SetData(entry->level, entry->BlackSmitData, entry->FreeAdsBtnData);
        }
    }
}

void BlackSmit::Start() {
    _gc = ArcadeGameController::Instance;
    _ads = MaxAdsArcade::Instance;
    CheckData();
    CheckAdsData();
    if (_finishOnStart) {
        // Cleared before the purchase, so one loaded offer is completed once.
        _finishOnStart = false;
        CheckComplitedBuyTools();
    }
}

void BlackSmit::SetData(int currLevel, std::shared_ptr<BlackSmitDataSave> data,
                        std::shared_ptr<FreeAdsBtnDataSave> dataAds) {
    // Levels start at 1, so a saved 0 or negative level is raised. A null bonus or offer leaves
    // the present one in place, which keeps both pointers usable everywhere else.
    _currLevel = std::max(currLevel, 1);
    if (dataAds) {
        _freeAdsData = std::move(dataAds);
    }
    // The time already waited is not restored: a chest loaded while cooling with a RespawnTime of
    // 60 waits the full 60 seconds again.
    _resursRespawnAdsInnet = _freeAdsData->CanShow ? 0.0f : std::max(_freeAdsData->RespawnTime, 0.0f);
    // Update counts down only from above zero, so a cooling chest with no respawn time would stay
    // closed for good unless it were made ready here.
    if (!_freeAdsData->CanShow && _resursRespawnAdsInnet <= 0.0f) {
        _freeAdsData->CanShow = true;
    }
    setOffer(data ? std::move(data) : _offer);
    // A file written after the last payment and before its purchase holds a paid offer: it is bought on the
    // first frame, once every building has read its entry (the purchase writes the file).
    _finishOnStart = _offer->ToolsType != BlackSmitDataSave::ToolsTypeEnum::NONE && _offer->Count <= 0;
    CheckAdsData();
}

void BlackSmit::OpenPick() {
    const ArcadeGameController* gc = _gc.get();
    if (gc != nullptr && !_toolsOpeningSetting.empty() && _offer->ToolsType == BlackSmitDataSave::ToolsTypeEnum::NONE &&
        gc->HaveTool(BlackSmitDataSave::ToolsTypeEnum::AXE)) {
        // Only the first entry of the list is ever offered here. The new offer is written into the
        // existing object, not put in a new one, so whoever shares that pointer sees the change as
        // well.
        const ToolsSettingOpening& pick = _toolsOpeningSetting.front();
        if (!gc->HaveTool(pick.type)) {
            *_offer = BlackSmitDataSave(pick.type, pick.costOpening.ResursType, pick.costOpening.Count);
            CheckData();
            SaveBuildData();
        }
    }
    CheckData();
}

// The cleared offer goes to the file at once: a later start must not find the finished one again.
void BlackSmit::onOfferCleared() {
    SaveBuildData();
}

void BlackSmit::WriteBuildEntry(BuildSave& entry) const {
    entry.level = CurrLevel();
    entry.BlackSmitData = BLdata();
    entry.FreeAdsBtnData = FreeAdsData();
}

// A blacksmith put back by the rebuild carries a spawned name, so it learns its entry from the rebuild.
void BlackSmit::ReadBuildEntry(const BuildSave& entry) {
    if (entry.BuildType == BuildSave::BuildTypeEnum::blackSmit) {
        SetData(entry.level, entry.BlackSmitData, entry.FreeAdsBtnData);
    }
}

void BlackSmit::SaveBuildData() {
    if (ArcadeGameController* gc = _gc.get(); gc != nullptr && _awake) {
        gc->SaveBuildData(gameObject().name(), BuildSave::BuildTypeEnum::blackSmit);
    }
}

void BlackSmit::Update() {
    // Zero means no countdown is running. The ready flag and the redraw therefore happen once, in
    // the frame where the rest of the time is used up, and scaled time makes the wait follow the
    // game's time scale.
    if (_resursRespawnAdsInnet > 0.0f) {
        _resursRespawnAdsInnet -= engine::Time::scaledDelta();
        if (_resursRespawnAdsInnet <= 0.0f) {
            _freeAdsData->CanShow = true;
            CheckAdsData();
        }
    }
}

void BlackSmit::CheckAdsData() {
    engine::Transform* open = transform().find("Free_money/chest_open");
    engine::Transform* closed = transform().find("Free_money/chest_close");
    engine::Transform* label = transform().find("Free_money/Canvas");
    // Both chests are hidden first so that at most one shows afterwards; a bonus with no resource
    // type leaves them both hidden along with the label.
    show(open, false);
    show(closed, false);
    if (_freeAdsData->TypeResurs == ResursTypeEnum::none) {
        show(label, false);
        return;
    }
    if (CanShowAds()) {
        show(open, true);
        show(label, true);
        if (label != nullptr) {
            StationLook::SetText(*label, "Text_count", "+" + std::to_string(_freeAdsData->Count));
            StationLook::SetIcon(*label, "ikon", _freeAdsData->TypeResurs);
        }
        return;
    }
    // Reached while cooling, and also when the bonus count is zero or less.
    show(closed, true);
    show(label, false);
}

bool BlackSmit::CanShowAds() const {
    return _freeAdsData->CanShow && _freeAdsData->TypeResurs != ResursTypeEnum::none && _freeAdsData->Count > 0;
}

void BlackSmit::AdsComplited() {
    MaxAdsArcade* ads = _ads.get();
    if (_showRewartStart || ads == nullptr) {
        return;
    }
    _showRewartStart = true;
    // Started before the ad is requested, so the guard is released after two seconds even if
    // neither callback arrives.
    startRoutine(releaseAdsGuard());
    // The callbacks can run after this object is gone, so they hold a reference they can test
    // instead of a bare this.
    const engine::Ref<BlackSmit> self(this);
    ads->ShowRewards(
        "arcade_money_blackSmit",
        [self] {
            if (BlackSmit* smith = self.get()) {
                smith->adsWatched();
            }
        },
        [self] {
            if (BlackSmit* smith = self.get()) {
                // This path gives no bonus and starts no cooldown; it only allows another try.
                smith->_showRewartStart = false;
            }
        });
}

void BlackSmit::adsWatched() {
    _showRewartStart = false;
    if (ArcadeGameController* gc = _gc.get()) {
        gc->SetResurse(_freeAdsData->TypeResurs, _freeAdsData->Count, true);
    }
    _freeAdsData->CanShow = false;
    // The countdown starts from the full RespawnTime, and with zero or less the chest is ready
    // again at once. Both values must be settled before CheckAdsData picks which chest to show.
    _resursRespawnAdsInnet = _freeAdsData->RespawnTime;
    if (_resursRespawnAdsInnet <= 0.0f) {
        _freeAdsData->CanShow = true;
    }
    CheckAdsData();
    if (ArcadeMainUi* hud = ArcadeMainUi::Instanse.get()) {
        hud->HideAdsBtnUniversal(true);
    }
}

engine::Routine BlackSmit::releaseAdsGuard() {
    co_await engine::Wait{AdsGuardSeconds};
    _showRewartStart = false;
}

void BlackSmit::describe(engine::ComponentDescriptor& d) {
    describeStand(d);
    d.field("_freeAdsData", &BlackSmit::_freeAdsData);
}

REGISTER_COMPONENT(BlackSmit);

} // namespace game
