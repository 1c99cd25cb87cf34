/*
 * Moves each ad unit through Empty, Loading and Ready, posting results to one delivery queue that
 * raises them as events when due. Both formats share load and show, with the format choosing the
 * array slot and the event. A load is accepted only after the posted initialisation has been
 * delivered, and a show uses up the ready ad at once, then plays its script step by step. Queued
 * scripts are used first; when none is left, the behaviour profile is asked with the number of
 * answers already given for that format.
 */
#include "sdk/LocalAdMediation.h"

#include "engine/Log.h"
#include "engine/RecentRecords.h"
#include "sdk/ServiceSettings.h"

namespace sdk {
namespace {

// Error code for a show that found no ready ad; deliverStep compares against it to choose the
// message text.
constexpr int NotReadyToShow = -24;

} // namespace

LocalAdMediation::LocalAdMediation(AdBehaviour behaviour) : behaviour_(behaviour) {}

void LocalAdMediation::initialize() {
    ++initializeCalls_;
    // The real SDK refuses to start without a well-formed key and says so only in its log.
    if (!ServiceSettings::isSdkKey(sdkKey_)) {
        engine::Log::error("ad mediation: initialize without a valid SDK key; the SDK stays off");
        return;
    }
    // With OncePerProcess, a repeat call during or after start-up posts nothing. With EveryCall it
    // posts another report, so onSdkInitialized is raised again.
    if (initReport_ == InitReport::OncePerProcess && (initialized_ || initializing_)) {
        return;
    }
    initializing_ = true;
    delivery_.post(initDelay_, [this] {
        // The flags change before the event is raised, so a handler may start loading at once. The
        // configuration is read here too, so a country code set during the delay is the one
        // reported.
        initialized_ = true;
        initializing_ = false;
        onSdkInitialized.raise(configuration());
    });
}

bool LocalAdMediation::isInterstitialReady(const std::string& adUnit) const {
    const Unit* found = findUnit(AdFormat::Interstitial, adUnit);
    return found != nullptr && found->state == UnitState::Ready;
}

bool LocalAdMediation::isRewardedAdReady(const std::string& adUnit) const {
    const Unit* found = findUnit(AdFormat::Rewarded, adUnit);
    return found != nullptr && found->state == UnitState::Ready;
}

bool LocalAdMediation::isLoading(AdFormat format, const std::string& adUnit) const {
    const Unit* found = findUnit(format, adUnit);
    return found != nullptr && found->state == UnitState::Loading;
}

// Looks up without inserting, unlike unit(), which creates an Empty entry for an unknown id.
// Readiness queries therefore leave the map unchanged and treat a null result as not ready.
const LocalAdMediation::Unit* LocalAdMediation::findUnit(AdFormat format, const std::string& adUnit) const {
    const auto& units = units_[index(format)];
    const auto found = units.find(adUnit);
    return found != units.end() ? &found->second : nullptr;
}

void LocalAdMediation::showInterstitial(const std::string& adUnit, const std::string& placement) {
    show(AdFormat::Interstitial, adUnit, placement);
}

void LocalAdMediation::showRewardedAd(const std::string& adUnit, const std::string& placement) {
    show(AdFormat::Rewarded, adUnit, placement);
}

void LocalAdMediation::setInterstitialExtraParameter(const std::string& adUnit, const std::string& key,
                                                     const std::string& value) {
    // Kept as a record for inspection; load does not read it, so the parameter has no influence on
    // the answer.
    engine::keepRecent(extraParameters_, ExtraParameter{adUnit, key, value});
}

void LocalAdMediation::clearScripts() {
    for (std::size_t i = 0; i < 2; ++i) {
        loadScripts_[i].clear();
        showScripts_[i].clear();
        // The pending results of loading units are cancelled below, so these units must return to
        // Empty. Left in Loading, they would have every later load ignored.
        for (auto& [id, state] : units_[i]) {
            if (state.state == UnitState::Loading) {
                state.state = UnitState::Empty;
            }
        }
    }
    delivery_.cancelAll();
}

void LocalAdMediation::load(AdFormat format, const std::string& adUnit) {
    // Counts every call, including those ignored below. Five requests with two ignored leave three
    // that receive an answer and advance loadAnswers_.
    ++loadRequests_[index(format)];
    if (!initialized_) {
        engine::Log::warning("ad mediation: load of ", adUnit, " before the SDK is initialised is ignored");
        ++ignoredLoads_[index(format)];
        return;
    }
    Unit& state = unit(format, adUnit);
    if (state.state != UnitState::Empty) {
        ++ignoredLoads_[index(format)];
        return;
    }
    LoadScript script;
    auto& queue = loadScripts_[index(format)];
    if (!queue.empty()) {
        script = queue.front();
        queue.pop_front();
    } else {
        // The profile gets a zero-based count that scripted answers also advance: after two
        // scripted loads, the first profile answer is asked for with 2.
        script = behaviour_.load(format, loadAnswers_[index(format)]);
    }
    ++loadAnswers_[index(format)];
    state.state = UnitState::Loading;
    // The closure copies the unit id and the script, because the caller's string may be gone when
    // the result is delivered.
    delivery_.post(script.delaySeconds, [this, format, adUnit, script] { deliverLoad(format, adUnit, script); });
}

void LocalAdMediation::deliverLoad(AdFormat format, const std::string& adUnit, const LoadScript& script) {
    Unit& state = unit(format, adUnit);
    if (state.state != UnitState::Loading) {
        return;
    }
    if (!script.fill) {
        // The unit is emptied before the failure is raised, so a handler can call load again
        // straight away without being ignored.
        state.state = UnitState::Empty;
        const AdError error{script.errorCode, script.errorCode == 204 ? "No fill" : "Load failed"};
        if (format == AdFormat::Rewarded) {
            onRewardedAdLoadFailed.raise(adUnit, error);
        } else {
            onInterstitialLoadFailed.raise(adUnit, error);
        }
        return;
    }
    // Ready is set before the event, so a handler can show the ad from inside it.
    state.state = UnitState::Ready;
    state.info = AdInfo{adUnit, formatLabel(format), "LocalNetwork", {}, -1.0};
    if (format == AdFormat::Rewarded) {
        onRewardedAdLoaded.raise(adUnit, state.info);
    } else {
        onInterstitialLoaded.raise(adUnit, state.info);
    }
}

void LocalAdMediation::show(AdFormat format, const std::string& adUnit, const std::string& placement) {
    // Recorded before the readiness check, so shows that fail to display are listed as well.
    engine::keepRecent(shown_, Shown{format, adUnit, placement});
    Unit& state = unit(format, adUnit);
    AdInfo info = state.info;
    // A unit that was never loaded has blank info, so the identifying fields are filled in here
    // and even a failure event names its unit and placement.
    info.adUnitIdentifier = adUnit;
    info.adFormat = formatLabel(format);
    info.placement = placement;
    if (state.state != UnitState::Ready) {
        // The failure takes no queued script and does not advance showAnswers_. The unit's state
        // is also left alone, so a show during a load does not disturb that load.
        ShowScript failure = ShowScript::displayFailed(NotReadyToShow);
        delivery_.post(0.0f, [this, format, info, failure] { deliverStep(format, info, failure, 0); });
        return;
    }
    // A shown ad is used up; the game loads the next one.
    state.state = UnitState::Empty;
    ShowScript script;
    auto& queue = showScripts_[index(format)];
    if (!queue.empty()) {
        script = std::move(queue.front());
        queue.pop_front();
    } else {
        script = behaviour_.show(format, showAnswers_[index(format)]);
    }
    ++showAnswers_[index(format)];
    info.networkName = script.networkName;
    info.revenue = script.revenue;
    // The delay applies before the first step as well as between steps: with 0.5 seconds and three
    // steps, the events fall due at about 0.5, 1.0 and 1.5 seconds.
    delivery_.post(script.stepDelaySeconds, [this, format, info, script] { deliverStep(format, info, script, 0); });
}

// Raises one step and queues its successor, so a script of three steps runs as 0, 1, 2 and then
// stops. Info and script are copied into each closure, which keeps the sequence independent of
// later changes to the unit.
void LocalAdMediation::deliverStep(AdFormat format, const AdInfo& info, const ShowScript& script, std::size_t step) {
    // A script without steps ends here and raises no event at all.
    if (step >= script.steps.size()) {
        return;
    }
    // The next step is queued before this one is raised, so a handler that shows again cannot reorder them.
    if (step + 1 < script.steps.size()) {
        delivery_.post(script.stepDelaySeconds,
                       [this, format, info, script, step] { deliverStep(format, info, script, step + 1); });
    }
    const std::string& adUnit = info.adUnitIdentifier;
    const bool rewarded = format == AdFormat::Rewarded;
    switch (script.steps[step]) {
    case ShowStep::Displayed:
        rewarded ? onRewardedAdDisplayed.raise(adUnit, info) : onInterstitialDisplayed.raise(adUnit, info);
        break;
    case ShowStep::Clicked:
        rewarded ? onRewardedAdClicked.raise(adUnit, info) : onInterstitialClicked.raise(adUnit, info);
        break;
    case ShowStep::Revenue:
        rewarded ? onRewardedAdRevenuePaid.raise(adUnit, info) : onInterstitialRevenuePaid.raise(adUnit, info);
        break;
    case ShowStep::Reward:
        // A Reward step in an interstitial script raises nothing, but it still takes its turn and
        // its delay.
        if (rewarded) {
            onRewardedAdReceivedReward.raise(adUnit, AdReward{}, info);
        }
        break;
    case ShowStep::Hidden:
        rewarded ? onRewardedAdHidden.raise(adUnit, info) : onInterstitialHidden.raise(adUnit, info);
        break;
    case ShowStep::DisplayFailed: {
        const AdError error{script.errorCode, script.errorCode == NotReadyToShow ? "Ad not ready" : "Display failed"};
        rewarded ? onRewardedAdDisplayFailed.raise(adUnit, error, info)
                 : onInterstitialDisplayFailed.raise(adUnit, error, info);
        break;
    }
    }
}

} // namespace sdk
