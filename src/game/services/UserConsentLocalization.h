#pragma once

#include "game/services/UserConsentLanguage.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace game {

// What the consent window shows in the chosen language, ready to display.
struct UserConsentTexts {
    std::string header;
    std::string description;
    std::string terms;
    std::string privacy;
    std::string accept;
    std::string languageIso;
    bool hindi = false;
    bool thai = false;
    bool overflow = false; // right-to-left languages: the main text overflows instead of wrapping
};

// The consent window's languages ("UserConsentLocalization", content/tables/consent/UserConsentLocalization.json).
class UserConsentLocalization {
public:
    static constexpr const char* ResourceName = "UserConsentLocalization";

    [[nodiscard]] static std::optional<UserConsentLocalization> load(const std::filesystem::path& contentFolder,
                                                                     std::string& error);

    // The device locale ("es-MX"): an exact entry first, else the first entry of the same language; an empty or
    // unknown language falls back to the "en-US" entry (then the first entry) so the window is never blank.
    void chooseLanguage(std::string_view deviceLocale);
    // The chosen entry with the company name put in and the captions prepared for display.
    [[nodiscard]] UserConsentTexts texts(std::string_view companyName) const;

    std::vector<UserConsentLanguage> localizations;
    std::string currentLanguage;
    int currentLanguageIndex = -1;
};

} // namespace game
