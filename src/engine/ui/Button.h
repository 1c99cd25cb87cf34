#pragma once

#include "engine/ui/PointerEvents.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class ComponentDescriptor;

// A pressable button. Its click list is authored in the scene ("onClick": [calls]) and often replaced in code:
//   button.onClick().removeAllListeners(); button.onClick().addListener([this] { claimOn(); });
class Button final : public Selectable, public IPointerClickHandler {
public:
    using ClickEvent = UiEvent<>;

    Button() = default;

    [[nodiscard]] ClickEvent& onClick() noexcept { return onClick_; }

    // A click as the event system delivers it; false (nothing called) when the button is inactive, disabled
    // or not interactable.
    bool press();
    void OnPointerClick(PointerEventData& eventData) override;

    static void describe(ComponentDescriptor& descriptor);

private:
    ClickEvent onClick_;
};

} // namespace engine
