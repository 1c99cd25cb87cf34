/*
 * Fills the consent window with localised text, fonts and logos and reacts to its buttons.
 * Initialize picks one of three layouts, for Hindi, Thai or other languages, then sets the
 * captions and connects the buttons. Accepting stores the consent, unless the caller asked to
 * ignore it, and destroys the window. The widget references come from scene data and may be unset,
 * so they are checked before use.
 */
#include "game/services/GDPRWindowController.h"

#include "engine/ComponentRegistry.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Platform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/level/MyDebug.h"
#include "game/services/UserConsentManager.h"

namespace game {

void GDPRWindowController::describe(engine::ComponentDescriptor& descriptor) {
    descriptor.field("headerText", &GDPRWindowController::headerText)
        .field("mainText", &GDPRWindowController::mainText)
        .field("termsText", &GDPRWindowController::termsText)
        .field("privacyText", &GDPRWindowController::privacyText)
        .field("acceptText", &GDPRWindowController::acceptText)
        .field("acceptButton", &GDPRWindowController::acceptButton)
        .field("termsButton", &GDPRWindowController::termsButton)
        .field("privacyButton", &GDPRWindowController::privacyButton)
        .field("thaiFont", &GDPRWindowController::thaiFont)
        .field("hindiFontChankaya", &GDPRWindowController::hindiFontChankaya)
        .field("defaultFont", &GDPRWindowController::defaultFont)
        .field("hindiShortBlock", &GDPRWindowController::hindiShortBlock)
        .field("hindiShortText", &GDPRWindowController::hindiShortText)
        .field("hindiLongBlock", &GDPRWindowController::hindiLongBlock)
        .field("hindiLongText", &GDPRWindowController::hindiLongText)
        .field("logoImage", &GDPRWindowController::logoImage)
        .field("secondLogoImage", &GDPRWindowController::secondLogoImage)
        .field("isoIosText", &GDPRWindowController::isoIosText);
}

void GDPRWindowController::Initialize(const Content& content, bool ignoreConsent, std::function<void()> onAccepted) {
    ignoreConsent_ = ignoreConsent;
    const UserConsentTexts& texts = content.texts;
    if (engine::Image* logo = logoImage.get()) {
        logo->setSprite(content.companyLogo);
    }
    if (engine::Image* second = secondLogoImage.get()) {
        if (!content.secondLogo.empty()) {
            second->setSprite(content.secondLogo);
        } else {
            second->gameObject().setActive(false);
        }
    }
    // The main text is left out because the Hindi branch hides it, while the other two branches
    // set its font separately.
    engine::Text* const captions[] = {headerText.get(), termsText.get(), privacyText.get(), acceptText.get()};
    const auto setFont = [](engine::Text* text, const std::string& font) {
        if (text != nullptr) {
            text->setFont(font);
        }
    };
    // Hindi is tested first, so it wins if both flags are set.
    if (texts.hindi) {
        for (engine::Text* caption : captions) {
            setFont(caption, hindiFontChankaya);
        }
        // Picks one of two blocks for the company name: a length of 11 uses the short one, 12 the
        // long one. The other block is switched off, so a repeated call with another name leaves
        // one visible.
        const bool longName = content.companyName.size() >= 12;
        if (engine::GameObject* shortBlock = hindiShortBlock.get()) {
            shortBlock->setActive(!longName);
        }
        if (engine::GameObject* longBlock = hindiLongBlock.get()) {
            longBlock->setActive(longName);
        }
        if (engine::Text* name = (longName ? hindiLongText : hindiShortText).get()) {
            name->setText(content.companyName);
        }
        if (engine::Text* main = mainText.get()) {
            main->gameObject().setActive(false);
        }
    } else if (texts.thai) {
        for (engine::Text* caption : captions) {
            setFont(caption, thaiFont);
        }
        setFont(mainText.get(), thaiFont);
        // These limits change in the Thai branch alone; the other branches leave them as they
        // were. The two link captions get a fixed font size instead of a limit.
        headerBestFitMax = 80;
        acceptBestFitMax = 80;
        mainBestFitMax = 60;
        for (engine::Text* link : {termsText.get(), privacyText.get()}) {
            if (link != nullptr) {
                link->setFontSize(80);
            }
        }
    } else {
        for (engine::Text* caption : captions) {
            setFont(caption, defaultFont);
        }
        setFont(mainText.get(), defaultFont);
    }
    mainTextOverflows = texts.overflow;
    // In the Hindi layout the main text still receives its description through this helper but
    // stays inactive.
    const auto set = [](const engine::Ref<engine::Text>& text, const std::string& value) {
        if (engine::Text* target = text.get()) {
            target->setText(value);
        }
    };
    set(headerText, texts.header);
    set(mainText, texts.description);
    set(termsText, texts.terms);
    set(privacyText, texts.privacy);
    set(acceptText, texts.accept);
    set(isoIosText, texts.languageIso);
    if (engine::Button* button = acceptButton.get()) {
        // Clearing first keeps a second Initialize from leaving two handlers on the button.
        // accept() is added before the caller's callback, so with listeners called in order of
        // registration the consent is stored first.
        button->onClick().removeAllListeners();
        // The handler checks a Ref because the button may outlive this component.
        button->onClick().addListener([self = engine::Ref<GDPRWindowController>(*this)] {
            if (GDPRWindowController* window = self.get()) {
                window->accept();
            }
        });
        if (onAccepted) {
            button->onClick().addListener(std::move(onAccepted));
        }
    }
    // The address is copied into the handler because content need not exist any more when the
    // button is pressed.
    const auto link = [](const engine::Ref<engine::Button>& button, std::string url) {
        if (engine::Button* target = button.get()) {
            target->onClick().removeAllListeners();
            target->onClick().addListener([url = std::move(url)] { engine::Platform::current().openUrl(url); });
        }
    };
    link(termsButton, content.termsLink);
    link(privacyButton, content.privacyLink);
    if (MyDebug::DebugBuild) {
        if (engine::Text* iso = isoIosText.get()) {
            iso->gameObject().setActive(false);
        }
    }
}

void GDPRWindowController::accept() {
    if (!ignoreConsent_) {
        UserConsentManager::Instance().SetConsent();
    }
    // Destroys the whole window object, not just this component.
    engine::destroy(gameObject());
}

} // namespace game

REGISTER_COMPONENT(game::GDPRWindowController);
