/*
 * Reads the consent window's languages from a JSON table, picks one for a locale and turns it into
 * display-ready texts. load() gives the complete list, or nullopt and a message when reading or
 * checking an entry throws. chooseLanguage() then records an index into localizations, and texts()
 * builds its result from that index. So a choice must come first, and it must be made again if the
 * list changes; without a valid index the texts are blank.
 */
#include "game/services/UserConsentLocalization.h"

#include "engine/ContentError.h"
#include "engine/ContentLoader.h"
#include "engine/Log.h"
#include "engine/Strings.h"
#include "game/services/TextRtlConverter.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace game {

namespace {

using engine::lower;

// "es-MX" gives "es". A code without a hyphen is kept whole, because find() then returns npos and
// substr() runs to the end.
std::string languagePart(std::string_view code) {
    return lower(code.substr(0, code.find('-')));
}

std::string trim(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) {
        return {};
    }
    // For "  Hi " first is 2 and the last kept character is at 3, so the length is 3 - 2 + 1 = 2.
    return std::string(text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1));
}

// The search resumes behind the inserted text, so a replacement that itself contains the searched
// text is not expanded again. The searched text must not be empty.
std::string replaceAll(std::string text, std::string_view what, std::string_view with) {
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size())) {
        text.replace(at, what.size(), with);
    }
    return text;
}

// Stands in for the table's description when the Hebrew entry is chosen. It carries the same
// placeholder, so texts() fills in the company name the same way.
constexpr std::string_view HebrewDescription =
    "\xD7\x90\xD7\xA0\xD7\x95 \xD7\x9E\xD7\xA9\xD7\xAA\xD7\x9E\xD7\xA9\xD7\x99\xD7\x9D \xD7\x91\xD7\xA0\xD7\xAA\xD7"
    "\x95\xD7\xA0\xD7\x99\xD7\x9D \xD7\x9B\xD7\x93\xD7\x99 \xD7\x9C\xD7\xA9\xD7\xA4\xD7\xA8 \xD7\x90\xD7\xAA "
    "\xD7\x94\xD7\x9E\xD7\xA9\xD7\x97\xD7\xA7. <companyname>";

} // namespace

std::optional<UserConsentLocalization> UserConsentLocalization::load(const std::filesystem::path& contentFolder,
                                                                     std::string& error) {
    const std::string display = std::string("tables/consent/") + ResourceName;
    try {
        const nlohmann::json root = engine::ContentLoader::readJson(
            contentFolder / "tables" / "consent" / (std::string(ResourceName) + ".json"), display);
        UserConsentLocalization localization;
        const auto list = root.find("localizations");
        if (list == root.end() || !list->is_array()) {
            throw engine::ContentError(display, "", "localizations", "must be an array");
        }
        for (const nlohmann::json& entry : *list) {
            if (!entry.is_object()) {
                throw engine::ContentError(display, "", "localizations", "holds an entry that is not an object");
            }
            UserConsentLanguage language;
            // A missing or non-text field throws, which ends load() with nullopt: one bad entry
            // rejects the whole table instead of being skipped.
            const auto text = [&](const char* name) {
                const auto found = entry.find(name);
                if (found == entry.end() || !found->is_string()) {
                    throw engine::ContentError(display, "", std::string("localizations.") + name, "must be text");
                }
                return found->get<std::string>();
            };
            language.languageIso = text("languageIso");
            language.GDPRDescription = text("GDPRDescription");
            language.GDPRAcceptButton = text("GDPRAcceptButton");
            language.GDPRHeader = text("GDPRHeader");
            language.GDPRTermsButton = text("GDPRTermsButton");
            language.GDPRPrivacyButton = text("GDPRPrivacyButton");
            localization.localizations.push_back(std::move(language));
        }
        return localization;
    } catch (const std::exception& failure) {
        error = failure.what();
        return std::nullopt;
    }
}

void UserConsentLocalization::chooseLanguage(std::string_view deviceLocale) {
    std::string code = lower(deviceLocale);
    if (code.empty()) {
        engine::Log::error("UserConsent: the device locale could not be read; using ",
                           UserConsentLanguage::DefaultLanguage);
        code = lower(UserConsentLanguage::DefaultLanguage);
    }
    // Stores the first match in list order and reports success; with no match the earlier
    // selection stays untouched.
    const auto pick = [this](const auto& matches) {
        for (std::size_t i = 0; i < localizations.size(); ++i) {
            if (matches(localizations[i])) {
                currentLanguageIndex = static_cast<int>(i);
                currentLanguage = localizations[i].languageIso;
                return true;
            }
        }
        return false;
    };
    const std::string language = languagePart(code);
    // The || chain stops at the first pick that succeeds. With entries en-US and es-ES, "es-MX"
    // fails the exact test and then matches es-ES through "es", while "fr" matches neither and
    // lands on en-US. The last pick accepts any entry, so it fails just for an empty list.
    if (pick([&](const UserConsentLanguage& entry) { return lower(entry.languageIso) == code; }) ||
        pick([&](const UserConsentLanguage& entry) { return languagePart(entry.languageIso) == language; }) ||
        pick([](const UserConsentLanguage& entry) {
            return entry.languageIso == UserConsentLanguage::DefaultLanguage;
        }) ||
        pick([](const UserConsentLanguage&) { return true; })) {
        return;
    }
    // Index -1 makes texts() return blank texts instead of reading from an empty list.
    currentLanguageIndex = -1;
    currentLanguage.clear();
}

UserConsentTexts UserConsentLocalization::texts(std::string_view companyName) const {
    UserConsentTexts out;
    if (currentLanguageIndex < 0 || currentLanguageIndex >= static_cast<int>(localizations.size())) {
        return out;
    }
    const UserConsentLanguage& language = localizations[static_cast<std::size_t>(currentLanguageIndex)];
    const std::string iso = lower(language.languageIso);
    const std::string part = languagePart(iso);
    // Hebrew needs the full code, while Arabic, Hindi and Thai go by the language part, so "ar-EG"
    // counts as Arabic.
    const bool hebrew = iso == lower(UserConsentLanguage::Hebrew);
    const bool arabic = part == UserConsentLanguage::Arabic;
    out.languageIso = language.languageIso;
    out.hindi = part == UserConsentLanguage::Hindi;
    out.thai = part == UserConsentLanguage::Thai;
    out.overflow = hebrew || arabic;
    out.header = trim(language.GDPRHeader);
    out.terms = trim(language.GDPRTermsButton);
    out.privacy = trim(language.GDPRPrivacyButton);
    out.accept = trim(language.GDPRAcceptButton);
    const std::string description = hebrew ? std::string(HebrewDescription) : language.GDPRDescription;
    out.description = trim(replaceAll(description, UserConsentLanguage::CompanyNamePlaceholder, companyName));
    // Only the four captions go through the converter; the description keeps its order and relies
    // on the overflow flag set above.
    if (hebrew) {
        out.header = TextRtlConverter::SwitchRTL(out.header);
        out.terms = TextRtlConverter::SwitchRTL(out.terms);
        out.privacy = TextRtlConverter::SwitchRTL(out.privacy);
        out.accept = TextRtlConverter::SwitchRTL(out.accept);
    }
    return out;
}

} // namespace game
