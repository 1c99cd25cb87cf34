#pragma once

#include "engine/Routine.h"
#include "game/services/NetworkStatusProvider.h"
#include "game/services/UserConsentLocalization.h"
#include "game/services/UserConsentSettings.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace engine {
class Engine;
}

namespace game {

// The consent package: the first-run consent window, the platform's consent form flow, and the consent-options
// entry of the settings windows. A plain object, one per run (per engine), created on first use; its flows run on
// the engine's global routine runner and resume on the main thread.
class UserConsentManager : public std::enable_shared_from_this<UserConsentManager> {
public:
    struct Version {
        int major;
        int minor;
        int build;
    };
    static constexpr Version ManagerVersion{1, 4, 0};
    static constexpr bool release = true;

    [[nodiscard]] static UserConsentManager& Instance();
    // The next Instance() builds a fresh manager (a new run).
    static void resetInstance() noexcept;

    UserConsentManager();
    UserConsentManager(const UserConsentManager&) = delete;
    UserConsentManager& operator=(const UserConsentManager&) = delete;

    // Runs the consent flow and then calls onConfirmed once, on the main thread. No time-out: a shown window
    // waits for its accept.
    void HandleGdpr(std::function<void()> onConfirmed);
    [[nodiscard]] bool HasUserConsent() const noexcept { return _hasUserConsent; }
    [[nodiscard]] bool NeedShowCMPButton() const;
    // The callback (may be empty) always hears one answer: false when no form could be shown.
    void ShowCMPFromSettings(std::function<void(bool)> wasShownSuccessfullyCallback);
    void ShowGdprFromSettings();
    void ShowGdprWithoutConsentWithLanguage(const std::string& languageIso);
    void SetConsent();
    void RemoveGDPRConsent();
    [[nodiscard]] bool IsCMPEnabled() const;

    // Whether the package could load its settings; without them it shows nothing and lets the game go on.
    [[nodiscard]] bool usable() const noexcept { return _userConsentSettings.has_value(); }
    [[nodiscard]] const UserConsentLocalization& localization() const noexcept { return _userConsentLocalization; }
    [[nodiscard]] bool cmpHadError() const noexcept { return _cmpHadError; }

private:
    static engine::Routine consentFlow(std::shared_ptr<UserConsentManager> self, std::function<void()> onConfirmed);
    static engine::Routine cmpFlow(std::shared_ptr<UserConsentManager> self);
    static engine::Routine privacyOptionsFlow(std::shared_ptr<UserConsentManager> self,
                                              std::function<void(bool)> callback);
    // The consent window; false when it could not be shown (then onAccepted is not kept).
    bool showWindow(bool ignoreConsent, std::function<void()> onAccepted);
    static void answer(const std::function<void(bool)>& callback, bool value);

    NetworkStatusProvider _networkStatusProvider;
    std::optional<UserConsentSettings> _userConsentSettings;
    UserConsentLocalization _userConsentLocalization;
    bool _hasUserConsent = false;
    bool _noAnsweredBefore = true;
    bool _cmpWas = false;
    bool _cmpHadError = false;
};

} // namespace game
