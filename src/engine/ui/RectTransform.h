#pragma once

#include "engine/Component.h"
#include "engine/ui/Rect.h"

#include <glm/glm.hpp>

namespace engine {

class Canvas;
class ComponentDescriptor;

// Layout data of a UI element, kept as a component beside the object's Transform.
//
// The anchored position IS the Transform's local x/y (so tweens and code that move the local position move the
// element, as with the anchors in the parent's middle in the original engine); the rest is authored here:
// anchors and pivot (0..1 of the parent rectangle / of this one) and the size delta (size beyond the anchors).
// Units are canvas units: one unit is scaleFactor pixels of the root canvas, times the local scales on the way
// down. Rotation is not part of UI layout. An object under a canvas without a RectTransform fills its parent.
class RectTransform final : public Component {
public:
    RectTransform() = default;

    [[nodiscard]] glm::vec2 anchorMin() const noexcept { return anchorMin_; }
    void setAnchorMin(glm::vec2 anchor) noexcept { anchorMin_ = anchor; }
    [[nodiscard]] glm::vec2 anchorMax() const noexcept { return anchorMax_; }
    void setAnchorMax(glm::vec2 anchor) noexcept { anchorMax_ = anchor; }
    [[nodiscard]] glm::vec2 pivot() const noexcept { return pivot_; }
    void setPivot(glm::vec2 pivot) noexcept { pivot_ = pivot; }
    [[nodiscard]] glm::vec2 sizeDelta() const noexcept { return sizeDelta_; }
    void setSizeDelta(glm::vec2 size) noexcept { sizeDelta_ = size; }
    [[nodiscard]] glm::vec2 anchoredPosition() const noexcept;
    void setAnchoredPosition(glm::vec2 position) noexcept;

    // Size in canvas units, from the parent's size and the anchors.
    [[nodiscard]] glm::vec2 size() const noexcept;
    // Sets the size delta so that size() becomes the given one.
    void setSize(glm::vec2 size) noexcept;
    // The element in its own units relative to its pivot (min is -pivot * size).
    [[nodiscard]] Rect rect() const noexcept;
    // Where the element is on the screen, in pixels.
    [[nodiscard]] Rect screenRect() const noexcept;
    // Pixel position of the pivot on the screen.
    [[nodiscard]] glm::vec2 screenPivot() const noexcept;
    // Moves the element (through its anchored position) so that its pivot lands on the screen point.
    void setScreenPosition(glm::vec2 screenPoint) noexcept;
    // A screen point in this element's units relative to its pivot.
    [[nodiscard]] glm::vec2 screenToLocal(glm::vec2 screenPoint) const noexcept;

    static void describe(ComponentDescriptor& descriptor);

private:
    glm::vec2 anchorMin_{0.5f};
    glm::vec2 anchorMax_{0.5f};
    glm::vec2 pivot_{0.5f};
    glm::vec2 sizeDelta_{100.0f};
};

// Screen placement of any object under a canvas: its rectangle in pixels and how many pixels one local unit of
// its children is. Objects not under a screen-space canvas get the whole screen at one pixel per unit.
struct UiPlacement {
    Rect screen;
    glm::vec2 pixelsPerUnit{1.0f}; // for this object's own units (size delta, anchored position)
    glm::vec2 childPixelsPerUnit{1.0f};
};
[[nodiscard]] UiPlacement uiPlacement(const GameObject& object) noexcept;
// The same placement worked out one step down: the object's, given its parent's and its own RectTransform (null
// when it has none). A walk down a canvas places each object from its parent this way.
[[nodiscard]] UiPlacement placementInside(const UiPlacement& outer, const GameObject& object,
                                          const RectTransform* rect) noexcept;
// The placement of a canvas with no canvas above it: the whole screen at its scale factor.
[[nodiscard]] UiPlacement topCanvasPlacement(const Canvas& canvas) noexcept;

} // namespace engine
