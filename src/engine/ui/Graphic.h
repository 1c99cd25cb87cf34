#pragma once

#include "engine/Color.h"
#include "engine/Component.h"

namespace engine {

class Canvas;
class ComponentDescriptor;
class RectTransform;

// Something drawn on a canvas; the only thing the event-system hit test can hit (when raycastTarget is set).
class Graphic : public Component {
public:
    [[nodiscard]] const Color& color() const noexcept { return color_; }
    void setColor(const Color& color) noexcept { color_ = color; }
    [[nodiscard]] bool raycastTarget() const noexcept { return raycastTarget_; }
    void setRaycastTarget(bool value) noexcept { raycastTarget_ = value; }

    // Nearest canvas at or above the object, or nullptr.
    [[nodiscard]] Canvas* canvas() const noexcept;
    [[nodiscard]] RectTransform* rectTransform() const noexcept;

    // Active in the hierarchy, enabled, a raycast target, under an enabled screen-space canvas and not under a
    // canvas group that stops raycasts. Where it is on the screen is checked by the caller.
    [[nodiscard]] bool isRaycastable() const noexcept;

protected:
    Graphic() = default;
    static void describeGraphic(ComponentDescriptor& descriptor);

private:
    Color color_ = Color::white();
    bool raycastTarget_ = true;
};

} // namespace engine
