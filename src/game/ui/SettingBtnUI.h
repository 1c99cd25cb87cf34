#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"

namespace engine {
class ComponentDescriptor;
}

namespace game {

class GameController;

// The look of a settings switch: "SOUND_Btn" shows the music flag, "VIBRO_Btn" the vibration flag; the "on" and
// "off" looks are scene objects. Any other object name shows nothing.
class SettingBtnUI final : public engine::Component {
public:
    void Awake() override;
    // Shows the flag as the record holds it now.
    void refresh();

    static void describe(engine::ComponentDescriptor& descriptor);

    engine::Ref<engine::GameObject> enable;
    engine::Ref<engine::GameObject> disable;

private:
    engine::Ref<GameController> _gc;
};

} // namespace game
