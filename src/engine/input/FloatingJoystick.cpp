/*
 * Turns a press and its drags into a stick vector about 1 long at most. A press marks the stick
 * held, moves the base to the finger, shows it and then runs the drag step, where the input is
 * computed. Release zeroes the input and the knob's offset and hides the base.
 */
#include "engine/input/FloatingJoystick.h"

#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/ui/RectTransform.h"

#include <cmath>

namespace engine {

void FloatingJoystick::Start() {
    setBackgroundShown(false);
}

void FloatingJoystick::setBackgroundShown(bool shown) {
    if (RectTransform* base = background_.get()) {
        base->gameObject().setActive(shown);
    }
}

void FloatingJoystick::OnPointerDown(PointerEventData& eventData) {
    held_ = true;
    if (RectTransform* base = background_.get()) {
        base->setScreenPosition(eventData.position);
        setBackgroundShown(true);
    }
    OnDrag(eventData);
}

void FloatingJoystick::OnDrag(PointerEventData& eventData) {
    RectTransform* base = background_.get();
    // A drag without a press, or without a base to measure from, leaves the last input as it is.
    if (base == nullptr || !held_) {
        return;
    }
    const UiPlacement placement = uiPlacement(base->gameObject());
    const glm::vec2 radiusPixels = placement.screen.size() * 0.5f;
    if (radiusPixels.x <= 0.0f || radiusPixels.y <= 0.0f) {
        input_ = glm::vec2(0.0f);
        return;
    }
    // On a base 200 pixels wide the radius is 100, so a finger 50 pixels right of the pivot gives
    // x = 0.5.
    glm::vec2 input = (eventData.position - base->screenPivot()) / radiusPixels;
    if (axisOptions_ == AxisOptions::Horizontal) {
        input.y = 0.0f;
    } else if (axisOptions_ == AxisOptions::Vertical) {
        input.x = 0.0f;
    }
    // Measured after the unused axis is dropped, so drift along it can't pass the dead zone.
    // Values above the zone are not rescaled: with 0.2, a length of 0.2 reads 0 and 0.3 stays 0.3.
    const float magnitude = glm::length(input);
    if (!std::isfinite(magnitude) || magnitude <= deadZone_) {
        input = glm::vec2(0.0f);
    } else if (magnitude > 1.0f) {
        input /= magnitude;
    }
    input_ = input;
    if (RectTransform* knob = handle_.get()) {
        // The knob lives in the base's units: its radius there is half the base's size.
        knob->setAnchoredPosition(input_ * (base->size() * 0.5f) * handleRange_);
    }
}

void FloatingJoystick::OnPointerUp(PointerEventData&) {
    held_ = false;
    input_ = glm::vec2(0.0f);
    if (RectTransform* knob = handle_.get()) {
        knob->setAnchoredPosition(glm::vec2(0.0f));
    }
    setBackgroundShown(false);
}

void FloatingJoystick::describe(ComponentDescriptor& descriptor) {
    descriptor.field("handleRange", &FloatingJoystick::handleRange_)
        .field("deadZone", &FloatingJoystick::deadZone_)
        .field("axisOptions", &FloatingJoystick::axisOptions_)
        .field("background", &FloatingJoystick::background_)
        .field("handle", &FloatingJoystick::handle_);
}

} // namespace engine
