#pragma once

#include "engine/Component.h"

namespace engine {
class ComponentDescriptor;
}

namespace game {

// A trap's root: sprung by a shot or a blast on its spring, it drops its debris and arms its kill box and save
// area.
class TrapsActivation : public engine::Component {
public:
    void activateTrap();

    [[nodiscard]] bool IsSprung() const noexcept { return sprung_; }

    static void describe(engine::ComponentDescriptor& descriptor);

private:
    // The spring is removed only at the end of the frame; a second shot in the same frame must not spring again.
    bool sprung_ = false;
};

} // namespace game
