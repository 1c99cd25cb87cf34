#pragma once

#include "engine/Component.h"

namespace engine {
class ComponentDescriptor;
}

namespace game {

// Marks a point of a horseman's riding loop where he reins in for Wait seconds.
class WaitPointHorse final : public engine::Component {
public:
    static void describe(engine::ComponentDescriptor& descriptor);

    float Wait = 0.0f;
};

} // namespace game
