/*
 * Keeps a chosen index into a list of texts, shows that text in a caption and tracks whether the
 * list is open. Both setters go through set, which constrains the index, refreshes the caption and
 * then fires the event if asked to.
 */
#include "engine/ui/Dropdown.h"

#include "engine/ComponentRegistry.h"
#include "engine/ui/Text.h"

#include <algorithm>

namespace engine {

int Dropdown::constrain(int value) const noexcept {
    // With no options the upper bound would be -1, below the lower one, which std::clamp does not
    // allow.
    if (options_.empty()) {
        return 0;
    }
    return std::clamp(value, 0, static_cast<int>(options_.size()) - 1);
}

int Dropdown::value() const noexcept {
    return constrain(value_);
}

void Dropdown::setValue(int value) {
    set(value, true);
}

void Dropdown::setValueWithoutNotify(int value) {
    set(value, false);
}

void Dropdown::set(int value, bool notify) {
    // Compares with the constrained old value: with three options and a stored 7, value() is 2, so
    // setValue(2) stores 2 but fires nothing.
    const int before = this->value();
    value_ = constrain(value);
    refreshShownValue();
    if (notify && value_ != before) {
        onValueChanged_.invoke(value_);
    }
}

void Dropdown::addOptions(const std::vector<std::string>& options) {
    options_.insert(options_.end(), options.begin(), options.end());
    refreshShownValue();
}

void Dropdown::clearOptions() {
    options_.clear();
    value_ = 0;
    refreshShownValue();
}

void Dropdown::refreshShownValue() {
    if (Text* caption = captionText_.get()) {
        // Indexes through value(), since the stored number may lie outside the options.
        caption->setText(options_.empty() ? std::string() : options_[static_cast<std::size_t>(value())]);
    }
}

void Dropdown::setCaptionText(Ref<Text> text) {
    captionText_ = text;
    refreshShownValue();
}

void Dropdown::show() {
    if (acceptsInput()) {
        expanded_ = true;
    }
}

void Dropdown::hide() {
    expanded_ = false;
}

void Dropdown::OnPointerClick(PointerEventData&) {
    if (expanded_) {
        hide();
    } else {
        show();
    }
}

void Dropdown::Start() {
    refreshShownValue();
}

void Dropdown::describe(ComponentDescriptor& descriptor) {
    describeSelectable(descriptor);
    descriptor.field("options", &Dropdown::options_)
        .field("value", &Dropdown::value_)
        .field("captionText", &Dropdown::captionText_)
        .field("onValueChanged", &Dropdown::onValueChanged_);
}

} // namespace engine
