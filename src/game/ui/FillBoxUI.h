#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"

namespace engine {
class ComponentDescriptor;
}

namespace game {

class VictoryUI;

// The gift box's animation events, passed on to the win window's VictoryUI.
class FillBoxUI final : public engine::Component {
public:
    void Awake() override;
    void FilledAnimEnd();
    void ExplosivAnimEnd();

    static void describe(engine::ComponentDescriptor& descriptor);

private:
    engine::Ref<VictoryUI> _victUI;
};

} // namespace game
