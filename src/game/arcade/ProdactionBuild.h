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

// A production station (a sawmill: wood in, boards out). The hero feeds its input store from the ledger in one
// zone and takes the output in the other; a timed cycle turns _needInForOutOne input units into one output unit.
// The input of a running cycle belongs to the station until the cycle ends, so a save during a cycle counts it
// back into the input store rather than losing it. Levels raise both stores; a rewarded ad grants a bundle.
class ProdactionBuild final : public engine::Component,
                              public ISaveBuildData,
                              public IBuildEntry,
                              public IUpgradeBuild,
                              public IFreeResursBtn {
public:
    void Awake() override;
    void Start() override;
    void Update() override;

    void SetData(int currLevel, int currCapasIn, int currCapasOut, std::shared_ptr<FreeAdsBtnDataSave> dataAds);
    // One input unit from the ledger; one output unit to the ledger.
    void GetResursToHeroForLoad(HeroControllerArcade& hero);
    void GetOutResursToHero(HeroControllerArcade& hero);
    [[nodiscard]] bool CanLoadResours() const noexcept { return _currCapacityIn < _maxCapacityIn; }
    [[nodiscard]] bool CanGetOutResurs() const noexcept { return _currCapacityOut > 0; }
    void SetMaxCapacity();

    [[nodiscard]] int CurrLevel() const noexcept { return _currLevel; }
    [[nodiscard]] int CurrCapacityIn() const noexcept { return _currCapacityIn; }
    [[nodiscard]] int CurrCapacityOut() const noexcept { return _currCapacityOut; }
    // The input store as the file keeps it: with the input of a running cycle given back.
    [[nodiscard]] int SavedCapacityIn() const noexcept;
    [[nodiscard]] const std::shared_ptr<FreeAdsBtnDataSave>& FreeAdsData() const noexcept { return _freeAdsData; }

    void SaveBuildData() override;
    void WriteBuildEntry(BuildSave& entry) const override;
    void ReadBuildEntry(const BuildSave& entry) override;

    void UpgradeBuildData() override;
    [[nodiscard]] std::shared_ptr<FreeAdsBtnDataSave> GetResursAdsInfo() const override { return _freeAdsData; }
    [[nodiscard]] ResursData GetResursUpdateInfo() const override;
    [[nodiscard]] ResursTypeEnum GetMainResurs(bool main) const override;
    [[nodiscard]] std::string GetDescription() const override { return _infoDescriptionUpgrade; }
    [[nodiscard]] int GetCurrLevel() const override { return _currLevel; }
    [[nodiscard]] int GetCapacityInLevel(bool main) const override;
    [[nodiscard]] float GetTotalTimeToGetResurs(int) const override { return _timeToCreateResurs; }
    [[nodiscard]] int GetMaxCapacityResurs(int nextLevel, bool main) const override;
    [[nodiscard]] bool CanShowBtnUpgrade() const override { return true; }
    [[nodiscard]] bool CanUpgrade() const override;
    [[nodiscard]] bool IsMaxLevel() const override;
    [[nodiscard]] int GetCostUpgrade() const override;

    [[nodiscard]] ResursTypeEnum GetResurs() const override { return _freeAdsData->TypeResurs; }
    [[nodiscard]] int GetCount() const override { return _freeAdsData->Count; }
    void AdsComplited() override;
    [[nodiscard]] bool CanShowAds() const override;

    static void describe(engine::ComponentDescriptor& descriptor);

    ResursTypeEnum _resursInType = ResursTypeEnum::none;
    ResursTypeEnum _resursOutType = ResursTypeEnum::none;
    int _needInForOutOne = 2;
    int _startCapacityIn = 30;
    int _startCapacityOut = 30;
    float _timeToCreateResurs = 2.0f;
    int _capacityLevelIn = 10;
    int _capacityLevelOut = 10;
    std::shared_ptr<FreeAdsBtnDataSave> _freeAdsData = std::make_shared<FreeAdsBtnDataSave>();
    std::vector<ResursData> _resursForUpdate;
    std::string _infoDescriptionUpgrade;

private:
    [[nodiscard]] static int capacity(int start, int perLevel, long long level) noexcept;
    void refreshLook();
    void adsWatched();
    engine::Routine releaseAdsGuard();

    int _currLevel = 1;
    int _currCapacityIn = 0;
    int _currCapacityOut = 0;
    int _maxCapacityIn = 0;
    int _maxCapacityOut = 0;
    float _timeToCreateResursInner = 0.0f;
    float _resursRespawnAdsInnet = 0.0f;
    bool _startProccess = false;
    bool _showRewartStart = false;
    bool _awake = false; // an entry is written only once the station has read its own
    engine::Ref<ArcadeGameController> _gc;
    engine::Ref<MaxAdsArcade> _ads;
    engine::Ref<engine::Transform> _canvas;
    engine::Ref<engine::Animator> _animBuild;
};

} // namespace game
