#pragma once

#include "game/arcade/ResursData.h"
#include "game/save/FreeAdsBtnDataSave.h"

#include <memory>
#include <string>

namespace game {

// A station that the info window can show and upgrade: its levels, stores, production time and level costs.
class IUpgradeBuild {
public:
    IUpgradeBuild() = default;
    IUpgradeBuild(const IUpgradeBuild&) = default;
    IUpgradeBuild& operator=(const IUpgradeBuild&) = default;
    virtual ~IUpgradeBuild() = default;

    // Buys the next level when the ledger holds its cost.
    virtual void UpgradeBuildData() = 0;
    [[nodiscard]] virtual std::shared_ptr<FreeAdsBtnDataSave> GetResursAdsInfo() const = 0;
    // The cost of the next level; asked only while a further level exists.
    [[nodiscard]] virtual ResursData GetResursUpdateInfo() const = 0;
    [[nodiscard]] virtual ResursTypeEnum GetMainResurs(bool main) const = 0;
    [[nodiscard]] virtual std::string GetDescription() const = 0;
    [[nodiscard]] virtual int GetCurrLevel() const = 0;
    [[nodiscard]] virtual int GetCapacityInLevel(bool main) const = 0;
    [[nodiscard]] virtual float GetTotalTimeToGetResurs(int nextLevel) const = 0;
    // The capacity at the current level plus nextLevel.
    [[nodiscard]] virtual int GetMaxCapacityResurs(int nextLevel, bool main) const = 0;
    [[nodiscard]] virtual bool CanShowBtnUpgrade() const = 0;
    [[nodiscard]] virtual bool CanUpgrade() const = 0;
    // True while a further level exists (the window then shows its cost).
    [[nodiscard]] virtual bool IsMaxLevel() const = 0;
    [[nodiscard]] virtual int GetCostUpgrade() const = 0;
};

} // namespace game
