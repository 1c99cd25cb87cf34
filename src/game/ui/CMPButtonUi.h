#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Routine.h"

namespace engine {
class Button;
class ComponentDescriptor;
class Image;
class Text;
} // namespace engine

namespace game {

// The settings windows' consent-options button: shown only while the consent package lets the player change
// consent, and opening those options.
class CMPButtonUi final : public engine::Component {
public:
    void Awake() override;
    void OnEnable() override;

    void OpenCMPButton();

    static void describe(engine::ComponentDescriptor& descriptor);

    engine::Ref<engine::Button> _button;
    engine::Ref<engine::Image> _image;
    engine::Ref<engine::Text> _txt;

private:
    void decide();
    void show(bool visible);
    engine::Routine decideLater();
};

} // namespace game
