/*
 * Holds a number within two bounds and maps pointer positions onto it. A press or drag becomes a
 * 0..1 fraction of the slider's screen rectangle, then a value between the bounds, and ends in
 * set, which constrains, stores and notifies. Changes to a bound or to whole-number mode go
 * through reconstrain instead.
 */
#include "engine/ui/Slider.h"

#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace engine {

// Bounds may be given in reverse, so they are sorted first; std::clamp needs low <= high.
float Slider::constrain(float value) const noexcept {
    const float low = std::min(minValue_, maxValue_);
    const float high = std::max(minValue_, maxValue_);
    float result = std::clamp(value, low, high);
    if (wholeNumbers_) {
        // nearbyint rounds halves to even, as the platform's rounding did.
        result = std::nearbyint(result);
        // Rounding can leave the bounds, so the result is clamped again to the whole numbers
        // inside them: with 0.5..3.5, the value 3.5 rounds to 4 and comes back to 3.
        const float wholeLow = std::ceil(low);
        const float wholeHigh = std::floor(high);
        // Bounds with no whole number between them keep the rounded value.
        if (wholeLow <= wholeHigh) {
            result = std::clamp(result, wholeLow, wholeHigh);
        }
    }
    return result;
}

// Constrained on reading too, so callers don't see a stored value that breaks the current bounds.
float Slider::value() const noexcept {
    return constrain(value_);
}

void Slider::setValue(float value) {
    set(value, true);
}

void Slider::setValueWithoutNotify(float value) {
    set(value, false);
}

void Slider::set(float value, bool notify) {
    if (std::isnan(value)) {
        Log::warning("Slider '", name(), "': refused a NaN value");
        return;
    }
    const float before = this->value();
    const float after = constrain(value);
    // Stored before the event fires, so a listener that reads value() gets the new one.
    value_ = after;
    if (notify && after != before) {
        onValueChanged_.invoke(after);
    }
}

// The caller must take before ahead of its change, since value() depends on the bounds. Lowering
// the maximum from 10 to 5 with the value at 8 stores 5 and fires; raising it again doesn't bring
// 8 back.
void Slider::reconstrain(float before) {
    value_ = constrain(value_);
    if (value_ != before) {
        onValueChanged_.invoke(value_);
    }
}

void Slider::setMinValue(float value) {
    if (std::isnan(value)) {
        return;
    }
    const float before = this->value();
    minValue_ = value;
    reconstrain(before);
}

void Slider::setMaxValue(float value) {
    if (std::isnan(value)) {
        return;
    }
    const float before = this->value();
    maxValue_ = value;
    reconstrain(before);
}

void Slider::setWholeNumbers(bool value) {
    const float before = this->value();
    wholeNumbers_ = value;
    reconstrain(before);
}

float Slider::normalizedValue() const noexcept {
    const float span = maxValue_ - minValue_;
    if (span == 0.0f) {
        return 0.0f;
    }
    // Reversed bounds work because both signs flip: from 10 to 0, the value 7.5 gives -2.5 / -10 =
    // 0.25.
    return std::clamp((value() - minValue_) / span, 0.0f, 1.0f);
}

void Slider::setNormalizedValue(float value) {
    if (std::isnan(value)) {
        return;
    }
    setValue(minValue_ + (maxValue_ - minValue_) * std::clamp(value, 0.0f, 1.0f));
}

void Slider::followPointer(const PointerEventData& eventData) {
    if (!acceptsInput()) {
        return;
    }
    const Rect area = uiPlacement(gameObject()).screen;
    const glm::vec2 size = area.size();
    const glm::vec2 at = eventData.position - area.min;
    float t = 0.0f;
    switch (direction_) {
    case SliderDirection::LeftToRight:
        t = size.x > 0.0f ? at.x / size.x : 0.0f;
        break;
    case SliderDirection::RightToLeft:
        t = size.x > 0.0f ? 1.0f - at.x / size.x : 0.0f;
        break;
    case SliderDirection::BottomToTop:
        t = size.y > 0.0f ? at.y / size.y : 0.0f;
        break;
    case SliderDirection::TopToBottom:
        t = size.y > 0.0f ? 1.0f - at.y / size.y : 0.0f;
        break;
    }
    // A pointer beyond the rectangle gives a fraction outside 0..1, which is clamped there, so the
    // slider stays at its end.
    setNormalizedValue(t);
}

void Slider::OnPointerDown(PointerEventData& eventData) {
    followPointer(eventData);
}

void Slider::OnDrag(PointerEventData& eventData) {
    followPointer(eventData);
}

void Slider::describe(ComponentDescriptor& descriptor) {
    describeSelectable(descriptor);
    descriptor.field("minValue", &Slider::minValue_)
        .field("maxValue", &Slider::maxValue_)
        .field("value", &Slider::value_)
        .field("wholeNumbers", &Slider::wholeNumbers_)
        .field("direction", &Slider::direction_)
        .field("onValueChanged", &Slider::onValueChanged_);
}

} // namespace engine
