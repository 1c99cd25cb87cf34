/*
 * Answers questions about a canvas from its place in the hierarchy: which canvas is the root,
 * which sorting order applies and how many pixels a unit takes. The parents are climbed anew at
 * each call and nothing is cached, so a changed parent or field shows at the next call.
 */
#include "engine/ui/Canvas.h"

#include "engine/ComponentRegistry.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Platform.h"
#include "engine/Transform.h"
#include "engine/ui/CanvasScaler.h"

namespace engine {

namespace {
Canvas* canvasAbove(const Canvas& canvas) {
    const Transform* parent = canvas.transform().parent();
    return parent != nullptr ? parent->gameObject().getComponentInParent<Canvas>() : nullptr;
}
} // namespace

bool Canvas::isRootCanvas() const noexcept {
    return canvasAbove(*this) == nullptr;
}

Canvas& Canvas::rootCanvas() noexcept {
    Canvas* root = this;
    while (Canvas* up = canvasAbove(*root)) {
        root = up;
    }
    return *root;
}

int Canvas::effectiveSortingOrder() const noexcept {
    const Canvas* canvas = this;
    // Stops at the first canvas that overrides sorting or has none above it. Under a root of order
    // 5, a plain child yields 5, while an overriding grandchild of order 9 yields 9.
    while (!canvas->overrideSorting_) {
        const Canvas* up = canvasAbove(*canvas);
        if (up == nullptr) {
            break;
        }
        canvas = up;
    }
    return canvas->sortingOrder_;
}

float Canvas::scaleFactor() const noexcept {
    const Canvas& root = const_cast<Canvas*>(this)->rootCanvas();
    if (const CanvasScaler* scaler = root.getComponent<CanvasScaler>(); scaler != nullptr && scaler->enabled()) {
        return scaler->scaleFactorFor(screenSize());
    }
    return 1.0f;
}

glm::vec2 Canvas::screenSize() noexcept {
    // Without an engine the size is zero, which a scaler in ScaleWithScreenSize mode answers with
    // a factor of 1.
    if (!Engine::exists()) {
        return {0.0f, 0.0f};
    }
    const Platform& platform = Engine::current().platform();
    return {static_cast<float>(platform.screenWidth()), static_cast<float>(platform.screenHeight())};
}

void Canvas::describe(ComponentDescriptor& descriptor) {
    descriptor.field("renderMode", &Canvas::renderMode_)
        .field("sortingOrder", &Canvas::sortingOrder_)
        .field("overrideSorting", &Canvas::overrideSorting_);
}

} // namespace engine
