#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace game {

// One biome's authored data: after which of its 15 level positions the upgrade window opens.
class BiomSettingScriptableObject {
public:
    static constexpr int LevelsInBiom = 15;

    BiomSettingScriptableObject() = default;
    explicit BiomSettingScriptableObject(const std::array<bool, LevelsInBiom>& upgradeOpen) noexcept
        : upgradeOpen_(upgradeOpen) {}

    // Flag of position lvl (1..15); any other position never opens the window.
    [[nodiscard]] bool IsUpgrageLvl(int lvl) const noexcept;

    // Upgrade windows at positions 1..min(lastPosition, 15).
    [[nodiscard]] int countUpgradesUpTo(int lastPosition) const noexcept;

    // Reads {"Level_1_UpgradeOpen": bool, ... "Level_15_UpgradeOpen": bool}. Every flag must be present and
    // boolean and no other field is allowed. On failure `error` names `source` and the field.
    [[nodiscard]] static std::optional<BiomSettingScriptableObject>
    fromJson(const nlohmann::json& json, std::string_view source, std::string& error);
    [[nodiscard]] static std::optional<BiomSettingScriptableObject> loadFile(const std::filesystem::path& file,
                                                                             std::string& error);

private:
    std::array<bool, LevelsInBiom> upgradeOpen_{};
};

} // namespace game
