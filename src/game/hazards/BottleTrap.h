#pragma once

#include "engine/Component.h"

namespace engine {
class ComponentDescriptor;
}

namespace game {

// A bottle on a shelf or a fence: a shot bursts it, and it hurts nobody.
class BottleTrap : public engine::Component {
public:
    static constexpr float kRemoveAfter = 3.0f;

    void startEffect();
    [[nodiscard]] bool HasBurst() const noexcept { return _start; }

    static void describe(engine::ComponentDescriptor& descriptor);

private:
    bool _start = false;
};

} // namespace game
