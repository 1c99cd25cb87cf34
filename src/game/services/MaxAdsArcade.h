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

class ArcadeGameController;

// The arcade scene's ad manager. It starts the same two ad SDKs as the shooting mode's manager, keeps one rewarded
// ad and one interstitial loaded, runs the stations' rewarded requests and the controller's interstitial, and
// reports the revenue of every paid impression. Each rewarded request carries its own two outcomes: exactly one
// of them runs, once, and never for another request, so an offer that asked can never be paid by someone else's
// ad. One rewarded ad is on screen at a time. SDK results arrive on the main thread; every handler it adds is
// removed with its scene.
class MaxAdsArcade final : public engine::Component {
public:
    static inline engine::Ref<MaxAdsArcade> Instance;
    // Interstitial retries wait at most 2^6 s; rewarded ones 2^7 s. Without a bound the wait doubles for good and
    // an SDK that fails for an afternoon leaves the arcade without ads until it is left.
    static constexpr int maxInterstitialRetryExponent = 6;
    static constexpr int maxRewardedRetryExponent = 7;
    // As in the shooting mode: a watched ad may report its reward just after it was hidden.
    static constexpr float rewardGraceSeconds = 0.5f;

    using Outcome = std::function<void()>;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // A rewarded ad for the arcade placement. onComplete runs after the ad paid out, onCancel when no ad was ready
    // (inside this call), the ad was closed early or failed to display, or another request is still on screen.
    void ShowRewards(std::string_view place, Outcome onComplete, Outcome onCancel);
    // A rewarded ad is loaded; otherwise a load is requested and the answer is false.
    [[nodiscard]] bool CanShowReward() const;
    [[nodiscard]] bool RewardedPending() const noexcept { return pending_.has_value(); }
    // The arcade interstitial: false when ads are off or none is loaded (a load is then requested).
    bool showInterstitialMy(std::string_view place);
    void LoadRewardedAd();
    void LoadInterstitial();

    // The mediation SDK's interstitial outcomes for this scene's unit, for whoever asked for the show.
    engine::Event<> onInterstitialHidden;
    engine::Event<> onInterstitialDisplayFailed;
    engine::Event<> onInterstitialLoadFailed;
    engine::Event<> onInterstitialClicked;

    // 2^attempt seconds, the exponent bounded as above.
    [[nodiscard]] static float retryDelaySeconds(sdk::AdFormat format, int attempt) noexcept;

    static void describe(engine::ComponentDescriptor& descriptor);

    std::string rewardedAdUnitId;
    std::string interstitialAdUnitId;
    std::string bannerAdUnitId;
    std::string preBidRewardedSlotId;
    std::string preBidInterstitialSlotId;
    bool IsFirstLoadPreBidInter = true;
    bool IsFirstLoadPreBidReward = true;
    int retryAttempt = 0;

private:
    struct Pending {
        std::string place;
        Outcome onComplete;
        Outcome onCancel;
        bool hidden = false;
        engine::RoutineHandle grace;
    };

    void startPreBidNetwork();
    void onSdkInitialized();
    void connectInterstitialEvents(sdk::IAdMediation& ads);
    void connectRewardedEvents(sdk::IAdMediation& ads);
    void connectRevenueEvents(sdk::IAdMediation& ads);
    void loadWithPreBid(sdk::AdFormat format, const std::string& slotId, const std::string& adUnit);
    void loadNow(sdk::AdFormat format) const;
    void retryLoad(sdk::AdFormat format);
    engine::Routine retryAfter(sdk::AdFormat format, float seconds);
    engine::Routine cancelAfterGrace();
    void onRewardReceived();
    void onRewardedHidden();
    void completePending();
    void cancelPending();
    void playMusic() const;
    void stopMusic() const;

    engine::Ref<ArcadeGameController> _gc;
    bool _off = false;
    bool loadingStarted_ = false;
    std::optional<Pending> pending_;
    std::vector<engine::ScopedConnection> connections_;
    engine::ScopedConnection initConnection_;
};

} // namespace game
