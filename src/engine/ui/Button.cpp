/*
 * Runs a button's click list through press(), the one path for pointer clicks and direct calls,
 * and only while the button accepts input.
 */
#include "engine/ui/Button.h"

#include "engine/ComponentRegistry.h"

namespace engine {

bool Button::press() {
    if (!acceptsInput()) {
        return false;
    }
    onClick_.invoke();
    return true;
}

void Button::OnPointerClick(PointerEventData&) {
    press();
}

void Button::describe(ComponentDescriptor& descriptor) {
    describeSelectable(descriptor);
    descriptor.field("onClick", &Button::onClick_);
}

} // namespace engine
