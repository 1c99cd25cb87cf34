#pragma once

#include "engine/RecentRecords.h"
#include "sdk/AdBehaviour.h"
#include "sdk/IAdMediation.h"
#include "sdk/LocalDelivery.h"

#include <deque>
#include <map>
#include <string>
#include <vector>

namespace sdk {

// The local stand-in for the ad-mediation SDK. It behaves like the real one: initialisation after the SDK key
// is set, one ad per unit loaded at a time (a load while one is loading or ready is ignored), a shown ad is used
// up, showing a unit that is not ready fails to display, and every result arrives through the events on a later
// frame. What a load or show answers comes from scripts queued per format, then from the behaviour profile.
class LocalAdMediation final : public IAdMediation {
public:
    // The real SDK reports its initialisation once per process; some versions report it at every call.
    enum class InitReport { OncePerProcess, EveryCall };

    explicit LocalAdMediation(AdBehaviour behaviour = AdBehaviour{});

    void setSdkKey(const std::string& key) override { sdkKey_ = key; }
    void initialize() override;
    [[nodiscard]] bool isInitialized() const override { return initialized_; }
    [[nodiscard]] SdkConfiguration configuration() const override { return {countryCode_}; }
    void setVerboseLogging(bool enabled) override { verbose_ = enabled; }
    void setHasUserConsent(bool consent) override { consent_ = consent; }
    void setIsAgeRestrictedUser(bool restricted) override { ageRestricted_ = restricted; }

    void loadInterstitial(const std::string& adUnit) override { load(AdFormat::Interstitial, adUnit); }
    [[nodiscard]] bool isInterstitialReady(const std::string& adUnit) const override;
    void showInterstitial(const std::string& adUnit, const std::string& placement) override;
    void setInterstitialExtraParameter(const std::string& adUnit, const std::string& key,
                                       const std::string& value) override;

    void loadRewardedAd(const std::string& adUnit) override { load(AdFormat::Rewarded, adUnit); }
    [[nodiscard]] bool isRewardedAdReady(const std::string& adUnit) const override;
    void showRewardedAd(const std::string& adUnit, const std::string& placement) override;

    void hideBanner(const std::string& adUnit) override { engine::keepRecent(hiddenBanners_, adUnit); }
    void showMediationDebugger() override { ++debuggerShown_; }
    // How often the developer screen was opened.
    [[nodiscard]] int debuggerShown() const noexcept { return debuggerShown_; }

    // --- Scripting ---
    void setBehaviour(AdBehaviour behaviour) noexcept { behaviour_ = behaviour; }
    [[nodiscard]] const AdBehaviour& behaviour() const noexcept { return behaviour_; }
    void setInitReport(InitReport report) noexcept { initReport_ = report; }
    void setInitDelay(float seconds) noexcept { initDelay_ = seconds; }
    void setCountryCode(std::string code) { countryCode_ = std::move(code); }
    // The next loads / shows of a format answer these, in order, before the profile does again.
    void scriptLoad(AdFormat format, LoadScript script) { loadScripts_[index(format)].push_back(script); }
    void scriptShow(AdFormat format, ShowScript script) { showScripts_[index(format)].push_back(std::move(script)); }
    // Drops queued scripts and undelivered results; loaded ads stay loaded.
    void clearScripts();

    // --- What the game asked for ---
    struct ExtraParameter {
        std::string adUnit;
        std::string key;
        std::string value;
    };
    struct Shown {
        AdFormat format;
        std::string adUnit;
        std::string placement;
    };
    [[nodiscard]] int loadRequests(AdFormat format) const noexcept { return loadRequests_[index(format)]; }
    // Load calls ignored because an ad of the unit was loading or ready.
    [[nodiscard]] int ignoredLoads(AdFormat format) const noexcept { return ignoredLoads_[index(format)]; }
    [[nodiscard]] int initializeCalls() const noexcept { return initializeCalls_; }
    [[nodiscard]] const std::string& sdkKey() const noexcept { return sdkKey_; }
    [[nodiscard]] const std::vector<ExtraParameter>& extraParameters() const noexcept { return extraParameters_; }
    [[nodiscard]] const std::vector<Shown>& shown() const noexcept { return shown_; }
    [[nodiscard]] const std::vector<std::string>& hiddenBanners() const noexcept { return hiddenBanners_; }
    [[nodiscard]] bool verboseLogging() const noexcept { return verbose_; }
    [[nodiscard]] bool hasUserConsent() const noexcept { return consent_; }
    [[nodiscard]] bool isAgeRestrictedUser() const noexcept { return ageRestricted_; }
    [[nodiscard]] bool isLoading(AdFormat format, const std::string& adUnit) const;

private:
    enum class UnitState { Empty, Loading, Ready };
    struct Unit {
        UnitState state = UnitState::Empty;
        AdInfo info;
    };

    [[nodiscard]] static std::size_t index(AdFormat format) noexcept { return static_cast<std::size_t>(format); }
    void load(AdFormat format, const std::string& adUnit);
    void show(AdFormat format, const std::string& adUnit, const std::string& placement);
    void deliverLoad(AdFormat format, const std::string& adUnit, const LoadScript& script);
    void deliverStep(AdFormat format, const AdInfo& info, const ShowScript& script, std::size_t step);
    [[nodiscard]] Unit& unit(AdFormat format, const std::string& adUnit) { return units_[index(format)][adUnit]; }
    [[nodiscard]] const Unit* findUnit(AdFormat format, const std::string& adUnit) const;

    AdBehaviour behaviour_;
    InitReport initReport_ = InitReport::OncePerProcess;
    float initDelay_ = 0.0f;
    std::string sdkKey_;
    std::string countryCode_ = "US";
    bool initialized_ = false;
    bool initializing_ = false;
    bool verbose_ = false;
    bool consent_ = false;
    bool ageRestricted_ = false;
    int initializeCalls_ = 0;

    std::map<std::string, Unit> units_[2];
    std::deque<LoadScript> loadScripts_[2];
    std::deque<ShowScript> showScripts_[2];
    int loadRequests_[2] = {0, 0};
    int ignoredLoads_[2] = {0, 0};
    int loadAnswers_[2] = {0, 0};
    int showAnswers_[2] = {0, 0};
    std::vector<ExtraParameter> extraParameters_;
    std::vector<Shown> shown_;
    std::vector<std::string> hiddenBanners_;
    LocalDelivery delivery_;
    int debuggerShown_ = 0;
};

} // namespace sdk
