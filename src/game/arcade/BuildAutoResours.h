#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "game/arcade/IBuildEntry.h"
#include "game/arcade/IFreeResursBtn.h"
#include "game/arcade/ISaveBuildData.h"
#include "game/arcade/IUpgradeBuild.h"
#include "game/arcade/ResursData.h"
#include "game/save/FreeAdsBtnDataSave.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class Animator;
class ComponentDescriptor;
class Transform;
} // namespace engine

namespace game {

class ArcadeGameController;
class HeroControllerArcade;
class MaxAdsArcade;

// An auto-resource station (a lumber mill, a mine): it makes one unit of its kind every few seconds into a
// capped stock that the hero empties by standing in its zone. Levels raise the stock's cap and are paid from the
// ledger; a rewarded ad grants a bundle and then cools down. A station standing in the scene takes its saved
// level, stock and bonus when it is created; the file keeps them from its entry under "builds".
class BuildAutoResours final : public engine::Component,
                               public ISaveBuildData,
                               public IBuildEntry,
                               public IUpgradeBuild,
                               public IFreeResursBtn {
public:
    void Awake() override;
    void Start() override;
    void Update() override;

    // Restores from the file; level and stock are brought inside what the station can hold.
    void SetData(int currLevel, int currCapas, std::shared_ptr<FreeAdsBtnDataSave> dataAds);
    // One unit to the ledger (the zone calls it every physics step while the hero may trade).
    void SpendResursToHero(HeroControllerArcade& hero);
    void SetMaxCapacity();
    [[nodiscard]] int GetCurrCapacity() const noexcept { return _currCapacity; }
    [[nodiscard]] int CurrCapacity() const noexcept { return _currCapacity; }
    [[nodiscard]] int CurrLevel() const noexcept { return _currLevel; }
    [[nodiscard]] const std::shared_ptr<FreeAdsBtnDataSave>& FreeAdsData() const noexcept { return _freeAdsData; }

    void SaveBuildData() override;
    void WriteBuildEntry(BuildSave& entry) const override;
    void ReadBuildEntry(const BuildSave& entry) override;

    void UpgradeBuildData() override;
    [[nodiscard]] std::shared_ptr<FreeAdsBtnDataSave> GetResursAdsInfo() const override { return _freeAdsData; }
    [[nodiscard]] ResursData GetResursUpdateInfo() const override;
    [[nodiscard]] ResursTypeEnum GetMainResurs(bool) const override { return _resursType; }
    [[nodiscard]] std::string GetDescription() const override { return _infoDescriptionUpgrade; }
    [[nodiscard]] int GetCurrLevel() const override { return _currLevel; }
    [[nodiscard]] int GetCapacityInLevel(bool) const override { return _capacityInLevel; }
    [[nodiscard]] float GetTotalTimeToGetResurs(int) const override { return _timeToGetResurs; }
    [[nodiscard]] int GetMaxCapacityResurs(int nextLevel, bool main) const override;
    [[nodiscard]] bool CanShowBtnUpgrade() const override { return true; }
    [[nodiscard]] bool CanUpgrade() const override;
    [[nodiscard]] bool IsMaxLevel() const override;
    [[nodiscard]] int GetCostUpgrade() const override;

    [[nodiscard]] ResursTypeEnum GetResurs() const override;
    [[nodiscard]] int GetCount() const override;
    void AdsComplited() override;
    [[nodiscard]] bool CanShowAds() const override;

    static void describe(engine::ComponentDescriptor& descriptor);

    ResursTypeEnum _resursType = ResursTypeEnum::none;
    int _startCapacity = 30;
    int _capacityInLevel = 10;
    float _timeToGetResurs = 2.0f;
    std::shared_ptr<FreeAdsBtnDataSave> _freeAdsData = std::make_shared<FreeAdsBtnDataSave>();
    std::vector<ResursData> _resursForUpdate; // entry i: from level i + 1 to i + 2
    std::string _infoDescriptionUpgrade;

private:
    [[nodiscard]] int maxAtLevel(long long level) const noexcept;
    void refreshLook();
    void adsWatched();
    engine::Routine releaseAdsGuard();

    float _timeToGetResursInner = 0.0f;
    float _resursRespawnAdsInnet = 0.0f;
    int _currCapacity = 0;
    int _maxCapacity = 0;
    int _currLevel = 1;
    bool _showRewartStart = false;
    bool _awake = false; // an entry is written only once the station has read its own
    engine::Ref<ArcadeGameController> _gc;
    engine::Ref<MaxAdsArcade> _ads;
    engine::Ref<engine::Transform> _outPoint;
    engine::Ref<engine::Transform> _resursVisual;
    engine::Ref<engine::Transform> _canvas;
    engine::Ref<engine::Animator> _canvasAnim;
};

} // namespace game
