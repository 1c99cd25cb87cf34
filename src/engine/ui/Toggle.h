#pragma once

#include "engine/Ref.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class ComponentDescriptor;
class Graphic;
class ToggleGroup;

// An on/off switch. Setting isOn fires onValueChanged only when the value changes; a click flips it.
class Toggle final : public Selectable, public IPointerClickHandler {
public:
    using ValueEvent = UiEvent<bool>;

    Toggle() = default;

    [[nodiscard]] bool isOn() const noexcept { return isOn_; }
    void setIsOn(bool on);
    void setIsOnWithoutNotify(bool on);
    [[nodiscard]] ValueEvent& onValueChanged() noexcept { return onValueChanged_; }
    [[nodiscard]] Ref<ToggleGroup> group() const noexcept { return group_; }
    void setGroup(Ref<ToggleGroup> group);
    // The check mark; its enabled flag follows isOn.
    [[nodiscard]] Ref<Graphic> graphic() const noexcept { return graphic_; }
    void setGraphic(Ref<Graphic> graphic);

    void OnPointerClick(PointerEventData& eventData) override;
    void OnEnable() override;

    static void describe(ComponentDescriptor& descriptor);

private:
    friend class ToggleGroup;
    void set(bool on, bool notify);
    void showState();

    Ref<ToggleGroup> group_;
    Ref<Graphic> graphic_;
    ValueEvent onValueChanged_;
    bool isOn_ = true;
};

} // namespace engine
