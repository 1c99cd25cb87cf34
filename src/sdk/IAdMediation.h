#pragma once

#include "engine/Event.h"
#include "sdk/AdTypes.h"

#include <string>

namespace sdk {

// The ad-mediation SDK as the game sees it. Every result comes back through the events below, on the main thread
// and on a later frame than the call that caused it. Ad units are the ids from the service settings.
class IAdMediation {
public:
    IAdMediation() = default;
    IAdMediation(const IAdMediation&) = delete;
    IAdMediation& operator=(const IAdMediation&) = delete;
    virtual ~IAdMediation() = default;

    virtual void setSdkKey(const std::string& key) = 0;
    virtual void initialize() = 0;
    [[nodiscard]] virtual bool isInitialized() const = 0;
    [[nodiscard]] virtual SdkConfiguration configuration() const = 0;
    virtual void setVerboseLogging(bool enabled) = 0;
    virtual void setHasUserConsent(bool consent) = 0;
    virtual void setIsAgeRestrictedUser(bool restricted) = 0;

    virtual void loadInterstitial(const std::string& adUnit) = 0;
    [[nodiscard]] virtual bool isInterstitialReady(const std::string& adUnit) const = 0;
    virtual void showInterstitial(const std::string& adUnit, const std::string& placement) = 0;
    // Passed to the networks with the next interstitial load of the unit (the pre-bid result travels this way).
    virtual void setInterstitialExtraParameter(const std::string& adUnit, const std::string& key,
                                               const std::string& value) = 0;

    virtual void loadRewardedAd(const std::string& adUnit) = 0;
    [[nodiscard]] virtual bool isRewardedAdReady(const std::string& adUnit) const = 0;
    virtual void showRewardedAd(const std::string& adUnit, const std::string& placement) = 0;

    virtual void hideBanner(const std::string& adUnit) = 0;
    // The SDK's own screen listing its networks and their state, for developers.
    virtual void showMediationDebugger() = 0;

    engine::Event<const SdkConfiguration&> onSdkInitialized;

    engine::Event<const std::string&, const AdInfo&> onInterstitialLoaded;
    engine::Event<const std::string&, const AdError&> onInterstitialLoadFailed;
    engine::Event<const std::string&, const AdInfo&> onInterstitialDisplayed;
    engine::Event<const std::string&, const AdError&, const AdInfo&> onInterstitialDisplayFailed;
    engine::Event<const std::string&, const AdInfo&> onInterstitialClicked;
    engine::Event<const std::string&, const AdInfo&> onInterstitialHidden;
    engine::Event<const std::string&, const AdInfo&> onInterstitialRevenuePaid;

    engine::Event<const std::string&, const AdInfo&> onRewardedAdLoaded;
    engine::Event<const std::string&, const AdError&> onRewardedAdLoadFailed;
    engine::Event<const std::string&, const AdInfo&> onRewardedAdDisplayed;
    engine::Event<const std::string&, const AdError&, const AdInfo&> onRewardedAdDisplayFailed;
    engine::Event<const std::string&, const AdInfo&> onRewardedAdClicked;
    engine::Event<const std::string&, const AdInfo&> onRewardedAdHidden;
    engine::Event<const std::string&, const AdReward&, const AdInfo&> onRewardedAdReceivedReward;
    engine::Event<const std::string&, const AdInfo&> onRewardedAdRevenuePaid;
};

} // namespace sdk
