/*
 * Keeps one process-wide slot per service interface and hands out whatever sits in it, or a
 * do-nothing implementation while the slot is empty. Each getter goes through a function-local
 * static shared pointer, and its setter moves a new pointer into that same slot, so an
 * installation is seen by the next getter call. The silent implementations accept calls without
 * effect and answer every state query with false or a default value. Settings follow the same
 * scheme with a default-constructed record in place of a silent class.
 */
#include "sdk/Services.h"

#include "sdk/IAdMediation.h"
#include "sdk/IAttribution.h"
#include "sdk/IPreBidNetwork.h"
#include "sdk/ISocial.h"
#include "sdk/ServiceSettings.h"

namespace sdk {
namespace {

class SilentAnalytics final : public IAnalytics {
public:
    void logEvent(std::string_view, std::span<const AnalyticsParameter>) override {}
};

// Readiness is false for every ad unit even after a load call, so code that checks it before
// showing takes its no-ad path.
class SilentAdMediation final : public IAdMediation {
public:
    void setSdkKey(const std::string&) override {}
    void initialize() override {}
    [[nodiscard]] bool isInitialized() const override { return false; }
    [[nodiscard]] SdkConfiguration configuration() const override { return {}; }
    void setVerboseLogging(bool) override {}
    void setHasUserConsent(bool) override {}
    void setIsAgeRestrictedUser(bool) override {}
    void loadInterstitial(const std::string&) override {}
    [[nodiscard]] bool isInterstitialReady(const std::string&) const override { return false; }
    void showInterstitial(const std::string&, const std::string&) override {}
    void setInterstitialExtraParameter(const std::string&, const std::string&, const std::string&) override {}
    void loadRewardedAd(const std::string&) override {}
    [[nodiscard]] bool isRewardedAdReady(const std::string&) const override { return false; }
    void showRewardedAd(const std::string&, const std::string&) override {}
    void hideBanner(const std::string&) override {}
    void showMediationDebugger() override {}
};

// Never answers a bid, like a network that is not there (the silent ad SDK never asks: it never initialises).
class SilentPreBidNetwork final : public IPreBidNetwork {
public:
    void initialize(const std::string&) override {}
    [[nodiscard]] bool isInitialized() const override { return false; }
    void setMediationNetwork(const std::string&) override {}
    void setUseGeolocation(bool) override {}
    void setTestMode(bool) override {}
    void setLogging(bool) override {}
    void requestBid(const std::string&, AdFormat, BidSuccess, BidFailure) override {}
};

class SilentAttribution final : public IAttribution {
public:
    void start(const std::string&, const std::string&) override {}
    [[nodiscard]] bool isStarted() const override { return false; }
    void startAdRevenue(bool) override {}
    void logAdRevenue(const AdRevenueEvent&) override {}
};

class SilentSocial final : public ISocial {
public:
    [[nodiscard]] bool isInitialized() const override { return false; }
    // Neither callback is invoked, so game code must not make progress depend on an answer
    // arriving.
    void initialize(InitCallback, VisibilityCallback) override {}
    void activateApp() override {}
    void logAppEvent(const SocialAppEvent&) override {}
};

// The slot is keyed by the exact template argument, const included: a getter and its setter must
// name the same type, or they would work on two different slots. Being a function-local static, it
// is built on first use and does not depend on initialisation order between source files.
template <class Interface> std::shared_ptr<Interface>& installed() noexcept {
    static std::shared_ptr<Interface> current;
    return current;
}

// The result is a plain reference that does not share ownership. Replacing the service can destroy
// the old object if the slot held its last pointer, so fetch the service again instead of keeping
// the reference across an install.
template <class Interface, class Silent> Interface& currentOr() noexcept {
    static Silent silent;
    const std::shared_ptr<Interface>& current = installed<Interface>();
    return current ? *current : silent;
}

} // namespace

IAnalytics& Services::analytics() noexcept {
    return currentOr<IAnalytics, SilentAnalytics>();
}
// Takes the pointer by value and moves it in; the slot's share of the previous service is released
// by the assignment.
void Services::setAnalytics(std::shared_ptr<IAnalytics> analytics) noexcept {
    installed<IAnalytics>() = std::move(analytics);
}

IAdMediation& Services::adMediation() noexcept {
    return currentOr<IAdMediation, SilentAdMediation>();
}
void Services::setAdMediation(std::shared_ptr<IAdMediation> mediation) noexcept {
    installed<IAdMediation>() = std::move(mediation);
}

IPreBidNetwork& Services::preBidNetwork() noexcept {
    return currentOr<IPreBidNetwork, SilentPreBidNetwork>();
}
void Services::setPreBidNetwork(std::shared_ptr<IPreBidNetwork> network) noexcept {
    installed<IPreBidNetwork>() = std::move(network);
}

IAttribution& Services::attribution() noexcept {
    return currentOr<IAttribution, SilentAttribution>();
}
void Services::setAttribution(std::shared_ptr<IAttribution> attribution) noexcept {
    installed<IAttribution>() = std::move(attribution);
}

ISocial& Services::social() noexcept {
    return currentOr<ISocial, SilentSocial>();
}
void Services::setSocial(std::shared_ptr<ISocial> social) noexcept {
    installed<ISocial>() = std::move(social);
}

const ServiceSettings& Services::settings() noexcept {
    // Lives as long as the process, so the fallback can be returned by reference.
    static const ServiceSettings empty;
    const std::shared_ptr<const ServiceSettings>& current = installed<const ServiceSettings>();
    return current ? *current : empty;
}
void Services::setSettings(std::shared_ptr<const ServiceSettings> settings) noexcept {
    installed<const ServiceSettings>() = std::move(settings);
}

} // namespace sdk
