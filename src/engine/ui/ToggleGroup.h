#pragma once

#include "engine/Component.h"

#include <vector>

namespace engine {

class ComponentDescriptor;
class Toggle;

// At most one toggle on among those that name this group; with allowSwitchOff unset, also at least one.
class ToggleGroup final : public Component {
public:
    ToggleGroup() = default;

    [[nodiscard]] bool allowSwitchOff() const noexcept { return allowSwitchOff_; }
    void setAllowSwitchOff(bool value) noexcept { allowSwitchOff_ = value; }

    // The active toggles of the group, in creation order.
    [[nodiscard]] std::vector<Toggle*> toggles() const;
    [[nodiscard]] bool anyTogglesOn() const;
    void setAllTogglesOff();

    static void describe(ComponentDescriptor& descriptor);

private:
    friend class Toggle;
    // Turns the others off (each fires its change).
    void notifyToggleOn(const Toggle& on);
    bool allowSwitchOff_ = false;
};

} // namespace engine
