#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"

namespace engine {

class ComponentDescriptor;
class Graphic;

// Base of the controls a player presses (button, toggle, slider, dropdown).
class Selectable : public Component {
public:
    [[nodiscard]] bool interactable() const noexcept { return interactable_; }
    void setInteractable(bool value) noexcept { interactable_ = value; }
    [[nodiscard]] Ref<Graphic> targetGraphic() const noexcept { return targetGraphic_; }
    void setTargetGraphic(Ref<Graphic> graphic) noexcept { targetGraphic_ = graphic; }

    // The own flag and every canvas group above.
    [[nodiscard]] bool isInteractable() const noexcept;
    // What a press needs: active in the hierarchy, enabled and interactable.
    [[nodiscard]] bool acceptsInput() const noexcept;

protected:
    Selectable() = default;
    static void describeSelectable(ComponentDescriptor& descriptor);

private:
    Ref<Graphic> targetGraphic_;
    bool interactable_ = true;
};

} // namespace engine
