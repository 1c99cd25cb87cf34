/*
 * Decides whether a drawn element may take a pointer hit. The test moves outward from the
 * element's own flags to its nearest canvas, that canvas's root and finally the canvas groups, and
 * stops at the first refusal.
 */
#include "engine/ui/Graphic.h"

#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace engine {

Canvas* Graphic::canvas() const noexcept {
    return gameObject().getComponentInParent<Canvas>();
}

RectTransform* Graphic::rectTransform() const noexcept {
    return getComponent<RectTransform>();
}

bool Graphic::isRaycastable() const noexcept {
    if (!raycastTarget_ || !isActiveAndEnabled() || !gameObject().activeInHierarchy()) {
        return false;
    }
    const Canvas* own = canvas();
    if (own == nullptr || !own->isActiveAndEnabled()) {
        return false;
    }
    // Canvases can be nested, so the nearest one and its root must both be enabled; the render
    // mode is read from the root.
    Canvas& root = const_cast<Canvas*>(own)->rootCanvas();
    if (root.renderMode() == RenderMode::WorldSpace || !root.isActiveAndEnabled()) {
        return false;
    }
    return CanvasGroup::allowsRaycasts(gameObject());
}

void Graphic::describeGraphic(ComponentDescriptor& descriptor) {
    descriptor.field("color", &Graphic::color_).field("raycastTarget", &Graphic::raycastTarget_);
}

} // namespace engine
