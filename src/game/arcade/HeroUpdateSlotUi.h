#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "game/save/HeroUpgradeData.h"

#include <memory>
#include <string_view>

namespace engine {
class ComponentDescriptor;
} // namespace engine

namespace game {

class HeroUpgradeWindowsUI;

// One slot of the hero upgrade window: the upgrade's value now and at the next level, and a button with the
// price that buys the next level when the shooting mode's money covers it. Speed stops at level 6 ("MAX"); the
// other kinds have no highest level.
class HeroUpdateSlotUi final : public engine::Component {
public:
    static constexpr int SpeedMaxLevel = 6;

    void SetData(std::shared_ptr<HeroUpgradeData> data, HeroUpgradeWindowsUI& windows);
    void SetText();
    void Upgrade();

    // The kind's name as the quest chain and the slot's label know it.
    [[nodiscard]] static std::string_view KindName(UpgrateType type) noexcept;
    [[nodiscard]] static bool IsMaxLevel(const HeroUpgradeData& data) noexcept;

    static void describe(engine::ComponentDescriptor& descriptor);

private:
    std::shared_ptr<HeroUpgradeData> _data;
    engine::Ref<HeroUpgradeWindowsUI> _mainWindows;
};

} // namespace game
