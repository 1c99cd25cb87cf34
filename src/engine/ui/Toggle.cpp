/*
 * Keeps an on/off state in step with its check mark and its group. Clicks and setters meet in set,
 * which may refuse a switch-off, then updates the mark, the group and the listeners in that order.
 */
#include "engine/ui/Toggle.h"

#include "engine/ComponentRegistry.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ToggleGroup.h"

namespace engine {

void Toggle::setIsOn(bool on) {
    set(on, true);
}

void Toggle::setIsOnWithoutNotify(bool on) {
    set(on, false);
}

void Toggle::set(bool on, bool notify) {
    if (on == isOn_) {
        return;
    }
    ToggleGroup* group = group_.get();
    // Group rules apply only while both the group and this toggle are active and enabled.
    const bool grouped = group != nullptr && group->isActiveAndEnabled() && isActiveAndEnabled();
    if (grouped && !on && !group->allowSwitchOff()) {
        // The last toggle on in a group that must keep one stays on.
        bool otherOn = false;
        for (const Toggle* member : group->toggles()) {
            otherOn = otherOn || (member != this && member->isOn());
        }
        if (!otherOn) {
            return;
        }
    }
    // Must come before the group is told: the others are switched off through this same method,
    // and in a group that must keep one on they may go off only because this one already counts as
    // on.
    isOn_ = on;
    showState();
    if (grouped && on) {
        group->notifyToggleOn(*this);
    }
    if (notify) {
        onValueChanged_.invoke(isOn_);
    }
}

// A toggle that is on when it joins wins: the group's other toggles go off.
void Toggle::setGroup(Ref<ToggleGroup> group) {
    group_ = group;
    if (ToggleGroup* joined = group_.get(); joined != nullptr && isOn_ && isActiveAndEnabled()) {
        joined->notifyToggleOn(*this);
    }
}

void Toggle::setGraphic(Ref<Graphic> graphic) {
    graphic_ = graphic;
    showState();
}

void Toggle::showState() {
    if (Graphic* mark = graphic_.get()) {
        mark->setEnabled(isOn_);
    }
}

void Toggle::OnEnable() {
    showState();
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (acceptsInput()) {
        setIsOn(!isOn_);
    }
}

void Toggle::describe(ComponentDescriptor& descriptor) {
    describeSelectable(descriptor);
    descriptor.field("isOn", &Toggle::isOn_)
        .field("group", &Toggle::group_)
        .field("graphic", &Toggle::graphic_)
        .field("onValueChanged", &Toggle::onValueChanged_);
}

} // namespace engine
