/*
 * Turns a level number into its place in a 15-level block and picks the settings asset for that
 * block, which decides whether the upgrade window opens and how many windows have opened so far.
 * The assets arrive either through the field codec while a scene loads or through a setter, and
 * both refuse lists shorter than MinBioms. Queries then read the stored list without changing it.
 * Awake publishes the instance and keeps its object across scene loads.
 */
#include "game/level/BiomSetting.h"

#include "engine/BuildList.h"
#include "engine/ComponentRegistry.h"
#include "engine/ContentError.h"
#include "engine/ContentLoader.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "game/level/GameController.h"
#include "game/level/MyDebug.h"
#include "game/level/StaticSetting.h"

#include <algorithm>
#include <cstdint>
#include <nlohmann/json.hpp>

REGISTER_COMPONENT(game::BiomSetting);

void engine::FieldCodec<std::vector<game::BiomSettingScriptableObject>>::read(
    const nlohmann::json& value, std::vector<game::BiomSettingScriptableObject>& out, FieldReadContext& context) {
    using game::BiomSetting;
    using game::BiomSettingScriptableObject;
    if (!value.is_array()) {
        context.fail("expected an array of biome settings");
    }
    // Checked before any entry is parsed, so a list that is too short reads no content files.
    if (value.size() < static_cast<std::size_t>(BiomSetting::MinBioms)) {
        context.fail("holds " + std::to_string(value.size()) + " biome settings, at least " +
                     std::to_string(BiomSetting::MinBioms) + " are needed");
    }
    // Entries collect in a local list and reach the field only after the last one has parsed, so a
    // bad entry never leaves the field half filled.
    std::vector<BiomSettingScriptableObject> bioms;
    bioms.reserve(value.size());
    for (std::size_t i = 0; i < value.size(); ++i) {
        const nlohmann::json& entry = value[i];
        std::string error;
        std::optional<BiomSettingScriptableObject> biom;
        if (entry.is_string()) {
            const auto path = entry.get<std::string>();
            // The path is checked before it is joined to the content folder.
            if (!isSafeContentPath(path)) {
                context.fail("entry " + std::to_string(i) + " \"" + path + "\" is not a content path");
            }
            if (!Engine::exists()) {
                context.fail("entry " + std::to_string(i) + " names a content file but no engine is running");
            }
            const std::string file = path + ".json";
            nlohmann::json asset;
            try {
                asset = ContentLoader::readJson(Engine::current().config().contentFolder / file, file);
            } catch (const ContentError& problem) {
                context.fail(problem.what()); // keep the scene, object and field in the message
            }
            biom = BiomSettingScriptableObject::fromJson(asset, file, error);
        } else {
            biom = BiomSettingScriptableObject::fromJson(entry, "entry " + std::to_string(i), error);
        }
        // The dereference below relies on fail() not returning.
        if (!biom) {
            context.fail(error);
        }
        bioms.push_back(*biom);
    }
    out = std::move(bioms);
}

namespace game {

void BiomSetting::describe(engine::ComponentDescriptor& descriptor) {
    descriptor.field("_settingBioms", &BiomSetting::_settingBioms);
}

void BiomSetting::Awake() {
    Instanse = this;
    engine::dontDestroyOnLoad(gameObject());
    if (_settingBioms.size() < static_cast<std::size_t>(MinBioms)) {
        // Only reachable when the field was never authored: a scene that sets it is checked while it loads.
        engine::Log::error("BiomSetting on \"", gameObject().name(), "\": _settingBioms holds ", _settingBioms.size(),
                           " biome settings, at least ", MinBioms,
                           " are needed; upgrade windows stay closed and the upgrade count is 0");
    }
}

// The size check comes before the move, so a refused list leaves the stored one untouched. Success
// replaces the vector, so references from GetCurrentBiomSetting must not be held across this call.
bool BiomSetting::setSettingBioms(std::vector<BiomSettingScriptableObject> bioms, std::string& error) {
    if (bioms.size() < static_cast<std::size_t>(MinBioms)) {
        error = "BiomSetting: _settingBioms holds " + std::to_string(bioms.size()) + " biome settings, at least " +
                std::to_string(MinBioms) + " are needed";
        return false;
    }
    _settingBioms = std::move(bioms);
    return true;
}

int BiomSetting::positionInBiom(int level) noexcept {
    if (level < 1) {
        return 0;
    }
    // Subtracting one first keeps the last level in its own block: 15 gives 14 % 15 + 1 = 15, and
    // 16 gives 1.
    return (level - 1) % _lvlInBiom + 1;
}

const BiomSettingScriptableObject& BiomSetting::GetCurrentBiomSetting(int currLvl) const noexcept {
    // Static because the function returns a reference, which must outlive the call.
    static const BiomSettingScriptableObject none;
    if (_settingBioms.empty()) {
        return none;
    }
    // Biomes loop every MaxLevel levels, unlike scenes, which loop over the last LevelLoop.
    constexpr int biomLoop = StaticSetting::MaxLevel;
    const int looped = currLvl > biomLoop ? (currLvl - 1) % biomLoop + 1 : currLvl;
    // Blocks count from 1: level 15 gives 1, 16 gives 15 / 15 + 1 = 2, and 31 gives 3.
    int biom = looped > _lvlInBiom ? (looped - 1) / _lvlInBiom + 1 : 1;
    if (currLvl > biomLoop && biom == 1) {
        biom = 2; // looped levels never go back to the first biome
    }
    // Blocks beyond the list reuse its last asset, which also keeps the index below in range.
    biom = std::clamp(biom, 1, static_cast<int>(_settingBioms.size()));
    return _settingBioms[static_cast<std::size_t>(biom - 1)];
}

bool BiomSetting::NeedToShotUpgradeWindows(int currLevel, bool slowBulletLevel) const noexcept {
    if (slowBulletLevel || currLevel < 1) {
        return false;
    }
    return GetCurrentBiomSetting(currLevel).IsUpgrageLvl(positionInBiom(currLevel));
}

bool BiomSetting::NeedToShotUpgradeWindows(int currLevel) const {
    const GameController* controller = GameController::gameController.get();
    // With no live controller the level counts as an ordinary one.
    const bool slowBullet = controller != nullptr && controller->gameType == GameController::GameTypes::SlowBullet;
    return NeedToShotUpgradeWindows(currLevel, slowBullet);
}

std::string BiomSetting::ItsX3_Or_X5_revard(int currLevel) {
    // Position 12 recurs in each block, so levels 12, 27 and 42 give x5. Levels below 1 have
    // position 0 and give x3.
    return positionInBiom(currLevel) == 12 ? "x5" : "x3";
}

int BiomSetting::GetUpgradeCount(int currLvl) const {
    std::int64_t count = 0;
    // The minimum size also keeps the cycle length below at 1 or more, so the divisions by it are
    // defined.
    if (currLvl > 0 && _settingBioms.size() >= static_cast<std::size_t>(MinBioms)) {
        count = _settingBioms.front().countUpgradesUpTo(std::min(currLvl, _lvlInBiom));
        if (currLvl > _lvlInBiom) {
            // Blocks after the first cycle through assets 2..last; summed per cycle so huge levels stay cheap.
            const std::int64_t rest = static_cast<std::int64_t>(currLvl) - _lvlInBiom;
            // With four assets, level 50 leaves rest = 35: two full blocks and a partial of 5. The
            // cycle is 2 long, so one whole cycle is added, inCycle is 0, and the last 5 levels
            // come from index 2.
            const std::int64_t fullBlocks = rest / _lvlInBiom;
            const int partial = static_cast<int>(rest % _lvlInBiom);
            const auto cycle = static_cast<std::int64_t>(_settingBioms.size()) - 2;
            std::int64_t cycleSum = 0;
            for (std::size_t j = 2; j < _settingBioms.size(); ++j) {
                cycleSum += _settingBioms[j].countUpgradesUpTo(_lvlInBiom);
            }
            // Evaluated left to right: the integer division yields whole cycles before the
            // multiplication, so leftover blocks are left to the loop below.
            count += fullBlocks / cycle * cycleSum;
            const auto inCycle = static_cast<std::size_t>(fullBlocks % cycle);
            for (std::size_t i = 0; i < inCycle; ++i) {
                count += _settingBioms[2 + i].countUpgradesUpTo(_lvlInBiom);
            }
            // inCycle is less than cycle, so this index never passes the last asset. When the
            // level ends a block, partial is 0.
            count += _settingBioms[2 + inCycle].countUpgradesUpTo(partial);
        }
    }
    MyDebug::Log("GetUpgradeCount=" + std::to_string(count));
    return static_cast<int>(count); // at most one window per level, so it fits
}

} // namespace game
