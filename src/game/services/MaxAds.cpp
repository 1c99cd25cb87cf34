/*
 * Takes a level scene's ads from SDK start to screen to reports. Awake copies the unit ids, Start
 * subscribes to the mediation SDK and starts it, and onSdkInitialized connects the handlers and
 * asks for the first loads. From then on SDK events drive the work: a failed load goes to
 * retryLoad, a closed interstitial is reloaded, and rewarded events settle the request held in
 * pending_. That optional is the one record of an open rewarded request; showRewarded fills it,
 * and grantPending or cancelPending empties it before running a callback. Paid impressions go
 * straight to the static reportRevenue.
 */
#include "game/services/MaxAds.h"

#include "engine/ComponentRegistry.h"
#include "engine/Log.h"
#include "game/level/EntitiesLocator.h"
#include "game/level/GameController.h"
#include "game/level/LevelNumber.h"
#include "game/level/MyDebug.h"
#include "game/level/StaticSetting.h"
#include "game/services/SocialManager.h"
#include "game/services/TimerForAds.h"
#include "sdk/IAdMediation.h"
#include "sdk/IAttribution.h"
#include "sdk/IPreBidNetwork.h"
#include "sdk/ServiceSettings.h"
#include "sdk/Services.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>

namespace game {
namespace {

// Shared by the attribution call and both analytics events, so the three reports of one impression
// cannot disagree on the currency.
constexpr const char* Currency = "USD";

// NDEBUG is the standard macro that also turns assert off, so the answer is fixed when the program
// is built and cannot change at run time.
bool debugBuild() noexcept {
#ifdef NDEBUG
    return false;
#else
    return true;
#endif
}

// Both conditions must hold: a build with NDEBUG stays quiet even when the developer menu is
// switched on.
bool developerLogging() noexcept {
    return StaticSetting::runTime().DevMenuEnable && debugBuild();
}

// An SDK failure is logged and never reaches the game.
template <class F> void guarded(const char* what, F&& call) {
    // The caller carries on after a failure and is not told of it. One that must know sets a flag
    // as the last statement of its lambda, as loadWithPreBid does with asked. The second catch
    // takes exceptions not derived from std::exception, which would otherwise escape into the
    // engine.
    try {
        call();
    } catch (const std::exception& failure) {
        engine::Log::error(what, ": ", failure.what());
    } catch (...) {
        engine::Log::error(what, ": unknown failure");
    }
}

// The isfinite test is needed besides the comparison: NaN fails >= 0.0 by itself, but positive
// infinity would pass it. A revenue of 0.0 counts as known and is reported.
bool knownRevenue(double revenue) noexcept {
    return std::isfinite(revenue) && revenue >= 0.0;
}

} // namespace

// The ids have to be in place before Start, because the loads use them and ownerOf compares the
// unit of each incoming event with these fields.
void MaxAds::Awake() {
    EntitiesLocator::Instance().maxAds = engine::Ref<MaxAds>(this);
    const sdk::ServiceSettings& settings = sdk::Services::settings();
    rewardedAdUnitId = settings.rewardedAdUnitId;
    interstitialAdUnitId = settings.interstitialAdUnitId;
    bannerAdUnitId = settings.bannerAdUnitId;
    preBidRewardedSlotId = settings.preBidRewardedSlotId;
    preBidInterstitialSlotId = settings.preBidInterstitialSlotId;
}

// The order matters. The controller comes first, since the ads-off state is read from it; the
// pre-bid network is started before the mediation SDK, whose readiness triggers the first bids;
// and the handler is connected before initialize(), so a report made during that call is not
// missed.
void MaxAds::Start() {
    _gc = GameController::gameController;
    if (const GameController* gc = controller()) {
        // A copy of the controller's state, which showInterstitial and showRewarded read. setOff
        // changes both together; without a controller it stays false and ads are on.
        _off = gc->AdsOff();
    }
    startPreBidNetwork();

    sdk::IAdMediation& ads = sdk::Services::adMediation();
    // The handler keeps a Ref instead of a bare this, so a report that comes after the manager is
    // gone resolves to null and does nothing.
    initConnection_ =
        ads.onSdkInitialized.connectScoped([self = engine::Ref<MaxAds>(this)](const sdk::SdkConfiguration&) {
            if (MaxAds* manager = self.get()) {
                manager->onSdkInitialized();
            }
        });
    ads.setSdkKey(sdk::Services::settings().mediationSdkKey);
    ads.initialize();
    // An SDK started by an earlier scene may not report again; this scene still needs its loads.
    if (ads.isInitialized()) {
        // If the handler above has already run during initialize(), this is a second call for the
        // same start; loadingStarted_ turns it into a no-op.
        onSdkInitialized();
    }
}

// A rewarded request still open at this point is dropped without running onReward or onCancel, as
// both may refer to objects of the scene being torn down.
void MaxAds::OnDestroy() {
    initConnection_.disconnect();
    connections_.clear();
    pending_.reset();
}

// Null before Start and whenever the referenced controller does not exist, so callers test the
// result each time and skip their music or event when it is missing.
GameController* MaxAds::controller() const noexcept {
    return _gc.get();
}

// The whole setup is one guarded step: if a call throws, the remaining settings are skipped, the
// failure is logged and Start goes on to the mediation SDK.
void MaxAds::startPreBidNetwork() {
    guarded("pre-bid network start", [] {
        sdk::IPreBidNetwork& network = sdk::Services::preBidNetwork();
        const sdk::ServiceSettings& settings = sdk::Services::settings();
        network.initialize(settings.preBidAppId);
        network.setMediationNetwork(settings.mediationPlatformName);
        network.setUseGeolocation(false);
        network.setTestMode(developerLogging());
        network.setLogging(developerLogging());
    });
}

// Reached from the SDK's event and directly from Start. The flag lets just the first call through;
// a second pass would connect each handler twice, and one ad would then be counted and reloaded
// twice.
void MaxAds::onSdkInitialized() {
    initConnection_.disconnect();
    if (loadingStarted_) {
        return;
    }
    loadingStarted_ = true;
    MyDebug::Log("MaxAds: mediation SDK initialised");
    sdk::IAdMediation& ads = sdk::Services::adMediation();
    ads.setVerboseLogging(developerLogging());

    // Load handlers are connected before the loads are requested, so an answer delivered during
    // the request still reaches them. The revenue handlers can follow afterwards, because this
    // manager has not shown anything yet.
    connectInterstitialEvents(ads);
    connectRewardedEvents(ads);
    LoadRewardAds();
    LoadInterstationAds();
    connectRevenueEvents(ads);
}

// The id is passed as a pointer to member and read when the event arrives, not copied when the
// handler is connected. One function thus serves both kinds: a rewarded event whose unit differs
// from rewardedAdUnitId gives null, and the handler ignores it.
MaxAds* MaxAds::ownerOf(const engine::Ref<MaxAds>& self, const std::string& unit, std::string MaxAds::*member) {
    MaxAds* manager = self.get();
    return manager != nullptr && unit == manager->*member ? manager : nullptr;
}

void MaxAds::connectInterstitialEvents(sdk::IAdMediation& ads) {
    // Every handler resolves the manager first: an answer for a scene that is gone touches nothing.
    const engine::Ref<MaxAds> self(this);
    // Captures self by value, so each handler that copies mine carries its own reference and
    // nothing points into this function's stack after it returns.
    auto mine = [self](const std::string& unit) { return ownerOf(self, unit, &MaxAds::interstitialAdUnitId); };

    connections_.push_back(ads.onInterstitialLoaded.connectScoped([mine](const std::string& unit, const sdk::AdInfo&) {
        if (MaxAds* m = mine(unit)) {
            // Resets the count shared with rewarded loads. The next failure of either kind raises
            // it from 0 to 1 and so waits 2 s.
            m->retryAttempt = 0;
        }
    }));
    connections_.push_back(
        ads.onInterstitialLoadFailed.connectScoped([mine](const std::string& unit, const sdk::AdError& error) {
            if (MaxAds* m = mine(unit)) {
                MyDebug::Log("Interstitial failed to load: " + unit + " - " + std::to_string(error.code));
                // A failed load is retried after a delay, unlike a failed display below, which
                // asks for a fresh ad straight away.
                m->retryLoad(sdk::AdFormat::Interstitial);
            }
        }));
    connections_.push_back(
        ads.onInterstitialDisplayed.connectScoped([mine](const std::string& unit, const sdk::AdInfo&) {
            // showInterstitial has already stopped the music when it asked for the ad; this
            // repeats the stop once the ad is really up.
            if (MaxAds* m = mine(unit)) {
                m->stopMusic();
            }
        }));
    connections_.push_back(ads.onInterstitialDisplayFailed.connectScoped(
        [mine](const std::string& unit, const sdk::AdError& error, const sdk::AdInfo&) {
            if (MaxAds* m = mine(unit)) {
                engine::Log::warning("Interstitial failed to display: ", unit, " - ", error.code);
                // The next ad is requested and the music restored before the event is raised, so a
                // listener that moves the game on runs after the manager has finished its own
                // work.
                m->loadNow(sdk::AdFormat::Interstitial);
                m->playMusic();
                m->onInterstitialDisplayFailed.raise();
            }
        }));
    connections_.push_back(ads.onInterstitialClicked.connectScoped([mine](const std::string& unit, const sdk::AdInfo&) {
        if (MaxAds* m = mine(unit)) {
            m->onInterstitialClicked.raise();
        }
    }));
    connections_.push_back(ads.onInterstitialHidden.connectScoped([mine](const std::string& unit, const sdk::AdInfo&) {
        if (MaxAds* m = mine(unit)) {
            // Same order as after a failed display: reload, music, then the listeners.
            m->loadNow(sdk::AdFormat::Interstitial);
            m->playMusic();
            m->onInterstitialHidden.raise();
        }
    }));
}

// Ties the SDK's rewarded events to the request in pending_. The reward and the closing of the ad
// are separate events and may come in either order; onRewardReceived and onRewardedHidden sort
// that out together.
void MaxAds::connectRewardedEvents(sdk::IAdMediation& ads) {
    const engine::Ref<MaxAds> self(this);
    auto mine = [self](const std::string& unit) { return ownerOf(self, unit, &MaxAds::rewardedAdUnitId); };

    connections_.push_back(ads.onRewardedAdLoaded.connectScoped([mine](const std::string& unit, const sdk::AdInfo&) {
        if (MaxAds* m = mine(unit)) {
            m->retryAttempt = 0;
        }
    }));
    connections_.push_back(
        ads.onRewardedAdLoadFailed.connectScoped([mine](const std::string& unit, const sdk::AdError& error) {
            if (MaxAds* m = mine(unit)) {
                MyDebug::Log("Rewarded ad failed to load: " + unit + " - " + std::to_string(error.code));
                m->retryLoad(sdk::AdFormat::Rewarded);
            }
        }));
    connections_.push_back(ads.onRewardedAdDisplayFailed.connectScoped(
        [mine](const std::string& unit, const sdk::AdError& error, const sdk::AdInfo&) {
            if (MaxAds* m = mine(unit)) {
                engine::Log::warning("Rewarded ad failed to display: ", unit, " - ", error.code);
                // The handler just logs; whether a request has to be ended depends on pending_,
                // which onRewardedDisplayFailed checks.
                m->onRewardedDisplayFailed(error);
            }
        }));
    // The SDK's AdReward is ignored. What the player gets is decided by the onReward callback of
    // the open request.
    connections_.push_back(ads.onRewardedAdReceivedReward.connectScoped(
        [mine](const std::string& unit, const sdk::AdReward&, const sdk::AdInfo&) {
            if (MaxAds* m = mine(unit)) {
                MyDebug::Log("RewardEvent: " + unit);
                m->onRewardReceived();
            }
        }));
    connections_.push_back(ads.onRewardedAdHidden.connectScoped([mine](const std::string& unit, const sdk::AdInfo&) {
        if (MaxAds* m = mine(unit)) {
            m->onRewardedHidden();
        }
    }));
}

// These handlers need no more than a yes or no from ownerOf, since reportRevenue is static. A
// payment for another unit, or one arriving after the manager is gone, is not reported from here.
void MaxAds::connectRevenueEvents(sdk::IAdMediation& ads) {
    const engine::Ref<MaxAds> self(this);
    connections_.push_back(
        ads.onRewardedAdRevenuePaid.connectScoped([self](const std::string& unit, const sdk::AdInfo& info) {
            if (ownerOf(self, unit, &MaxAds::rewardedAdUnitId) != nullptr) {
                reportRevenue(info);
            }
        }));
    connections_.push_back(
        ads.onInterstitialRevenuePaid.connectScoped([self](const std::string& unit, const sdk::AdInfo& info) {
            if (ownerOf(self, unit, &MaxAds::interstitialAdUnitId) != nullptr) {
                reportRevenue(info);
            }
        }));
}

// --- Loading ----------------------------------------------------------------------------------------------------

void MaxAds::LoadInterstationAds() {
    // The flag is cleared before the bid is requested, so whatever the bid brings, later calls
    // load directly and one manager bids at most once for this kind.
    if (IsFirstLoadPreBidInter) {
        IsFirstLoadPreBidInter = false;
        loadWithPreBid(sdk::AdFormat::Interstitial, preBidInterstitialSlotId, interstitialAdUnitId);
        return;
    }
    loadNow(sdk::AdFormat::Interstitial);
}

void MaxAds::LoadRewardAds() {
    // Has its own flag, so the first interstitial load does not use up the rewarded pre-bid.
    if (IsFirstLoadPreBidReward) {
        IsFirstLoadPreBidReward = false;
        loadWithPreBid(sdk::AdFormat::Rewarded, preBidRewardedSlotId, rewardedAdUnitId);
        return;
    }
    loadNow(sdk::AdFormat::Rewarded);
}

// Both kinds bid as interstitials and hand the answer over through the interstitial extra parameter keyed by
// their own unit: that is how the mediation SDK takes a pre-bid.
void MaxAds::loadWithPreBid(sdk::AdFormat format, const std::string& slotId, const std::string& adUnit) {
    // The answer may come long after this function has returned, so it holds a Ref to the manager
    // and its own copies of the format and unit.
    const engine::Ref<MaxAds> self(this);
    auto answer = [self, format, adUnit](bool success, const std::string& text) {
        MaxAds* manager = self.get();
        if (manager == nullptr) {
            return;
        }
        const sdk::ServiceSettings& settings = sdk::Services::settings();
        guarded("ad mediation", [&] {
            // A bid and an error travel the same way and differ in the key alone, so the mediation
            // SDK also learns that the bid failed.
            sdk::Services::adMediation().setInterstitialExtraParameter(
                adUnit, success ? settings.preBidResultKey : settings.preBidErrorKey, text);
        });
        // Runs after the parameter is set, so that the load can use it, and outside the guard, so
        // that a failure to set it still leads to a load.
        manager->loadNow(format);
    };
    // Becomes true after requestBid returns normally. If it throws, neither answer can be relied
    // on, and the load below goes ahead without a bid; otherwise this kind would have no ad at
    // all.
    bool asked = false;
    guarded("pre-bid request", [&] {
        sdk::Services::preBidNetwork().requestBid(
            slotId, sdk::AdFormat::Interstitial, [answer](const std::string& bid) { answer(true, bid); },
            [answer](const std::string& error) { answer(false, error); });
        asked = true;
    });
    if (!asked) {
        loadNow(format);
    }
}

// Just sends the request. Success or failure arrives later through the loaded and load-failed
// handlers, so a caller cannot take a return from here as a sign that an ad is ready.
void MaxAds::loadNow(sdk::AdFormat format) const {
    guarded("ad mediation", [&] {
        sdk::IAdMediation& ads = sdk::Services::adMediation();
        if (format == sdk::AdFormat::Rewarded) {
            ads.loadRewardedAd(rewardedAdUnitId);
        } else {
            ads.loadInterstitial(interstitialAdUnitId);
        }
    });
}

float MaxAds::retryDelaySeconds(int attempt) noexcept {
    // Clamping comes before the shift, because shifting by a negative or too large count is
    // undefined. Attempt 3 gives 1 << 3 = 8 s, attempt 9 is cut to 6 and gives 64 s, and a
    // negative attempt gives 1 s.
    const int exponent = std::clamp(attempt, 0, maxRetryExponent);
    return static_cast<float>(1 << exponent);
}

void MaxAds::retryLoad(sdk::AdFormat format) {
    // The count stops at the largest int, since going past it would be signed overflow. The delay
    // has long been at its bound by then.
    if (retryAttempt < std::numeric_limits<int>::max()) {
        ++retryAttempt;
    }
    // The count is raised first, so a first failure waits 2 s and the second in a row 4 s; the 1 s
    // of attempt 0 does not occur on this path.
    startRoutine(retryAfter(format, retryDelaySeconds(retryAttempt)));
}

// Owned by the manager, so a retry due after its scene is gone never runs.
engine::Routine MaxAds::retryAfter(sdk::AdFormat format, float seconds) {
    co_await engine::Wait{seconds};
    // Loads directly, so a retry does not ask for another bid.
    loadNow(format);
}

// A query with a side effect: a call made while no ad is ready also requests one. Readiness is
// read again afterwards instead of returning false outright, so an ad that became available during
// the request counts.
bool MaxAds::getIsLoadRevard() const {
    const sdk::IAdMediation& ads = sdk::Services::adMediation();
    if (!ads.isInitialized()) {
        return false;
    }
    if (!ads.isRewardedAdReady(rewardedAdUnitId)) {
        loadNow(sdk::AdFormat::Rewarded);
    }
    return ads.isRewardedAdReady(rewardedAdUnitId);
}

// --- Interstitials ----------------------------------------------------------------------------------------------

bool MaxAds::showInterstitial(std::string_view place) {
    // Leaves before the event below, so a placement reached with ads off is not counted as one
    // that lacked an ad.
    if (_off) {
        return false;
    }
    sdk::IAdMediation& ads = sdk::Services::adMediation();
    // The SDK is asked about the unit just when it is initialised; before that the answer is
    // "not_available".
    const bool ready = ads.isInitialized() && ads.isInterstitialReady(interstitialAdUnitId);
    const GameController::EventParams params{{"ad_type", std::string("interstitial")},
                                             {"placement", std::string(place)},
                                             {"result", std::string(ready ? "success" : "not_available")},
                                             {"connection", std::string("1")}};
    // Sent before the early return, so both outcomes are reported. After a false result no
    // interstitial event follows, and the caller must go on by itself.
    if (GameController* gc = controller()) {
        gc->SendEvent("video_ads_available", params);
    }
    if (!ready) {
        return false;
    }
    ads.showInterstitial(interstitialAdUnitId, std::string(place));
    stopMusic();
    return true;
}

// Changes the manager's copy first, then the controller's, and saves last so that the file holds
// the new state. Without a controller the change lasts as long as this manager. Turning ads back
// on does not bring the banner back.
void MaxAds::setOff(bool off) {
    _off = off;
    if (off) {
        sdk::Services::adMediation().hideBanner(bannerAdUnitId);
    }
    if (GameController* gc = controller()) {
        gc->AdsOff(off);
        gc->saveGame();
    }
}

// --- Rewarded requests ------------------------------------------------------------------------------------------

MaxAds::RewardedShow MaxAds::showRewarded(RewardedRequest request) {
    // One ad on screen at a time: a second tap while it plays must not start another or grant twice.
    if (pending_) {
        return RewardedShow::Busy;
    }
    // Both switches are needed. With ads off alone a rewarded ad is still shown, since the player
    // asks for it in exchange for something.
    if (StaticSetting::runTime().DevMenuEnable && _off) {
        if (request.onReward) {
            request.onReward();
        }
        return RewardedShow::GrantedAtOnce;
    }
    sdk::IAdMediation& ads = sdk::Services::adMediation();
    if (!ads.isInitialized() || !ads.isRewardedAdReady(rewardedAdUnitId)) {
        sendRewardedEvent("video_ads_available", request.placement, "not_available");
        // Before the SDK is up no load is requested here, because onSdkInitialized will request
        // the first ones itself.
        if (ads.isInitialized()) {
            loadNow(sdk::AdFormat::Rewarded);
        }
        // Runs before this function returns, so the caller sees NotReady when its cancel action is
        // already done.
        if (request.onCancel) {
            request.onCancel();
        }
        return RewardedShow::NotReady;
    }
    stopMusic();
    // Copied because the next line moves the request away, while the placement is still needed for
    // the show call and both events.
    const std::string placement = request.placement;
    // Stored before the ad is shown: an SDK event delivered during showRewardedAd must already
    // find its request, or the reward would be lost.
    pending_ = Pending{std::move(request), false, {}};
    ads.showRewardedAd(rewardedAdUnitId, placement);
    sendRewardedEvent("video_ads_available", placement, "success");
    sendRewardedEvent("video_ads_started", placement, "start");
    return RewardedShow::Shown;
}

// The reward is granted as soon as it is reported, without waiting for the ad to close. One that
// arrives after the request has ended finds pending_ empty and is ignored, so a cancelled request
// cannot be granted later.
void MaxAds::onRewardReceived() {
    if (pending_) {
        grantPending();
    }
}

void MaxAds::onRewardedHidden() {
    // If the reward came first, pending_ is already empty and closing the ad needs no more work. A
    // repeated hidden event is stopped by the flag, so one request starts one grace wait.
    if (!pending_ || pending_->hidden) {
        return;
    }
    pending_->hidden = true;
    pending_->grace = startRoutine(cancelAfterGrace());
    // Without a running wait nothing would be left to end the request, and later calls to
    // showRewarded would keep returning Busy.
    if (!pending_->grace.valid()) {
        cancelPending();
    }
}

engine::Routine MaxAds::cancelAfterGrace() {
    co_await engine::WaitReal{rewardGraceSeconds};
    // The state is checked again because it may have changed during the wait. A reward empties
    // pending_, and a newer request starts with hidden false, so neither is cancelled by an old
    // wait.
    if (pending_ && pending_->hidden) {
        cancelPending();
    }
}

void MaxAds::onRewardedDisplayFailed(const sdk::AdError& error) {
    // With no open request just the unusable ad is replaced. Otherwise cancelPending requests the
    // load itself, along with the event and the callback.
    if (!pending_) {
        loadNow(sdk::AdFormat::Rewarded);
        return;
    }
    engine::Log::warning("Rewarded request for ", pending_->request.placement, " ends: the ad failed to display (",
                         error.code, ")");
    cancelPending();
}

// The request is taken out before its callbacks run, so they may start the next one.
void MaxAds::grantPending() {
    // Needs an engaged pending_; the callers check it. The reset is required as well, because
    // moving out of an optional's value leaves the optional engaged, and the next request would be
    // Busy.
    Pending done = std::move(*pending_);
    pending_.reset();
    // Ends the grace wait when the ad was hidden before its reward came. If the reward came first,
    // the handle is still the default one.
    stopRoutine(done.grace);
    TimerForAds::showed();
    const RewardedRequest& request = done.request;
    if (request.continueLevel) {
        playMusic();
    }
    if (request.onReward) {
        request.onReward();
    }
    // Sent after onReward, so the level fields describe the state the reward has left behind.
    sendWatchEvent(request, "watched");
    loadNow(sdk::AdFormat::Rewarded);
    if (!request.continueLevel) {
        playMusic();
    }
}

void MaxAds::cancelPending() {
    Pending done = std::move(*pending_);
    pending_.reset();
    stopRoutine(done.grace);
    const RewardedRequest& request = done.request;
    // Here the event goes out before the callback, the reverse of grantPending, so the level
    // fields are read before onCancel can restart or change the level.
    sendWatchEvent(request, "canceled");
    loadNow(sdk::AdFormat::Rewarded);
    if (!request.continueLevel) {
        playMusic();
    }
    // Comes last, when the request is cleared, the event sent and the next load requested, so the
    // callback is free to show another ad or leave the level.
    if (request.onCancel) {
        request.onCancel();
    }
}

// --- Reports ----------------------------------------------------------------------------------------------------

void MaxAds::sendRewardedEvent(std::string_view eventName, std::string_view placement, std::string_view result) const {
    // With no controller the event is dropped without a trace.
    if (GameController* gc = controller()) {
        gc->SendEvent(eventName, {{"ad_type", std::string("rewarded")},
                                  {"placement", std::string(placement)},
                                  {"result", std::string(result)},
                                  {"connection", std::string("1")}});
    }
}

void MaxAds::sendWatchEvent(const RewardedRequest& request, std::string_view result) const {
    GameController* gc = controller();
    if (gc == nullptr) {
        return;
    }
    // A continue offer belongs to the level in play, while the other placements report the one
    // before the controller's current level. The shift affects level_number alone; level_loop is
    // worked out from CurrLevel as it stands.
    const int levelNumber = request.continueLevel ? gc->CurrLevel() : LevelNumber::previous(gc->CurrLevel());
    gc->SendEvent("video_ads_watch",
                  {{"ad_type", std::string("rewarded")},
                   {"placement", request.placement},
                   {"result", std::string(result)},
                   {"connection", std::string("1")},
                   {"level_number", static_cast<std::int64_t>(levelNumber)},
                   {"level_name", gc->levelName()},
                   {"level_count", static_cast<std::int64_t>(gc->LevelCountForAds())},
                   {"level_loop", static_cast<std::int64_t>(StaticSetting::getLoopCount(gc->CurrLevel()))},
                   {"level_type", gc->levelType()}});
}

void MaxAds::playMusic() const {
    if (GameController* gc = controller()) {
        gc->playMusic();
    }
}

void MaxAds::stopMusic() const {
    if (GameController* gc = controller()) {
        gc->stopMusic();
    }
}

// Static, so the arcade manager can use it without an instance of this class. Each SDK call has
// its own guard: if the attribution call throws, the analytics events are still sent.
void MaxAds::reportRevenue(const sdk::AdInfo& info, bool sendImpression) {
    const sdk::ServiceSettings& settings = sdk::Services::settings();
    // Taken from the mediation SDK's configuration, since the country is a property of the session
    // and not of the single ad.
    const std::string countryCode = sdk::Services::adMediation().configuration().countryCode;
    MyDebug::Log("Ad revenue: " + info.adUnitIdentifier + " " + info.networkName + " " + info.adFormat + " " +
                 std::to_string(info.revenue) + " " + countryCode);
    // -1 is the SDK's "unknown"; a value that is not a number at all is no revenue either.
    if (!knownRevenue(info.revenue)) {
        // The log line above is written even for a value rejected here: -1 shows up in the log but
        // reaches none of the SDKs.
        return;
    }
    guarded("attribution SDK", [&] {
        sdk::Services::attribution().logAdRevenue(
            {info.networkName, settings.attributionMediationType, Currency, info.revenue, {}});
    });
    if (SocialManager::instanse) {
        SocialManager::sendPaidEvent(info.adUnitIdentifier, info.networkName, countryCode, info.revenue);
    }
    guarded("analytics", [&] {
        const std::vector<sdk::AnalyticsParameter> purchase{{"adUnitIdentifier", info.adUnitIdentifier},
                                                            {"currency", Currency},
                                                            {"networkName", info.networkName},
                                                            {"value", info.revenue},
                                                            {"location", countryCode}};
        sdk::Services::analytics().logEvent(settings.purchaseEventName, purchase);
    });
    // Cuts off "ad_impression" alone; the reports above have been sent by now for either caller.
    if (!sendImpression) {
        return;
    }
    guarded("analytics", [&] {
        const std::vector<sdk::AnalyticsParameter> impression{{"ad_platform", settings.mediationPlatformName},
                                                              {"ad_source", info.networkName},
                                                              {"ad_unit_name", info.adUnitIdentifier},
                                                              {"ad_format", info.adFormat},
                                                              {"value", info.revenue},
                                                              {"currency", Currency}};
        sdk::Services::analytics().logEvent("ad_impression", impression);
    });
}

void MaxAds::describe(engine::ComponentDescriptor& descriptor) {
    // The strings are the names under which the engine knows these methods, so they have to keep
    // their spelling even if the C++ names change.
    descriptor.method("hideBaner", &MaxAds::hideBaner).method("showBanner", &MaxAds::showBanner);
}

REGISTER_COMPONENT(MaxAds);

} // namespace game
