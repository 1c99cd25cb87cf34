/*
 * Loads the consent settings from JSON over the defaults declared in the struct. load() passes
 * each field through read(), which throws on a wrong type; load() turns that, or a failed file
 * read, into nullopt and a message, so callers get complete settings or none.
 */
#include "game/services/UserConsentSettings.h"

#include "engine/ContentError.h"
#include "engine/ContentLoader.h"

#include <nlohmann/json.hpp>

namespace game {

namespace {
// An absent or null field leaves the default in place, so cmpYear stays 2000 when it is not given.
// Numbers are converted by nlohmann instead of refused: 3.7 read into an int gives 3, while a
// string throws.
template <class T> void read(const nlohmann::json& root, const char* name, T& out) {
    if (const auto found = root.find(name); found != root.end() && !found->is_null()) {
        try {
            out = found->get<T>();
        } catch (const nlohmann::json::exception&) {
            throw engine::ContentError(std::string("tables/consent/") + UserConsentSettings::ResourceName, "", name,
                                       "has the wrong type");
        }
    }
}
} // namespace

std::optional<UserConsentSettings> UserConsentSettings::load(const std::filesystem::path& contentFolder,
                                                             std::string& error) {
    const std::filesystem::path file = contentFolder / "tables" / "consent" / (std::string(ResourceName) + ".json");
    try {
        const nlohmann::json root =
            engine::ContentLoader::readJson(file, std::string("tables/consent/") + ResourceName);
        UserConsentSettings settings;
        read(root, "isCmpEnabled", settings.isCmpEnabled);
        read(root, "ignoreCMPDate", settings.ignoreCMPDate);
        read(root, "termsLink", settings.termsLink);
        read(root, "privacyLink", settings.privacyLink);
        read(root, "companyName", settings.companyName);
        read(root, "companyLogo", settings.companyLogo);
        read(root, "secondCompanyLogo", settings.secondCompanyLogo);
        read(root, "popupPrefab", settings.popupPrefab);
        read(root, "cmpDay", settings.cmpDay);
        read(root, "cmpMonth", settings.cmpMonth);
        read(root, "cmpYear", settings.cmpYear);
        return settings;
    } catch (const std::exception& failure) {
        error = failure.what();
        return std::nullopt;
    }
}

} // namespace game
