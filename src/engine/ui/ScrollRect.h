#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/UiEvent.h"

#include <glm/glm.hpp>

namespace engine {

class ComponentDescriptor;
class RectTransform;

// A scroll view: drags move the content inside the viewport (the own rectangle unless one is set), kept within
// it. The normalized position is 0..1 per axis: x 0 shows the left edge of the content, y 1 its top.
class ScrollRect final : public Component, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
public:
    using PositionEvent = UiEvent<glm::vec2>;

    ScrollRect() = default;

    [[nodiscard]] Ref<RectTransform> content() const noexcept { return content_; }
    void setContent(Ref<RectTransform> content) noexcept { content_ = content; }
    [[nodiscard]] Ref<RectTransform> viewport() const noexcept { return viewport_; }
    void setViewport(Ref<RectTransform> viewport) noexcept { viewport_ = viewport; }
    [[nodiscard]] bool horizontal() const noexcept { return horizontal_; }
    void setHorizontal(bool value) noexcept { horizontal_ = value; }
    [[nodiscard]] bool vertical() const noexcept { return vertical_; }
    void setVertical(bool value) noexcept { vertical_ = value; }

    [[nodiscard]] glm::vec2 normalizedPosition() const noexcept;
    // Clamped to 0..1; fires onValueChanged when the content moved.
    void setNormalizedPosition(glm::vec2 position);
    [[nodiscard]] float horizontalNormalizedPosition() const noexcept { return normalizedPosition().x; }
    void setHorizontalNormalizedPosition(float value);
    [[nodiscard]] float verticalNormalizedPosition() const noexcept { return normalizedPosition().y; }
    void setVerticalNormalizedPosition(float value);
    // Headless scrolling has no inertia; kept so callers can stop a fling as on a device.
    [[nodiscard]] glm::vec2 velocity() const noexcept { return velocity_; }
    void stopMovement() noexcept { velocity_ = glm::vec2(0.0f); }
    [[nodiscard]] PositionEvent& onValueChanged() noexcept { return onValueChanged_; }

    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;

    static void describe(ComponentDescriptor& descriptor);

private:
    // Moves the content by screen pixels along the enabled axes, within the viewport.
    void scrollBy(glm::vec2 pixels);

    Ref<RectTransform> content_;
    Ref<RectTransform> viewport_;
    PositionEvent onValueChanged_;
    glm::vec2 velocity_{0.0f};
    bool horizontal_ = true;
    bool vertical_ = true;
};

} // namespace engine
