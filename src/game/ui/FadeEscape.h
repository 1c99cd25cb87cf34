#pragma once

#include "engine/Component.h"

namespace engine {
class ComponentDescriptor;
}

namespace game {

// Relays the two animation events of an escape overlay.
class FadeEscape final : public engine::Component {
public:
    static void describe(engine::ComponentDescriptor& descriptor);

    void FadeBlack() {}
    void Delete();
};

} // namespace game
