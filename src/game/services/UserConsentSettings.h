#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace game {

// The consent package's settings asset ("UserConsentSettings", content/tables/consent/UserConsentSettings.json).
struct UserConsentSettings {
    static constexpr const char* ResourceName = "UserConsentSettings";

    bool isCmpEnabled = false;
    bool ignoreCMPDate = false;
    std::string termsLink;
    std::string privacyLink;
    std::string companyName;
    std::string companyLogo;       // sprite name
    std::string secondCompanyLogo; // sprite name; empty hides the second logo
    std::string popupPrefab;       // template of the consent window
    int cmpDay = 1;
    int cmpMonth = 1;
    int cmpYear = 2000;

    // nullopt (with `error` naming the file and field) when missing or malformed.
    [[nodiscard]] static std::optional<UserConsentSettings> load(const std::filesystem::path& contentFolder,
                                                                 std::string& error);
};

} // namespace game
