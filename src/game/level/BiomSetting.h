#pragma once

#include "game/level/BiomSettingScriptableObject.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace game {

// Progression in blocks of 15 levels (biomes): where the upgrade window opens, x3 or x5 rewards, and the
// running count of upgrade windows that indexes the upgrade price table.
class BiomSetting {
public:
    static constexpr int MinBioms = 3; // the upgrade count reads asset 2 from the second block on

    // Replaces the biome assets. Fewer than MinBioms is refused with `error` and leaves the current ones.
    bool setSettingBioms(std::vector<BiomSettingScriptableObject> bioms, std::string& error);
    // Loads the assets named by content path ("tables/biomes/Biom_1" reads <contentDir>/tables/biomes/Biom_1.json).
    bool loadSettingBioms(const std::filesystem::path& contentDir, const std::vector<std::string>& assetNames,
                          std::string& error);
    [[nodiscard]] const std::vector<BiomSettingScriptableObject>& settingBioms() const noexcept {
        return _settingBioms;
    }

    // 1..15 for level >= 1, 0 for any other level.
    [[nodiscard]] static int positionInBiom(int level) noexcept;

    // With no assets loaded this is an asset whose flags are all off.
    [[nodiscard]] const BiomSettingScriptableObject& GetCurrentBiomSetting(int currLvl) const noexcept;
    // The window never opens in curved-bullet levels; the caller says whether the current level is one.
    [[nodiscard]] bool NeedToShotUpgradeWindows(int currLevel, bool slowBulletLevel) const noexcept;
    [[nodiscard]] static std::string ItsX3_Or_X5_revard(int currLevel);
    [[nodiscard]] int GetUpgradeCount(int currLvl) const;

    static constexpr int _lvlInBiom = BiomSettingScriptableObject::LevelsInBiom;

private:
    std::vector<BiomSettingScriptableObject> _settingBioms;
};

} // namespace game
