#pragma once

#include "engine/Component.h"

#include <glm/glm.hpp>

namespace engine {

class ComponentDescriptor;

enum class RenderMode { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1, WorldSpace = 2 };

// Root of a UI tree. Screen-space canvases cover the screen and take part in the event-system hit test; a
// world-space canvas is data only (its labels are never hit). A nested canvas keeps the order of its root unless
// it overrides sorting.
class Canvas final : public Component {
public:
    Canvas() = default;

    [[nodiscard]] RenderMode renderMode() const noexcept { return renderMode_; }
    void setRenderMode(RenderMode mode) noexcept { renderMode_ = mode; }
    [[nodiscard]] int sortingOrder() const noexcept { return sortingOrder_; }
    void setSortingOrder(int order) noexcept { sortingOrder_ = order; }
    [[nodiscard]] bool overrideSorting() const noexcept { return overrideSorting_; }
    void setOverrideSorting(bool value) noexcept { overrideSorting_ = value; }

    [[nodiscard]] bool isRootCanvas() const noexcept;
    [[nodiscard]] Canvas& rootCanvas() noexcept;
    // The order this canvas draws in: its own when root or overriding, else its parent canvas's.
    [[nodiscard]] int effectiveSortingOrder() const noexcept;
    // Pixels per canvas unit: the root canvas's scaler, 1 without one.
    [[nodiscard]] float scaleFactor() const noexcept;

    // The current screen in pixels.
    [[nodiscard]] static glm::vec2 screenSize() noexcept;

    static void describe(ComponentDescriptor& descriptor);

private:
    RenderMode renderMode_ = RenderMode::ScreenSpaceOverlay;
    int sortingOrder_ = 0;
    bool overrideSorting_ = false;
};

} // namespace engine
