#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/ui/PointerEvents.h"

#include <glm/glm.hpp>

namespace engine {

class ComponentDescriptor;
class RectTransform;

enum class AxisOptions { Both = 0, Horizontal = 1, Vertical = 2 };

// The floating stick. Its object is the touch area (it needs a raycast-target graphic, which may be fully
// transparent); background is the stick's base and handle the knob inside it. A finger going down in the area
// brings the base under the finger and shows it; dragging moves the knob, its offset clamped to the base's
// radius times handleRange. Input within deadZone (of the radius) reads zero. Releasing hides the base and
// returns the input to zero. The pointer methods are virtual so a game stick can add its own rules around them.
class FloatingJoystick : public Component, public IPointerDownHandler, public IDragHandler, public IPointerUpHandler {
public:
    FloatingJoystick() = default;

    // -1..1 each.
    [[nodiscard]] float Horizontal() const noexcept { return input_.x; }
    [[nodiscard]] float Vertical() const noexcept { return input_.y; }
    [[nodiscard]] glm::vec2 Direction() const noexcept { return input_; }
    [[nodiscard]] bool isHeld() const noexcept { return held_; }

    [[nodiscard]] float handleRange() const noexcept { return handleRange_; }
    void setHandleRange(float range) noexcept { handleRange_ = range < 0.0f ? 0.0f : range; }
    [[nodiscard]] float deadZone() const noexcept { return deadZone_; }
    void setDeadZone(float zone) noexcept { deadZone_ = zone < 0.0f ? 0.0f : zone; }
    [[nodiscard]] AxisOptions axisOptions() const noexcept { return axisOptions_; }
    void setAxisOptions(AxisOptions options) noexcept { axisOptions_ = options; }
    [[nodiscard]] Ref<RectTransform> background() const noexcept { return background_; }
    void setBackground(Ref<RectTransform> background) noexcept { background_ = background; }
    [[nodiscard]] Ref<RectTransform> handle() const noexcept { return handle_; }
    void setHandle(Ref<RectTransform> handle) noexcept { handle_ = handle; }

    void Start() override;
    void OnPointerDown(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;

    static void describe(ComponentDescriptor& descriptor);

protected:
    void setBackgroundShown(bool shown);

private:
    Ref<RectTransform> background_;
    Ref<RectTransform> handle_;
    glm::vec2 input_{0.0f};
    float handleRange_ = 1.0f;
    float deadZone_ = 0.0f;
    AxisOptions axisOptions_ = AxisOptions::Both;
    bool held_ = false;
};

} // namespace engine
