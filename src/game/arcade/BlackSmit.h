#pragma once

#include "engine/Routine.h"
#include "game/arcade/IBuildEntry.h"
#include "game/arcade/IFreeResursBtn.h"
#include "game/arcade/ISaveBuildData.h"
#include "game/arcade/ToolsStand.h"
#include "game/save/FreeAdsBtnDataSave.h"

#include <memory>

namespace engine {
class ComponentDescriptor;
}

namespace game {

class MaxAdsArcade;

// The blacksmith: a building that offers the pick once the axe is owned, and a chest that pays its bonus after
// a watched rewarded ad and then cools down. A blacksmith standing in the scene takes its saved level, offer and
// bonus when it is created.
class BlackSmit final : public ToolsStand, public ISaveBuildData, public IBuildEntry, public IFreeResursBtn {
public:
    void Awake() override;
    void Start() override;
    void Update() override;

    // Restores from the file. An offer saved with nothing left to pay is bought now; a cooling chest cools again
    // in full.
    void SetData(int currLevel, std::shared_ptr<BlackSmitDataSave> data, std::shared_ptr<FreeAdsBtnDataSave> dataAds);
    // Offers entry 0 of the tools it can sell when nothing is on offer, the axe is owned and that tool is not.
    void OpenPick();
    void SaveBuildData() override;
    void WriteBuildEntry(BuildSave& entry) const override;
    void ReadBuildEntry(const BuildSave& entry) override;

    [[nodiscard]] int CurrLevel() const noexcept { return _currLevel; }
    [[nodiscard]] const std::shared_ptr<BlackSmitDataSave>& BLdata() const noexcept { return _offer; }
    [[nodiscard]] const std::shared_ptr<FreeAdsBtnDataSave>& FreeAdsData() const noexcept { return _freeAdsData; }

    [[nodiscard]] ResursTypeEnum GetResurs() const override { return _freeAdsData->TypeResurs; }
    [[nodiscard]] int GetCount() const override { return _freeAdsData->Count; }
    void AdsComplited() override;
    [[nodiscard]] bool CanShowAds() const override;

    static void describe(engine::ComponentDescriptor& descriptor);

    std::shared_ptr<FreeAdsBtnDataSave> _freeAdsData = std::make_shared<FreeAdsBtnDataSave>();

protected:
    void onOfferCleared() override;

private:
    void CheckAdsData();
    void adsWatched();
    engine::Routine releaseAdsGuard();

    int _currLevel = 1;
    float _resursRespawnAdsInnet = 0.0f;
    bool _showRewartStart = false;
    bool _awake = false;         // an entry is written only once the blacksmith has read its own
    bool _finishOnStart = false; // a paid offer came from the file
    engine::Ref<MaxAdsArcade> _ads;
};

} // namespace game
