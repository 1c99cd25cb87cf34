#pragma once

#include "engine/ui/PointerEvents.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class ComponentDescriptor;
class RectTransform;

enum class SliderDirection { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };

// A value between minValue and maxValue. Setting the value (or a bound, or wholeNumbers) keeps it within the
// bounds, rounded to whole numbers (halves to even) when asked, and fires onValueChanged only when the value
// actually changes. A press or drag on the slider picks the value under the pointer.
class Slider final : public Selectable, public IPointerDownHandler, public IDragHandler {
public:
    using ValueEvent = UiEvent<float>;

    Slider() = default;

    [[nodiscard]] float value() const noexcept;
    void setValue(float value);
    void setValueWithoutNotify(float value);
    [[nodiscard]] float minValue() const noexcept { return minValue_; }
    void setMinValue(float value);
    [[nodiscard]] float maxValue() const noexcept { return maxValue_; }
    void setMaxValue(float value);
    [[nodiscard]] bool wholeNumbers() const noexcept { return wholeNumbers_; }
    void setWholeNumbers(bool value);
    // 0..1 between the bounds (0 when they are equal).
    [[nodiscard]] float normalizedValue() const noexcept;
    void setNormalizedValue(float value);
    [[nodiscard]] SliderDirection direction() const noexcept { return direction_; }
    void setDirection(SliderDirection direction) noexcept { direction_ = direction; }
    [[nodiscard]] ValueEvent& onValueChanged() noexcept { return onValueChanged_; }

    void OnPointerDown(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;

    static void describe(ComponentDescriptor& descriptor);

private:
    [[nodiscard]] float constrain(float value) const noexcept;
    void set(float value, bool notify);
    // Re-applies the constraints after a bound changed.
    void reconstrain(float before);
    void followPointer(const PointerEventData& eventData);

    float minValue_ = 0.0f;
    float maxValue_ = 1.0f;
    float value_ = 0.0f;
    bool wholeNumbers_ = false;
    SliderDirection direction_ = SliderDirection::LeftToRight;
    ValueEvent onValueChanged_;
};

} // namespace engine
