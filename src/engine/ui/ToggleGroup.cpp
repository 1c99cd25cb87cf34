/*
 * Enforces the limit on how many toggles are on. Members aren't stored; each query searches for
 * the toggles that name this group.
 */
#include "engine/ui/ToggleGroup.h"

#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/ui/Toggle.h"

namespace engine {

std::vector<Toggle*> ToggleGroup::toggles() const {
    std::vector<Toggle*> members;
    for (Toggle* toggle : findObjectsOfType<Toggle>()) {
        if (toggle->group().get() == this && toggle->isActiveAndEnabled()) {
            members.push_back(toggle);
        }
    }
    return members;
}

bool ToggleGroup::anyTogglesOn() const {
    for (const Toggle* toggle : toggles()) {
        if (toggle->isOn()) {
            return true;
        }
    }
    return false;
}

void ToggleGroup::setAllTogglesOff() {
    const bool oldAllow = allowSwitchOff_;
    // Raised for the loop, as Toggle::set would otherwise refuse to switch off the last one.
    allowSwitchOff_ = true;
    for (Toggle* toggle : toggles()) {
        toggle->setIsOn(false);
    }
    allowSwitchOff_ = oldAllow;
}

// The given toggle must already be on, or a group that must keep one on would refuse to release
// the last of the others.
void ToggleGroup::notifyToggleOn(const Toggle& on) {
    for (Toggle* toggle : toggles()) {
        if (toggle != &on && toggle->isOn()) {
            toggle->set(false, true);
        }
    }
}

void ToggleGroup::describe(ComponentDescriptor& descriptor) {
    descriptor.field("allowSwitchOff", &ToggleGroup::allowSwitchOff_);
}

} // namespace engine
