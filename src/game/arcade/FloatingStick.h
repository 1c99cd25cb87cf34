#pragma once

#include "engine/Ref.h"
#include "engine/input/FloatingJoystick.h"

#include <optional>

namespace engine {
class ComponentDescriptor;
}

namespace game {

class ArcadeGameController;

// The arcade's on-screen stick: the platform's floating stick that takes no new touch while the arcade's UI lock
// is on, and can be let go from code when the lock is lifted with a finger still down.
class FloatingStick final : public engine::FloatingJoystick {
public:
    static inline engine::Ref<FloatingStick> joystikController;

    void Start() override;
    void OnPointerDown(engine::PointerEventData& eventData) override;
    void OnDrag(engine::PointerEventData& eventData) override;
    void OnPointerUp(engine::PointerEventData& eventData) override;
    // Releases a touch the stick still holds.
    void CheckJorstikIsHide();

    static void describe(engine::ComponentDescriptor& descriptor);

private:
    // Whether the press landed on some other control drawn over the stick's area.
    [[nodiscard]] bool pointerIsOverOtherUi(const engine::PointerEventData& eventData) const;

    engine::Ref<ArcadeGameController> _gc;
    std::optional<engine::PointerEventData> _lastEvent;
    bool dragging_ = false; // this touch was taken (not refused at the press)
};

} // namespace game
