#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "game/services/UserConsentLocalization.h"

#include <functional>
#include <string>

namespace engine {
class Button;
class ComponentDescriptor;
class GameObject;
class Image;
class Text;
} // namespace engine

namespace game {

// The full-screen consent window (template "prebaf/UI/GDPRWindow"): header, text, terms and privacy links and
// the accept button. Filled once by the consent package.
class GDPRWindowController final : public engine::Component {
public:
    struct Content {
        UserConsentTexts texts;
        std::string companyName;
        std::string companyLogo;
        std::string secondLogo;
        std::string termsLink;
        std::string privacyLink;
    };

    static void describe(engine::ComponentDescriptor& descriptor);

    // ignoreConsent: shown from the settings, the accept records nothing. onAccepted runs after the window's own
    // accept action, as the button's second listener.
    void Initialize(const Content& content, bool ignoreConsent, std::function<void()> onAccepted);

    engine::Ref<engine::Text> headerText;
    engine::Ref<engine::Text> mainText;
    engine::Ref<engine::Text> termsText;
    engine::Ref<engine::Text> privacyText;
    engine::Ref<engine::Text> acceptText;
    engine::Ref<engine::Button> acceptButton;
    engine::Ref<engine::Button> termsButton;
    engine::Ref<engine::Button> privacyButton;
    std::string thaiFont = "Thai";
    std::string hindiFontChankaya = "Chanakya";
    std::string defaultFont = "Arial";
    engine::Ref<engine::GameObject> hindiShortBlock;
    engine::Ref<engine::Text> hindiShortText;
    engine::Ref<engine::GameObject> hindiLongBlock;
    engine::Ref<engine::Text> hindiLongText;
    engine::Ref<engine::Image> logoImage;
    engine::Ref<engine::Image> secondLogoImage;
    engine::Ref<engine::Text> isoIosText;

    // What the text renderer would apply (it has no best-fit or overflow settings of its own).
    int headerBestFitMax = 0;
    int acceptBestFitMax = 0;
    int mainBestFitMax = 0;
    bool mainTextOverflows = false;

private:
    void accept();
    bool ignoreConsent_ = false;
};

} // namespace game
