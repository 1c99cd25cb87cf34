/*
 * Does for an arcade scene what MaxAds does for a level, with its own copy of the unit ids,
 * handlers and open request. Start subscribes to the mediation SDK and starts it; onSdkInitialized
 * then connects the handlers and requests the first loads, one pre-bid per kind. SDK events lead
 * to retries, reloads, music changes and the interstitial events other code listens to.
 * ShowRewards parks its two callbacks in pending_, and completePending or cancelPending takes them
 * out and runs one of them. Revenue is passed on to MaxAds::reportRevenue.
 */
#include "game/services/MaxAdsArcade.h"

#include "engine/ComponentRegistry.h"
#include "engine/Log.h"
#include "game/arcade/ArcadeGameController.h"
#include "game/level/MyDebug.h"
#include "game/level/StaticSetting.h"
#include "game/services/MaxAds.h"
#include "game/services/TimerForAds.h"
#include "sdk/IAdMediation.h"
#include "sdk/IPreBidNetwork.h"
#include "sdk/ServiceSettings.h"
#include "sdk/Services.h"

#include <algorithm>
#include <exception>
#include <limits>
#include <utility>

namespace game {
namespace {

// Returns normally after a failure too, so the code after a guarded call runs either way. The text
// in what is the one hint in the log as to which service failed.
template <class F> void guarded(const char* what, F&& call) {
    try {
        call();
    } catch (const std::exception& failure) {
        engine::Log::error(what, ": ", failure.what());
    } catch (...) {
        engine::Log::error(what, ": unknown failure");
    }
}

// Null when the manager is gone or the event is for another unit, which lets a handler do both
// checks with one test. The id is read through the member pointer at the time of the event.
MaxAdsArcade* ownerOf(const engine::Ref<MaxAdsArcade>& self, const std::string& unit,
                      std::string MaxAdsArcade::*member) {
    MaxAdsArcade* manager = self.get();
    return manager != nullptr && unit == manager->*member ? manager : nullptr;
}

// Fixes the ad type, so the rewarded events of this file cannot differ in that field.
void sendRewarded(std::string_view eventName, std::string_view place, std::string_view result) {
    StaticSetting::SendAdsEvent(eventName, "rewarded", place, result);
}

} // namespace

// Fills the ids before Start, which needs them for the loads and for matching events to this
// manager.
void MaxAdsArcade::Awake() {
    Instance = engine::Ref<MaxAdsArcade>(this);
    const sdk::ServiceSettings& settings = sdk::Services::settings();
    rewardedAdUnitId = settings.rewardedAdUnitId;
    interstitialAdUnitId = settings.interstitialAdUnitId;
    bannerAdUnitId = settings.bannerAdUnitId;
    preBidRewardedSlotId = settings.preBidRewardedSlotId;
    preBidInterstitialSlotId = settings.preBidInterstitialSlotId;
}

void MaxAdsArcade::Start() {
    _gc = ArcadeGameController::Instance;
    // The record's switch is cleared by every level start unless the developer switch is on; the arcade reads
    // the file as it is, so it asks for both, as the shooting mode does.
    if (const ArcadeGameController* gc = _gc.get()) {
        // Both must be true: a record with adsOff set but the developer switch off gives false,
        // and ads are shown. ShowRewards relies on this when it pays out without an ad. With no
        // controller _off keeps its earlier value.
        _off = gc->SaveMainGame().adsOff && StaticSetting::runTime().DevMenuEnable;
    }
    startPreBidNetwork();
    sdk::IAdMediation& ads = sdk::Services::adMediation();
    // Connected before initialize(), so a report made during that call is received. The Ref makes
    // a late report harmless once the manager is gone.
    initConnection_ =
        ads.onSdkInitialized.connectScoped([self = engine::Ref<MaxAdsArcade>(this)](const sdk::SdkConfiguration&) {
            if (MaxAdsArcade* manager = self.get()) {
                manager->onSdkInitialized();
            }
        });
    // Set ahead of initialize(), so the SDK knows the flag and the key from its first request on.
    ads.setIsAgeRestrictedUser(false);
    ads.setSdkKey(sdk::Services::settings().mediationSdkKey);
    ads.initialize();
    // The shooting mode has usually started the SDK already; it does not report a second time.
    if (ads.isInitialized()) {
        // May follow a report already handled during initialize(); loadingStarted_ then makes this
        // call do nothing.
        onSdkInitialized();
    }
}

// Disconnects the handlers and drops an open request without calling onComplete or onCancel, since
// what they capture may be going away with the scene.
void MaxAdsArcade::OnDestroy() {
    initConnection_.disconnect();
    connections_.clear();
    pending_.reset();
}

// Leaves test mode and logging untouched, unlike the shooting mode. A failure here is logged and
// does not keep the mediation SDK from starting.
void MaxAdsArcade::startPreBidNetwork() {
    guarded("pre-bid network start", [] {
        sdk::IPreBidNetwork& network = sdk::Services::preBidNetwork();
        const sdk::ServiceSettings& settings = sdk::Services::settings();
        network.initialize(settings.preBidAppId);
        network.setMediationNetwork(settings.mediationPlatformName);
        network.setUseGeolocation(false);
    });
}

// The flag admits one call per manager; a second would double the handlers and with them the
// retries and revenue reports. The load handlers are connected before the loads, so that an
// immediate answer is not missed.
void MaxAdsArcade::onSdkInitialized() {
    initConnection_.disconnect();
    if (loadingStarted_) {
        return;
    }
    loadingStarted_ = true;
    sdk::IAdMediation& ads = sdk::Services::adMediation();
    connectRewardedEvents(ads);
    connectInterstitialEvents(ads);
    LoadRewardedAd();
    LoadInterstitial();
    connectRevenueEvents(ads);
}

// The loaded and failed handlers keep the stock of ads going, and the other three settle the
// request in pending_. Each goes through mine first, which filters out other units and a manager
// that no longer exists.
void MaxAdsArcade::connectRewardedEvents(sdk::IAdMediation& ads) {
    const engine::Ref<MaxAdsArcade> self(this);
    auto mine = [self](const std::string& unit) { return ownerOf(self, unit, &MaxAdsArcade::rewardedAdUnitId); };
    connections_.push_back(ads.onRewardedAdLoaded.connectScoped([mine](const std::string& unit, const sdk::AdInfo&) {
        if (MaxAdsArcade* m = mine(unit)) {
            // The count is shared with interstitials, so a success of either kind brings the next
            // retry delay back to its shortest.
            m->retryAttempt = 0;
            MyDebug::Log("Arcade rewarded ad ready");
        }
    }));
    connections_.push_back(
        ads.onRewardedAdLoadFailed.connectScoped([mine](const std::string& unit, const sdk::AdError& error) {
            if (MaxAdsArcade* m = mine(unit)) {
                MyDebug::Log("Arcade rewarded ad failed to load: " + std::to_string(error.code));
                m->retryLoad(sdk::AdFormat::Rewarded);
            }
        }));
    connections_.push_back(ads.onRewardedAdDisplayFailed.connectScoped(
        [mine](const std::string& unit, const sdk::AdError& error, const sdk::AdInfo&) {
            if (MaxAdsArcade* m = mine(unit)) {
                engine::Log::warning("Arcade rewarded ad failed to display: ", error.code);
                m->LoadRewardedAd();
                // cancelPending reads pending_ without checking it, so a failure that arrives with
                // no open request must not reach it.
                if (m->pending_) {
                    m->cancelPending();
                }
            }
        }));
    connections_.push_back(ads.onRewardedAdReceivedReward.connectScoped(
        [mine](const std::string& unit, const sdk::AdReward&, const sdk::AdInfo&) {
            if (MaxAdsArcade* m = mine(unit)) {
                // The SDK's reward details are not used; what is granted is up to the request's
                // onComplete.
                m->onRewardReceived();
            }
        }));
    connections_.push_back(ads.onRewardedAdHidden.connectScoped([mine](const std::string& unit, const sdk::AdInfo&) {
        if (MaxAdsArcade* m = mine(unit)) {
            m->onRewardedHidden();
        }
    }));
}

// Besides loading and music, these handlers pass outcomes on through the manager's own events.
// Listeners come last in each handler, after the retry or reload is under way and the music is
// back.
void MaxAdsArcade::connectInterstitialEvents(sdk::IAdMediation& ads) {
    const engine::Ref<MaxAdsArcade> self(this);
    auto mine = [self](const std::string& unit) { return ownerOf(self, unit, &MaxAdsArcade::interstitialAdUnitId); };
    connections_.push_back(ads.onInterstitialLoaded.connectScoped([mine](const std::string& unit, const sdk::AdInfo&) {
        if (MaxAdsArcade* m = mine(unit)) {
            m->retryAttempt = 0;
        }
    }));
    connections_.push_back(
        ads.onInterstitialLoadFailed.connectScoped([mine](const std::string& unit, const sdk::AdError& error) {
            if (MaxAdsArcade* m = mine(unit)) {
                MyDebug::Log("Arcade interstitial failed to load: " + std::to_string(error.code));
                m->retryLoad(sdk::AdFormat::Interstitial);
                // Raised for each failed load, also those of automatic retries, so a listener can
                // hear it several times without having asked for an ad.
                m->onInterstitialLoadFailed.raise();
            }
        }));
    connections_.push_back(
        ads.onInterstitialDisplayed.connectScoped([mine](const std::string& unit, const sdk::AdInfo&) {
            // Just logged: showInterstitialMy has stopped the music before it asked for the ad.
            if (mine(unit) != nullptr) {
                MyDebug::Log("Arcade interstitial displayed");
            }
        }));
    connections_.push_back(ads.onInterstitialDisplayFailed.connectScoped(
        [mine](const std::string& unit, const sdk::AdError& error, const sdk::AdInfo&) {
            if (MaxAdsArcade* m = mine(unit)) {
                engine::Log::warning("Arcade interstitial failed to display: ", error.code);
                m->playMusic();
                m->LoadInterstitial();
                m->onInterstitialDisplayFailed.raise();
            }
        }));
    connections_.push_back(ads.onInterstitialClicked.connectScoped([mine](const std::string& unit, const sdk::AdInfo&) {
        if (MaxAdsArcade* m = mine(unit)) {
            m->onInterstitialClicked.raise();
        }
    }));
    connections_.push_back(ads.onInterstitialHidden.connectScoped([mine](const std::string& unit, const sdk::AdInfo&) {
        if (MaxAdsArcade* m = mine(unit)) {
            m->playMusic();
            m->LoadInterstitial();
            m->onInterstitialHidden.raise();
        }
    }));
}

// Passing false leaves out "ad_impression"; the attribution, social and purchase reports are the
// same as for the shooting mode.
void MaxAdsArcade::connectRevenueEvents(sdk::IAdMediation& ads) {
    const engine::Ref<MaxAdsArcade> self(this);
    connections_.push_back(
        ads.onRewardedAdRevenuePaid.connectScoped([self](const std::string& unit, const sdk::AdInfo& info) {
            if (ownerOf(self, unit, &MaxAdsArcade::rewardedAdUnitId) != nullptr) {
                MaxAds::reportRevenue(info, false);
            }
        }));
    connections_.push_back(
        ads.onInterstitialRevenuePaid.connectScoped([self](const std::string& unit, const sdk::AdInfo& info) {
            if (ownerOf(self, unit, &MaxAdsArcade::interstitialAdUnitId) != nullptr) {
                MaxAds::reportRevenue(info, false);
            }
        }));
}

// --- Loading -----------------------------------------------------------------------------------------------------

void MaxAdsArcade::LoadRewardedAd() {
    // Called for the first load, for retries and after each shown ad. The flag is cleared before
    // the bid is requested, so the first call alone takes the pre-bid route.
    if (IsFirstLoadPreBidReward) {
        IsFirstLoadPreBidReward = false;
        loadWithPreBid(sdk::AdFormat::Rewarded, preBidRewardedSlotId, rewardedAdUnitId);
        return;
    }
    loadNow(sdk::AdFormat::Rewarded);
}

void MaxAdsArcade::LoadInterstitial() {
    // A separate flag from the rewarded one, so each kind gets its own single pre-bid.
    if (IsFirstLoadPreBidInter) {
        IsFirstLoadPreBidInter = false;
        loadWithPreBid(sdk::AdFormat::Interstitial, preBidInterstitialSlotId, interstitialAdUnitId);
        return;
    }
    loadNow(sdk::AdFormat::Interstitial);
}

void MaxAdsArcade::loadWithPreBid(sdk::AdFormat format, const std::string& slotId, const std::string& adUnit) {
    const engine::Ref<MaxAdsArcade> self(this);
    // Copies the format and unit, because the network may answer after this function and its
    // reference parameters are gone. Both the bid and the error end in a load; they differ in the
    // key under which the text is handed over.
    auto answer = [self, format, adUnit](bool success, const std::string& text) {
        MaxAdsArcade* manager = self.get();
        if (manager == nullptr) {
            return;
        }
        const sdk::ServiceSettings& settings = sdk::Services::settings();
        guarded("ad mediation", [&] {
            sdk::Services::adMediation().setInterstitialExtraParameter(
                adUnit, success ? settings.preBidResultKey : settings.preBidErrorKey, text);
        });
        // Comes after the parameter so the load can use it, and stands outside the guard so that
        // it happens even if setting the parameter failed.
        manager->loadNow(format);
    };
    bool asked = false;
    guarded("pre-bid request", [&] {
        sdk::Services::preBidNetwork().requestBid(
            slotId, sdk::AdFormat::Interstitial, [answer](const std::string& bid) { answer(true, bid); },
            [answer](const std::string& error) { answer(false, error); });
        asked = true;
    });
    // requestBid threw, so no answer can be counted on; loading without a bid keeps this kind from
    // staying empty.
    if (!asked) {
        loadNow(format);
    }
}

// Skips the pre-bid route and returns at once; the result comes through the loaded or load-failed
// handler.
void MaxAdsArcade::loadNow(sdk::AdFormat format) const {
    guarded("ad mediation", [&] {
        sdk::IAdMediation& ads = sdk::Services::adMediation();
        if (format == sdk::AdFormat::Rewarded) {
            ads.loadRewardedAd(rewardedAdUnitId);
        } else {
            ads.loadInterstitial(interstitialAdUnitId);
        }
    });
}

float MaxAdsArcade::retryDelaySeconds(sdk::AdFormat format, int attempt) noexcept {
    // Each kind has its own longest wait. The clamp keeps the shift within range: attempt 3 with a
    // bound of 3 or more gives 8 s, a larger attempt stays at 2^bound, and a negative one gives 1
    // s.
    const int bound = format == sdk::AdFormat::Rewarded ? maxRewardedRetryExponent : maxInterstitialRetryExponent;
    return static_cast<float>(1 << std::clamp(attempt, 0, bound));
}

void MaxAdsArcade::retryLoad(sdk::AdFormat format) {
    // Stops at the largest int to avoid signed overflow. As the count is raised before the delay
    // is worked out, a first failure is passed on as attempt 1.
    if (retryAttempt < std::numeric_limits<int>::max()) {
        ++retryAttempt;
    }
    startRoutine(retryAfter(format, retryDelaySeconds(format, retryAttempt)));
}

engine::Routine MaxAdsArcade::retryAfter(sdk::AdFormat format, float seconds) {
    co_await engine::Wait{seconds};
    // Goes through the same entry points as the first load. Their flags were cleared in
    // onSdkInitialized, so a retry loads directly without a new bid.
    if (format == sdk::AdFormat::Rewarded) {
        LoadRewardedAd();
    } else {
        LoadInterstitial();
    }
}

// When the SDK is up but no ad is ready, the call also requests one, yet it still answers false
// this time. A caller has to ask again later to learn that the ad has arrived.
bool MaxAdsArcade::CanShowReward() const {
    const sdk::IAdMediation& ads = sdk::Services::adMediation();
    if (ads.isInitialized() && ads.isRewardedAdReady(rewardedAdUnitId)) {
        return true;
    }
    if (ads.isInitialized()) {
        loadNow(sdk::AdFormat::Rewarded);
    }
    return false;
}

// --- Interstitial --------------------------------------------------------------------------------------------------

bool MaxAdsArcade::showInterstitialMy(std::string_view place) {
    // No event is sent in this case, so a switched-off placement does not show up as
    // "not_available".
    if (_off) {
        return false;
    }
    sdk::IAdMediation& ads = sdk::Services::adMediation();
    if (!ads.isInitialized() || !ads.isInterstitialReady(interstitialAdUnitId)) {
        // A missed chance also asks for an ad, so the next call may find one. Before the SDK is up
        // the first loads are still to come from onSdkInitialized.
        if (ads.isInitialized()) {
            loadNow(sdk::AdFormat::Interstitial);
        }
        StaticSetting::SendAdsEvent("video_ads_available", "interstitial", place, "not_available");
        return false;
    }
    StaticSetting::SendAdsEvent("video_ads_available", "interstitial", place, "success");
    StaticSetting::SendAdsEvent("video_ads_started", "interstitial", place, "start");
    // The music stops before the ad is requested. A display failure reported during
    // showInterstitial starts it again, and a stop placed after that call would silence it for
    // good.
    stopMusic();
    ads.showInterstitial(interstitialAdUnitId, std::string(place));
    return true;
}

// --- Rewarded requests ---------------------------------------------------------------------------------------------

void MaxAdsArcade::ShowRewards(std::string_view place, Outcome onComplete, Outcome onCancel) {
    if (pending_) {
        // The ad on screen belongs to an earlier request; this one ends here and takes nothing from it.
        MyDebug::Log("ShowRewards " + std::string(place) + ": another rewarded ad is on screen");
        // The second request is answered at once through its own onCancel, with no event sent,
        // while pending_ stays with the first.
        if (onCancel) {
            onCancel();
        }
        return;
    }
    if (_off) {
        // The reward is given without an ad or an event. Start sets _off just when the developer
        // switch is on as well, so that switch is not tested again here.
        if (onComplete) {
            onComplete();
        }
        return;
    }
    sdk::IAdMediation& ads = sdk::Services::adMediation();
    if (!ads.isInitialized() || !ads.isRewardedAdReady(rewardedAdUnitId)) {
        sendRewarded("video_ads_available", place, "not_available");
        if (onCancel) {
            onCancel();
        }
        return;
    }
    // Filled before showRewardedAd, so events delivered during that call find the request. The
    // place is copied into a string, because the view passed in may not outlive this call. The
    // values follow the field order of Pending: place, the two outcomes, hidden, grace.
    pending_ = Pending{std::string(place), std::move(onComplete), std::move(onCancel), false, {}};
    stopMusic();
    ads.showRewardedAd(rewardedAdUnitId, std::string(place));
    sendRewarded("video_ads_available", place, "success");
    sendRewarded("video_ads_started", place, "start");
}

// Completes the request without waiting for the ad to close. A reward that comes after the grace
// has run out finds pending_ empty and has no effect.
void MaxAdsArcade::onRewardReceived() {
    if (pending_) {
        completePending();
    }
}

void MaxAdsArcade::onRewardedHidden() {
    // An empty pending_ means the reward came first and the request is finished. The hidden flag
    // keeps a repeated event from starting a second wait.
    if (!pending_ || pending_->hidden) {
        return;
    }
    pending_->hidden = true;
    pending_->grace = startRoutine(cancelAfterGrace());
    // If the wait could not be started, the request is ended now; left in pending_, it would turn
    // away later calls to ShowRewards.
    if (!pending_->grace.valid()) {
        cancelPending();
    }
}

engine::Routine MaxAdsArcade::cancelAfterGrace() {
    co_await engine::WaitReal{rewardGraceSeconds};
    // Checked again after the wait: the reward may have emptied pending_ meanwhile, and a newer
    // request whose ad is still open has hidden false.
    if (pending_ && pending_->hidden) {
        cancelPending();
    }
}

// The request leaves before its outcome runs, so the outcome may ask for the next ad.
void MaxAdsArcade::completePending() {
    // Callers make sure pending_ holds a request. It is reset explicitly because a moved-from
    // optional still counts as filled.
    Pending done = std::move(*pending_);
    pending_.reset();
    stopRoutine(done.grace);
    sendRewarded("video_ads_watch", done.place, "watched");
    playMusic();
    TimerForAds::showed();
    LoadRewardedAd();
    // The outcome runs last, unlike in the shooting mode, where the reward comes before the event
    // and the reload. Here the music is already back and the next load requested when the callback
    // starts.
    if (done.onComplete) {
        done.onComplete();
    }
}

// Mirrors completePending, but reports "canceled" and leaves TimerForAds alone, since that is told
// of watched ads only. Reached from the end of the grace wait, from a failed display and when the
// wait could not start.
void MaxAdsArcade::cancelPending() {
    Pending done = std::move(*pending_);
    pending_.reset();
    stopRoutine(done.grace);
    sendRewarded("video_ads_watch", done.place, "canceled");
    playMusic();
    LoadRewardedAd();
    if (done.onCancel) {
        done.onCancel();
    }
}

void MaxAdsArcade::playMusic() const {
    // Without a live controller the music calls do nothing, so the ad flow also works while the
    // scene is being taken down.
    if (ArcadeGameController* gc = _gc.get()) {
        gc->playMusic();
    }
}

void MaxAdsArcade::stopMusic() const {
    if (ArcadeGameController* gc = _gc.get()) {
        gc->stopMusic();
    }
}

// No method or field is registered by name for this component.
void MaxAdsArcade::describe(engine::ComponentDescriptor&) {}

REGISTER_COMPONENT(MaxAdsArcade);

} // namespace game
