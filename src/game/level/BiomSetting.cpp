#include "game/level/BiomSetting.h"

#include "game/level/MyDebug.h"
#include "game/level/StaticSetting.h"

#include <algorithm>
#include <cstdint>

namespace game {

bool BiomSetting::setSettingBioms(std::vector<BiomSettingScriptableObject> bioms, std::string& error) {
    if (bioms.size() < static_cast<std::size_t>(MinBioms)) {
        error = "BiomSetting: _settingBioms holds " + std::to_string(bioms.size()) + " biome settings, at least " +
                std::to_string(MinBioms) + " are needed";
        return false;
    }
    _settingBioms = std::move(bioms);
    return true;
}

bool BiomSetting::loadSettingBioms(const std::filesystem::path& contentDir, const std::vector<std::string>& assetNames,
                                   std::string& error) {
    std::vector<BiomSettingScriptableObject> bioms;
    bioms.reserve(assetNames.size());
    for (const auto& name : assetNames) {
        const std::filesystem::path relative(name);
        // Asset names are content paths: nothing outside the content folder is read.
        if (name.empty() || relative.is_absolute() ||
            std::any_of(relative.begin(), relative.end(), [](const auto& part) { return part == ".."; })) {
            error = "BiomSetting: _settingBioms entry \"" + name + "\" is not a content path";
            return false;
        }
        auto biom = BiomSettingScriptableObject::loadFile(contentDir / (name + ".json"), error);
        if (!biom) {
            return false;
        }
        bioms.push_back(*biom);
    }
    return setSettingBioms(std::move(bioms), error);
}

int BiomSetting::positionInBiom(int level) noexcept {
    if (level < 1) {
        return 0;
    }
    return (level - 1) % _lvlInBiom + 1;
}

const BiomSettingScriptableObject& BiomSetting::GetCurrentBiomSetting(int currLvl) const noexcept {
    static const BiomSettingScriptableObject none;
    if (_settingBioms.empty()) {
        return none;
    }
    constexpr int biomLoop = StaticSetting::MaxLevel;
    const int looped = currLvl > biomLoop ? (currLvl - biomLoop - 1) % biomLoop + 1 : currLvl;
    int biom = looped > _lvlInBiom ? (looped - 1) / _lvlInBiom + 1 : 1;
    if (currLvl > biomLoop && biom == 1) {
        biom = 2; // looped levels never go back to the first biome
    }
    biom = std::clamp(biom, 1, static_cast<int>(_settingBioms.size()));
    return _settingBioms[static_cast<std::size_t>(biom - 1)];
}

bool BiomSetting::NeedToShotUpgradeWindows(int currLevel, bool slowBulletLevel) const noexcept {
    if (slowBulletLevel || currLevel < 1) {
        return false;
    }
    return GetCurrentBiomSetting(currLevel).IsUpgrageLvl(positionInBiom(currLevel));
}

std::string BiomSetting::ItsX3_Or_X5_revard(int currLevel) { return positionInBiom(currLevel) == 12 ? "x5" : "x3"; }

int BiomSetting::GetUpgradeCount(int currLvl) const {
    std::int64_t count = 0;
    if (currLvl > 0 && !_settingBioms.empty()) {
        count = _settingBioms.front().countUpgradesUpTo(std::min(currLvl, _lvlInBiom));
        if (currLvl > _lvlInBiom) {
            // Blocks after the first cycle through assets 2..last; summed per cycle so huge levels stay cheap.
            const std::int64_t rest = static_cast<std::int64_t>(currLvl) - _lvlInBiom;
            const std::int64_t fullBlocks = rest / _lvlInBiom;
            const int partial = static_cast<int>(rest % _lvlInBiom);
            const std::int64_t cycle = static_cast<std::int64_t>(_settingBioms.size()) - 2;
            std::int64_t cycleSum = 0;
            for (std::size_t j = 2; j < _settingBioms.size(); ++j) {
                cycleSum += _settingBioms[j].countUpgradesUpTo(_lvlInBiom);
            }
            count += fullBlocks / cycle * cycleSum;
            const auto inCycle = static_cast<std::size_t>(fullBlocks % cycle);
            for (std::size_t i = 0; i < inCycle; ++i) {
                count += _settingBioms[2 + i].countUpgradesUpTo(_lvlInBiom);
            }
            count += _settingBioms[2 + inCycle].countUpgradesUpTo(partial);
        }
    }
    MyDebug::Log("GetUpgradeCount=" + std::to_string(count));
    return static_cast<int>(count); // at most one window per level, so it fits
}

} // namespace game
