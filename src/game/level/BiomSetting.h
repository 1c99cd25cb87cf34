#pragma once

#include "engine/Component.h"
#include "engine/FieldCodec.h"
#include "engine/Ref.h"
#include "game/level/BiomSettingScriptableObject.h"

#include <string>
#include <vector>

namespace engine {
class ComponentDescriptor;
}

namespace game {

// Progression in blocks of 15 levels (biomes): where the upgrade window opens, x3 or x5 rewards, and the
// running count of upgrade windows that indexes the upgrade price table. Lives in the loader scene and is
// kept for the whole run.
class BiomSetting : public engine::Component {
public:
    static constexpr int MinBioms = 3; // the upgrade count reads asset 2 from the second block on
    static constexpr int _lvlInBiom = BiomSettingScriptableObject::LevelsInBiom;

    // The live instance, set when one is created.
    static inline engine::Ref<BiomSetting> Instanse;

    static void describe(engine::ComponentDescriptor& descriptor);

    void Awake() override;

    // Replaces the biome assets. Fewer than MinBioms is refused with `error` and leaves the current ones.
    bool setSettingBioms(std::vector<BiomSettingScriptableObject> bioms, std::string& error);
    [[nodiscard]] const std::vector<BiomSettingScriptableObject>& settingBioms() const noexcept {
        return _settingBioms;
    }

    // 1..15 for level >= 1, 0 for any other level.
    [[nodiscard]] static int positionInBiom(int level) noexcept;

    // With no assets loaded this is an asset whose flags are all off.
    [[nodiscard]] const BiomSettingScriptableObject& GetCurrentBiomSetting(int currLvl) const noexcept;
    // The window never opens in curved-bullet levels; the caller says whether the current level is one.
    [[nodiscard]] bool NeedToShotUpgradeWindows(int currLevel, bool slowBulletLevel) const noexcept;
    // The level type is the current level controller's, when there is one.
    [[nodiscard]] bool NeedToShotUpgradeWindows(int currLevel) const;
    [[nodiscard]] static std::string ItsX3_Or_X5_revard(int currLevel);
    [[nodiscard]] int GetUpgradeCount(int currLvl) const;

private:
    std::vector<BiomSettingScriptableObject> _settingBioms;
};

} // namespace game

// `_settingBioms` is authored as an array of at least BiomSetting::MinBioms entries, each a content path
// ("tables/biomes/Biom_1" reads <content>/tables/biomes/Biom_1.json) or the fifteen flags inline.
template <> struct engine::FieldCodec<std::vector<game::BiomSettingScriptableObject>> {
    static void read(const nlohmann::json& value, std::vector<game::BiomSettingScriptableObject>& out,
                     FieldReadContext& context);
    static void copy(const std::vector<game::BiomSettingScriptableObject>& source,
                     std::vector<game::BiomSettingScriptableObject>& target, const CloneContext&) {
        target = source;
    }
};
