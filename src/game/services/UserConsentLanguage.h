/*
 * Holds one row of the consent table as plain data, plus the codes and the placeholder that the
 * localisation code compares against.
 */
#pragma once

#include <string>
#include <string_view>

namespace game {

// The consent window's texts in one language.
struct UserConsentLanguage {
    static constexpr std::string_view CompanyNamePlaceholder = "<companyname>";
    // Arabic, Thai and Hindi are bare language codes, matched before the hyphen; Hebrew is matched
    // as a whole code.
    static constexpr std::string_view Arabic = "ar";
    static constexpr std::string_view Thai = "th";
    static constexpr std::string_view Hebrew = "iw-IL";
    static constexpr std::string_view Hindi = "hi";
    static constexpr std::string_view DefaultLanguage = "en-US";

    std::string languageIso;
    std::string GDPRDescription;
    std::string GDPRAcceptButton;
    std::string GDPRHeader;
    std::string GDPRTermsButton;
    std::string GDPRPrivacyButton;
};

} // namespace game
