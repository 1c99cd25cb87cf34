/*
 * Turns JSON text into a ServiceSettings value or an error message that says where it failed. load
 * reads the file and passes its text to parse, which walks a table of required fields and then
 * looks at the optional ads section. The form checks are static functions that the table refers
 * to. Parsing stops at the first problem and then returns no settings, so a partly filled value
 * does not get out.
 */
#include "sdk/ServiceSettings.h"

#include "sdk/AdBehaviour.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <functional>
#include <sstream>

namespace sdk {
namespace {

// Lowercase only, because isAdUnitId relies on that; isHexAnyCase widens it for GUIDs.
bool isHex(char c) noexcept {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
}
bool isHexAnyCase(char c) noexcept {
    return isHex(c) || (c >= 'A' && c <= 'F');
}

// One required text setting. The member pointer lets a single loop fill different members, so
// another required text needs only a new row. expected completes the "must be" error message.
struct Field {
    const char* section;
    const char* key;
    std::string ServiceSettings::*member;
    std::function<bool(std::string_view)> check; // empty: any non-empty text
    const char* expected;
};

} // namespace

bool ServiceSettings::isSdkKey(std::string_view text) noexcept {
    if (text.size() != 86) {
        return false;
    }
    for (const char c : text) {
        const bool ok =
            (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
        if (!ok) {
            return false;
        }
    }
    return true;
}

// Uppercase digits fail: 0123456789abcdef passes, 0123456789ABCDEF does not.
bool ServiceSettings::isAdUnitId(std::string_view text) noexcept {
    if (text.size() != 16) {
        return false;
    }
    for (const char c : text) {
        if (!isHex(c)) {
            return false;
        }
    }
    return true;
}

bool ServiceSettings::isGuid(std::string_view text) noexcept {
    if (text.size() != 36) {
        return false;
    }
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Groups of 8, 4, 4, 4 and 12 digits put the dashes here: 8, 8+1+4 = 13, then 18 and 23.
        // With 32 digits and 4 dashes the length is 36, so a form in braces (38) is refused.
        const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        if (dash ? text[i] != '-' : !isHexAnyCase(text[i])) {
            return false;
        }
    }
    return true;
}

ServiceSettings::Loaded ServiceSettings::load(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return {std::nullopt, file.string() + ": cannot be read"};
    }
    std::ostringstream text;
    text << in.rdbuf();
    return parse(text.str(), file.string());
}

ServiceSettings::Loaded ServiceSettings::parse(std::string_view text, const std::string& sourceName) {
    // The last argument turns exceptions off, so malformed text comes back as a discarded value.
    const nlohmann::json root = nlohmann::json::parse(text, nullptr, false);
    if (root.is_discarded()) {
        return {std::nullopt, sourceName + ": not valid JSON"};
    }
    if (!root.is_object()) {
        return {std::nullopt, sourceName + ": the top level must be an object"};
    }
    // Row order decides which error is reported first when several fields are wrong. Every row is
    // required, even purchaseEvent, whose member has a default.
    const std::vector<Field> fields{
        {"mediation", "sdkKey", &ServiceSettings::mediationSdkKey, isSdkKey,
         "86 characters of A-Z, a-z, 0-9, '_' and '-'"},
        {"mediation", "platformName", &ServiceSettings::mediationPlatformName, {}, "a name"},
        {"mediation", "rewardedAdUnitId", &ServiceSettings::rewardedAdUnitId, isAdUnitId,
         "16 lowercase hexadecimal digits"},
        {"mediation", "interstitialAdUnitId", &ServiceSettings::interstitialAdUnitId, isAdUnitId,
         "16 lowercase hexadecimal digits"},
        {"mediation", "bannerAdUnitId", &ServiceSettings::bannerAdUnitId, isAdUnitId,
         "16 lowercase hexadecimal digits"},
        {"preBid", "appId", &ServiceSettings::preBidAppId, isGuid, "a GUID (36 characters)"},
        {"preBid", "rewardedSlotId", &ServiceSettings::preBidRewardedSlotId, isGuid, "a GUID (36 characters)"},
        {"preBid", "interstitialSlotId", &ServiceSettings::preBidInterstitialSlotId, isGuid, "a GUID (36 characters)"},
        {"preBid", "bidResultKey", &ServiceSettings::preBidResultKey, {}, "a key"},
        {"preBid", "bidErrorKey", &ServiceSettings::preBidErrorKey, {}, "a key"},
        {"attribution", "devKey", &ServiceSettings::attributionDevKey, {}, "a key"},
        {"attribution", "appId", &ServiceSettings::attributionAppId, {}, "an id"},
        {"attribution", "mediationType", &ServiceSettings::attributionMediationType, {}, "a name"},
        {"social", "appId", &ServiceSettings::socialAppId, {}, "an id"},
        {"analytics", "purchaseEvent", &ServiceSettings::purchaseEventName, {}, "an event name"},
    };
    ServiceSettings settings;
    for (const Field& field : fields) {
        const std::string where = sourceName + ": " + field.section + "." + field.key;
        const auto section = root.find(field.section);
        // A section that exists but is not an object is reported as missing too.
        if (section == root.end() || !section->is_object()) {
            return {std::nullopt, sourceName + ": missing section \"" + field.section + "\""};
        }
        const auto value = section->find(field.key);
        if (value == section->end()) {
            return {std::nullopt, where + " is missing"};
        }
        // Must come before get_ref, which throws when the stored type is not a string.
        if (!value->is_string()) {
            return {std::nullopt, where + " must be text"};
        }
        const std::string& textValue = value->get_ref<const std::string&>();
        const bool ok = field.check ? field.check(textValue) : !textValue.empty();
        if (!ok) {
            return {std::nullopt, where + " must be " + field.expected};
        }
        settings.*field.member = textValue;
    }
    if (const auto ads = root.find("ads"); ads != root.end()) {
        // find is for objects, so any other type takes end() here and is rejected by the is_object
        // test that follows. An object without behaviour passes and keeps the default profile.
        const auto behaviour = ads->is_object() ? ads->find("behaviour") : ads->end();
        if (!ads->is_object() || (behaviour != ads->end() && !behaviour->is_string())) {
            return {std::nullopt, sourceName + ": ads.behaviour must be text"};
        }
        if (behaviour != ads->end()) {
            std::string error;
            // Parsed only as a check: the result is dropped and the text itself is stored.
            if (!AdBehaviour::parse(behaviour->get_ref<const std::string&>(), &error)) {
                return {std::nullopt, sourceName + ": ads.behaviour: " + error};
            }
            settings.adBehaviour = behaviour->get_ref<const std::string&>();
        }
    }
    return {std::move(settings), {}};
}

} // namespace sdk
