#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"

namespace engine {
class Button;
class ComponentDescriptor;
} // namespace engine

namespace game {

// The exit of a curved-bullet level ("Button_exit"): back to the main level. The level frame is shared, so in the
// main levels the button has nowhere to lead and stays hidden.
class SlowBulletExitBtn final : public engine::Component {
public:
    void Awake() override;
    void Start() override;

    static void describe(engine::ComponentDescriptor& descriptor);

private:
    engine::Ref<engine::Button> _clickBtn;
};

} // namespace game
