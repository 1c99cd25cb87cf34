/*
 * Asks the player for consent in the game's own window, follows up with the platform's consent
 * form, and reopens either one on request. HandleGdpr() starts consentFlow(), which waits for the
 * window's accept, awaits cmpFlow() and then calls back. The flows are routines that poll shared
 * flags set by callbacks, and each holds a shared_ptr to the manager so that it stays alive while
 * they wait. Two preference keys carry the outcome into the next run, where the constructor reads
 * them.
 */
#include "game/services/UserConsentManager.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "engine/Resources.h"
#include "engine/Strings.h"
#include "game/level/MyDebug.h"
#include "game/services/GDPRWindowController.h"
#include "sdk/ConsentPlatform.h"

#include <chrono>
#include <sstream>

namespace game {

namespace {

// Holds 1 after SetConsent() and -1 after RemoveGDPRConsent(); a missing key means that no answer
// was stored yet.
constexpr const char* ConsKey = "cons";
constexpr const char* CmpWasKey = "cmpwas";
constexpr std::string_view Prefix = "[Sagebrush consent] ";

// The engine pointer records which engine the manager was built for; it serves for comparison and
// is not dereferenced here.
struct Slot {
    std::shared_ptr<UserConsentManager> manager;
    const engine::Engine* engine = nullptr;
};
Slot& slot() noexcept {
    static Slot current;
    return current;
}

const char* statusName(sdk::ConsentStatus status) noexcept {
    switch (status) {
    case sdk::ConsentStatus::Unknown:
        return "Unknown";
    case sdk::ConsentStatus::NotRequired:
        return "NotRequired";
    case sdk::ConsentStatus::Required:
        return "Required";
    case sdk::ConsentStatus::Obtained:
        return "Obtained";
    }
    // Reached just for a value outside the enumerators, since each listed case returns.
    return "?";
}

bool requiredOrObtained(sdk::ConsentStatus status) noexcept {
    return status == sdk::ConsentStatus::Required || status == sdk::ConsentStatus::Obtained;
}

} // namespace

UserConsentManager& UserConsentManager::Instance() {
    Slot& current = slot();
    const engine::Engine* running = engine::Engine::exists() ? &engine::Engine::current() : nullptr;
    // A new engine is a new run: the manager of the last one knows nothing of this one.
    if (!current.manager || current.engine != running) {
        // This drops the slot's reference only. A flow that is still waiting keeps the old manager
        // alive through its own self pointer.
        current.manager.reset();
        current.engine = running;
        current.manager = std::make_shared<UserConsentManager>();
    }
    return *current.manager;
}

void UserConsentManager::resetInstance() noexcept {
    slot() = Slot{};
}

UserConsentManager::UserConsentManager() {
    const std::filesystem::path content = engine::Engine::current().config().contentFolder;
    std::string error;
    _userConsentSettings = UserConsentSettings::load(content, error);
    if (!_userConsentSettings) {
        engine::Log::error(Prefix, "the settings asset is missing or broken, consent cannot be asked: ", error);
    }
    engine::Preferences& preferences = engine::Preferences::current();
    // Must come after the settings are loaded, which IsCMPEnabled() reads, and before _cmpWas is
    // read below. With the platform flow off, the mark is gone by then and NeedShowCMPButton()
    // cannot return true because of an earlier run.
    if (!IsCMPEnabled()) {
        preferences.deleteKey(CmpWasKey);
        preferences.save();
    }
    if (auto loaded = UserConsentLocalization::load(content, error)) {
        _userConsentLocalization = std::move(*loaded);
    } else {
        engine::Log::error(Prefix, "the localisation asset is missing or broken: ", error);
    }
    // Runs after a failed load too: the list is then empty, the index becomes -1 and the window
    // gets blank texts instead of a bad index.
    _userConsentLocalization.chooseLanguage(engine::Platform::current().locale());
    // The key's presence counts, not its value, so a stored -1 is also an answer and the first-run
    // window stays away.
    _noAnsweredBefore = !preferences.hasKey(ConsKey);
    _cmpWas = preferences.hasKey(CmpWasKey);
    std::ostringstream line;
    line << Prefix << "version " << ManagerVersion.major << '.' << ManagerVersion.minor << '.' << ManagerVersion.build
         << (release ? "" : " (test)") << ", answer stored: " << (_noAnsweredBefore ? "no" : "yes");
    MyDebug::Log(line.str());
}

bool UserConsentManager::IsCMPEnabled() const {
    if (!_userConsentSettings || !_userConsentSettings->isCmpEnabled) {
        return false;
    }
    if (_userConsentSettings->ignoreCMPDate) {
        MyDebug::Log(std::string(Prefix) + "the platform flow date is ignored");
        return true;
    }
    using namespace std::chrono;
    // The three numbers may form no real date: 30 February gives ok() == false, and the flow then
    // stays off instead of starting on a shifted day.
    const year_month_day from{year(_userConsentSettings->cmpYear),
                              month(static_cast<unsigned>(_userConsentSettings->cmpMonth)),
                              day(static_cast<unsigned>(_userConsentSettings->cmpDay))};
    if (!from.ok()) {
        engine::Log::error(Prefix, "the platform flow date in the settings is not a date; the flow stays off");
        return false;
    }
    // The flow switches on at 00:00 UTC of the configured day, that moment included.
    return engine::Platform::current().utcNow() >= sys_days(from);
}

void UserConsentManager::SetConsent() {
    engine::Preferences& preferences = engine::Preferences::current();
    preferences.setInt(ConsKey, 1);
    preferences.save();
    _hasUserConsent = true;
}

void UserConsentManager::RemoveGDPRConsent() {
    engine::Preferences& preferences = engine::Preferences::current();
    // Storing -1 instead of deleting the key keeps the question marked as answered, while
    // consentFlow() reads any value that is not above 0 as no consent.
    preferences.setInt(ConsKey, -1);
    preferences.save();
    _hasUserConsent = false;
}

void UserConsentManager::HandleGdpr(std::function<void()> onConfirmed) {
    // shared_from_this() needs a manager owned by a shared_ptr, as Instance() creates it; on one
    // built on the stack it would throw.
    engine::Engine::current().routines().start(consentFlow(shared_from_this(), std::move(onConfirmed)));
}

engine::Routine UserConsentManager::consentFlow(std::shared_ptr<UserConsentManager> self,
                                                std::function<void()> onConfirmed) {
    // The stored answer enters memory here, so HasUserConsent() reports false in a new run until
    // this flow starts or SetConsent() is called.
    self->_hasUserConsent = engine::Preferences::current().getInt(ConsKey, 0) > 0;
    // Polled frame by frame from function-scope state: g++ 12 destroys a captured Until predicate twice when
    // the routine is stopped while waiting on it.
    const std::shared_ptr<bool> accepted = std::make_shared<bool>(false);
    bool shown = false;
    // The flag is shared because the window's callback may outlive this routine; a reference to a
    // local would then dangle.
    if (self->_noAnsweredBefore) {
        std::function<void()> mark = [accepted] { *accepted = true; };
        shown = self->showWindow(false, std::move(mark));
    }
    // Waits only if a window really opened. If it could not, the flow goes on at once and
    // _noAnsweredBefore stays true, so a later HandleGdpr() tries again.
    if (shown) {
        while (!*accepted) {
            co_await engine::NextFrame{};
        }
        self->_noAnsweredBefore = false;
    }
    co_await cmpFlow(self);
    if (onConfirmed) {
        onConfirmed();
    }
}

engine::Routine UserConsentManager::cmpFlow(std::shared_ptr<UserConsentManager> self) {
    if (!self->IsCMPEnabled()) {
        co_return;
    }
    sdk::ConsentPlatform& platform = sdk::ConsentPlatform::current();
    MyDebug::Log(std::string(Prefix) + "platform consent status " + statusName(platform.status()));
    // NotRequired and Obtained need no form at start-up; Unknown goes on because the status must
    // first be requested from the platform.
    if (platform.status() != sdk::ConsentStatus::Unknown && platform.status() != sdk::ConsentStatus::Required) {
        co_return;
    }
    co_await self->_networkStatusProvider.check();
    if (self->_networkStatusProvider.ConnectionStatus() != InternetConnectionStatus::Connected) {
        co_return;
    }
    // Cleared only once an attempt really begins. When the flow leaves earlier, for example
    // without a connection, an error from a previous attempt stays recorded.
    self->_cmpHadError = false;
    auto finished = std::make_shared<bool>(false);
    const auto failed = [self, finished](const sdk::ConsentFormError& error) {
        engine::Log::error(Prefix, "CMP flow error! Code ", error.code, ". Message: ", error.message);
        self->_cmpHadError = true;
        *finished = true;
    };
    // Two callbacks in sequence: the update must succeed before the form is loaded. An update
    // error, a form error and a finished form all set the finished flag; a path that left it unset
    // would keep the loop below waiting and onConfirmed uncalled.
    platform.requestConsentInfoUpdate(false, [failed, finished](std::optional<sdk::ConsentFormError> error) {
        if (error) {
            failed(*error);
            return;
        }
        sdk::ConsentPlatform::current().loadAndShowConsentFormIfRequired(
            [failed, finished](std::optional<sdk::ConsentFormError> formError) {
                if (formError) {
                    failed(*formError);
                    return;
                }
                *finished = true;
            });
    });
    while (!*finished) {
        co_await engine::NextFrame{};
    }
    // The status is read again because the update and the form may have changed it. The stored
    // mark reaches _cmpWas when the next manager is constructed, not in this run.
    if (requiredOrObtained(sdk::ConsentPlatform::current().status())) {
        engine::Preferences& preferences = engine::Preferences::current();
        preferences.setInt(CmpWasKey, 1);
        preferences.save();
    }
}

bool UserConsentManager::NeedShowCMPButton() const {
    // The mark from an earlier run is enough by itself, so the button shows before the platform's
    // status is known and regardless of an error in this run.
    if (_cmpWas) {
        return true;
    }
    return IsCMPEnabled() && !_cmpHadError && requiredOrObtained(sdk::ConsentPlatform::current().status());
}

void UserConsentManager::answer(const std::function<void(bool)>& callback, bool value) {
    if (callback) {
        callback(value);
    }
}

void UserConsentManager::ShowCMPFromSettings(std::function<void(bool)> wasShownSuccessfullyCallback) {
    if (!IsCMPEnabled()) {
        answer(wasShownSuccessfullyCallback, false); // nothing to show; the caller must still hear it
        return;
    }
    engine::Engine::current().routines().start(
        privacyOptionsFlow(shared_from_this(), std::move(wasShownSuccessfullyCallback)));
}

engine::Routine UserConsentManager::privacyOptionsFlow(std::shared_ptr<UserConsentManager> self,
                                                       std::function<void(bool)> callback) {
    co_await self->_networkStatusProvider.check();
    if (self->_networkStatusProvider.ConnectionStatus() != InternetConnectionStatus::Connected) {
        answer(callback, false);
        co_return;
    }
    sdk::ConsentPlatform& platform = sdk::ConsentPlatform::current();
    if (platform.status() != sdk::ConsentStatus::Required) {
        MyDebug::Log(std::string(Prefix) + "consent options are not required here");
        answer(callback, false);
        co_return;
    }
    // Three states in one object: empty while the form is open, then true for success or false for
    // an error. The loop below waits for a value to be present, not for true, so an error ends the
    // wait as well.
    auto result = std::make_shared<std::optional<bool>>();
    platform.showPrivacyOptionsForm([self, result](std::optional<sdk::ConsentFormError> error) {
        if (error) {
            engine::Log::error(Prefix, "CMP flow error! Code ", error->code, ". Message: ", error->message);
            self->_cmpHadError = true;
        }
        *result = !error.has_value();
    });
    while (!result->has_value()) {
        co_await engine::NextFrame{};
    }
    answer(callback, **result);
}

// Each failure returns before onAccepted is handed over, which lets consentFlow() skip its wait.
// The texts are built anew on each call, so a language chosen in between takes effect in the next
// window.
bool UserConsentManager::showWindow(bool ignoreConsent, std::function<void()> onAccepted) {
    if (!_userConsentSettings) {
        return false;
    }
    const engine::Prefab* prefab = engine::Resources::load(_userConsentSettings->popupPrefab);
    if (prefab == nullptr) {
        engine::Log::error(Prefix, "the consent window template '", _userConsentSettings->popupPrefab,
                           "' cannot be loaded; going on without it");
        return false;
    }
    engine::GameObject& window = engine::instantiate(*prefab);
    GDPRWindowController* controller = window.getComponentInChildren<GDPRWindowController>(true);
    if (controller == nullptr) {
        engine::Log::error(Prefix, "the consent window template has no GDPRWindowController");
        // The instance already exists at this point, so it has to be destroyed or it would remain
        // without a controller to run it.
        engine::destroy(window);
        return false;
    }
    GDPRWindowController::Content content;
    content.texts = _userConsentLocalization.texts(_userConsentSettings->companyName);
    content.companyName = _userConsentSettings->companyName;
    content.companyLogo = _userConsentSettings->companyLogo;
    content.secondLogo = _userConsentSettings->secondCompanyLogo;
    content.termsLink = _userConsentSettings->termsLink;
    content.privacyLink = _userConsentSettings->privacyLink;
    controller->Initialize(content, ignoreConsent, std::move(onAccepted));
    return true;
}

// With the empty callback no flow waits for this window, so a failure to show it can be ignored.
void UserConsentManager::ShowGdprFromSettings() {
    (void)showWindow(true, {});
}

void UserConsentManager::ShowGdprWithoutConsentWithLanguage(const std::string& languageIso) {
    // The choice is kept: later windows of this manager use the same language until another one is
    // chosen. An empty code falls back to the default language.
    _userConsentLocalization.chooseLanguage(engine::lower(languageIso));
    (void)showWindow(true, {});
}

} // namespace game
