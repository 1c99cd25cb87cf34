#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"

namespace engine {
class ComponentDescriptor;
}

namespace game {

class VictoryUI;

// The bundle window's bird: the end of its flight closes the window.
class BirdCompliteUI final : public engine::Component {
public:
    void Awake() override;
    void birComplite();

    static void describe(engine::ComponentDescriptor& descriptor);

private:
    engine::Ref<VictoryUI> _victUI;
};

} // namespace game
