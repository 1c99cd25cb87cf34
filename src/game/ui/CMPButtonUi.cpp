/*
 * Switches a button, its image and its text on or off together, by the answer of the consent
 * manager. That answer is asked for on waking, on every enabling and one second after the options
 * were opened.
 */
#include "game/ui/CMPButtonUi.h"

#include "engine/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/services/UserConsentManager.h"

namespace game {

void CMPButtonUi::Awake() {
    decide();
}

void CMPButtonUi::OnEnable() {
    decide();
}

void CMPButtonUi::OpenCMPButton() {
    UserConsentManager::Instance().ShowCMPFromSettings(nullptr);
    // Hidden at once so a second press cannot reopen the options; decideLater brings the button
    // back if it is still needed.
    show(false);
    startRoutine(decideLater());
}

void CMPButtonUi::decide() {
    show(UserConsentManager::Instance().NeedShowCMPButton());
}

void CMPButtonUi::show(bool visible) {
    if (engine::Button* button = _button.get()) {
        button->setInteractable(visible);
        button->setEnabled(visible);
    }
    if (engine::Image* image = _image.get()) {
        image->setEnabled(visible);
    }
    if (engine::Text* text = _txt.get()) {
        text->setEnabled(visible);
    }
}

engine::Routine CMPButtonUi::decideLater() {
    co_await engine::Wait{1.0f};
    decide();
}

void CMPButtonUi::describe(engine::ComponentDescriptor& d) {
    d.field("_button", &CMPButtonUi::_button)
        .field("_image", &CMPButtonUi::_image)
        .field("_txt", &CMPButtonUi::_txt)
        .method("OpenCMPButton", &CMPButtonUi::OpenCMPButton);
}

REGISTER_COMPONENT(CMPButtonUi);

} // namespace game
