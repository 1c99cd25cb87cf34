#pragma once

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "sdk/AdTypes.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class ComponentDescriptor;
}
namespace sdk {
class IAdMediation;
}

namespace game {

class GameController;

// The shooting mode's ad manager, one per level scene. On its first frame it starts the pre-bid network and the
// mediation SDK; once the SDK is up it keeps one interstitial and one rewarded ad loaded (the first load of each
// kind goes through a pre-bid), retries failed loads with a doubling delay, shows interstitials for the level
// controller, runs rewarded requests for the placements and reports the revenue of every paid impression.
// SDK results arrive on the main thread; every handler it adds is removed with its scene.
class MaxAds final : public engine::Component {
public:
    // Longest retry wait is 2^6 = 64 s: doubling without a bound would leave a long-failing kind unloaded for
    // good (and overflow).
    static constexpr int maxRetryExponent = 6;
    // A watched rewarded ad may report its reward shortly after it was hidden; the request waits this long
    // (real time, as the game may be paused under the ad) before it counts as closed early.
    static constexpr float rewardGraceSeconds = 0.5f;

    // One rewarded request of a placement.
    struct RewardedRequest {
        std::string placement;
        std::function<void()> onReward; // runs once, only after the ad was watched
        std::function<void()> onCancel; // no ad ready, closed early or failed to display
        // "continue_btn": the level fields report the level being played, the music resumes before the reward
        // and not after a cancel (the cancel restarts the level).
        bool continueLevel = false;
    };
    enum class RewardedShow {
        Shown,         // the ad is on screen; one of the two callbacks follows
        NotReady,      // reported, a load requested, onCancel ran
        Busy,          // another request is on screen: nothing was done
        GrantedAtOnce, // developer switch: onReward ran, nothing was sent
    };

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Interstitial for the placement: false at once when ads are off; reports availability; shows it when one is
    // loaded, pauses the music and returns true. The outcome comes through the interstitial events below.
    bool showInterstitial(std::string_view place);
    // A rewarded ad is loaded and could be shown now; when the SDK is up and none is, a load is requested.
    [[nodiscard]] bool getIsLoadRevard() const;
    [[nodiscard]] bool isRewardedPending() const noexcept { return pending_.has_value(); }
    RewardedShow showRewarded(RewardedRequest request);

    // The rewarded placements the screens call, one per offer (bodies in MaxAdsRewarded.cpp). Each shows a rewarded
    // ad through showRewarded and grants through the level controller's setter once the ad was watched; the answer
    // tells a caller what became of the tap and may be ignored.
    RewardedShow showAdsContinue(); // "continue_btn": continue the lost try; no ad or no reward restarts
    RewardedShow showAdsBundle();   // "bundle": the gift box's bundle
    RewardedShow showAdsAim();      // "aimUpdate"
    RewardedShow showAdsHealOrDamge(const std::string& healOrDamage); // "heal" or "damage", then "Update"
    RewardedShow showAdsReload();                                     // "reloadUpdate"
    RewardedShow showAdsBullet();                                     // "bulletUpdate"
    RewardedShow showAdsXXMoney(int x3_or_x5); // "bonus_x3" or "bonus_x5": multiplies the level reward
    RewardedShow showAdsFreeMoney();           // "free_money_btn": 300 money
    RewardedShow showAdsSkipLevel();           // "skip_level_btn": wins the level; a closed ad also removes the offer
    void setOff(bool off);
    void hideBaner() {}
    void showBanner() {}

    // The mediation SDK's interstitial outcomes for this scene's unit, for whoever asked for the show.
    engine::Event<> onInterstitialHidden;
    engine::Event<> onInterstitialClicked;
    engine::Event<> onInterstitialDisplayFailed;

    // Seconds before the next load after `attempt` failures in a row: 2^attempt, at most 2^maxRetryExponent.
    [[nodiscard]] static float retryDelaySeconds(int attempt) noexcept;
    // Reports one paid impression to the attribution SDK's ad-revenue logging, to the social SDK (through
    // SocialManager, when it runs) and to analytics; a negative (unknown) or non-finite revenue reports nothing.
    // The arcade manager sends no "ad_impression".
    static void reportRevenue(const sdk::AdInfo& info, bool sendImpression = true);

    static void describe(engine::ComponentDescriptor& descriptor);

    // From the service settings at creation.
    std::string rewardedAdUnitId;
    std::string interstitialAdUnitId;
    std::string bannerAdUnitId;
    std::string preBidRewardedSlotId;
    std::string preBidInterstitialSlotId;

    int retryAttempt = 0; // failed loads in a row, both kinds
    bool IsFirstLoadPreBidInter = true;
    bool IsFirstLoadPreBidReward = true;

private:
    struct Pending {
        RewardedRequest request;
        bool hidden = false;
        engine::RoutineHandle grace;
    };

    void startPreBidNetwork();
    // Once per scene, when the mediation SDK is up: the handlers of this scene's units, then the first loads.
    void onSdkInitialized();
    void connectInterstitialEvents(sdk::IAdMediation& ads);
    void connectRewardedEvents(sdk::IAdMediation& ads);
    void connectRevenueEvents(sdk::IAdMediation& ads);
    // The manager behind a handler, when it still exists and the answer is for its unit of that kind.
    [[nodiscard]] static MaxAds* ownerOf(const engine::Ref<MaxAds>& self, const std::string& unit,
                                         std::string MaxAds::*member);
    void LoadInterstationAds();
    void LoadRewardAds();
    void loadWithPreBid(sdk::AdFormat format, const std::string& slotId, const std::string& adUnit);
    void loadNow(sdk::AdFormat format) const;
    void retryLoad(sdk::AdFormat format);
    engine::Routine retryAfter(sdk::AdFormat format, float seconds);
    engine::Routine cancelAfterGrace();

    void onRewardReceived();
    void onRewardedHidden();
    void onRewardedDisplayFailed(const sdk::AdError& error);
    void grantPending();
    void cancelPending();

    void sendRewardedEvent(std::string_view eventName, std::string_view placement, std::string_view result) const;
    void sendWatchEvent(const RewardedRequest& request, std::string_view result) const;
    void playMusic() const;
    void stopMusic() const;
    [[nodiscard]] GameController* controller() const noexcept;

    engine::Ref<GameController> _gc;
    bool _off = false;
    bool loadingStarted_ = false;
    std::optional<Pending> pending_;
    std::vector<engine::ScopedConnection> connections_;
    engine::ScopedConnection initConnection_;
};

} // namespace game
