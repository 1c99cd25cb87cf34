/*
 * Turns a JSON object into one biome's fixed table of upgrade flags and answers questions about
 * that table. loadFile opens and parses the file, then hands the parsed value to fromJson, which
 * checks it completely before it builds an object, so a caller gets either a full setting or an
 * empty optional with the reason in error. Positions count from 1 outside and from 0 in the array.
 */
#include "game/level/BiomSettingScriptableObject.h"

#include <fstream>

#include <nlohmann/json.hpp>

namespace game {

namespace {
std::string flagName(int position) {
    return "Level_" + std::to_string(position) + "_UpgradeOpen";
}
} // namespace

bool BiomSettingScriptableObject::IsUpgrageLvl(int lvl) const noexcept {
    // The range test has to come before the cast: for lvl 0, lvl - 1 is -1, which would become a
    // huge unsigned index.
    if (lvl < 1 || lvl > LevelsInBiom) {
        return false;
    }
    return upgradeOpen_[static_cast<std::size_t>(lvl - 1)];
}

int BiomSettingScriptableObject::countUpgradesUpTo(int lastPosition) const noexcept {
    int count = 0;
    // Both limits end the loop, so a lastPosition of 20 counts 1 to 15, and 0 or a negative one
    // gives 0.
    for (int position = 1; position <= lastPosition && position <= LevelsInBiom; ++position) {
        count += IsUpgrageLvl(position) ? 1 : 0;
    }
    return count;
}

std::optional<BiomSettingScriptableObject>
BiomSettingScriptableObject::fromJson(const nlohmann::json& json, std::string_view source, std::string& error) {
    const std::string where(source);
    if (!json.is_object()) {
        error = where + ": a biome setting must be a JSON object";
        return std::nullopt;
    }
    std::array<bool, LevelsInBiom> flags{};
    for (int position = 1; position <= LevelsInBiom; ++position) {
        const std::string name = flagName(position);
        const auto it = json.find(name);
        if (it == json.end()) {
            error = where + ": field \"" + name + "\" is missing";
            return std::nullopt;
        }
        if (!it->is_boolean()) {
            error = where + ": field \"" + name + "\" must be true or false";
            return std::nullopt;
        }
        flags[static_cast<std::size_t>(position - 1)] = it->get<bool>();
    }
    // All 15 flags are known to exist here and object keys are unique, so a different size can
    // only mean extra fields; the scan below finds one to name.
    if (json.size() != static_cast<std::size_t>(LevelsInBiom)) {
        // A misspelt or out-of-range flag would otherwise be dropped without a word.
        for (const auto& [key, value] : json.items()) {
            bool known = false;
            for (int position = 1; position <= LevelsInBiom && !known; ++position) {
                known = key == flagName(position);
            }
            if (!known) {
                error = where + ": unknown field \"" + key + "\"";
                return std::nullopt;
            }
        }
    }
    return BiomSettingScriptableObject(flags);
}

std::optional<BiomSettingScriptableObject> BiomSettingScriptableObject::loadFile(const std::filesystem::path& file,
                                                                                 std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = file.string() + ": cannot open the biome setting file";
        return std::nullopt;
    }
    // The false turns exceptions off: bad text comes back as a discarded value, which is tested
    // next.
    const nlohmann::json json = nlohmann::json::parse(in, nullptr, false);
    if (json.is_discarded()) {
        error = file.string() + ": not valid JSON";
        return std::nullopt;
    }
    return fromJson(json, file.string(), error);
}

} // namespace game
