/*
 * Plays the ad manager against local ad SDKs whose bids, loads and shows can be scripted. A test
 * queues its scripts, builds a level, steps the frame loop so that the SDK answers arrive, and
 * then compares request counts, analytics events, the music and the caller's callbacks. The path
 * under test runs from SDK start through a bid to the first load of each ad kind, then from a show
 * to its outcome and the next load. Scripts have to be queued before the bid, load or show that
 * uses them, and most checks count from a cleared event list or an earlier reading.
 */
#include "game/services/MaxAds.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "game/level/GameController.h"
#include "game/level/StaticSetting.h"
#include "game/services/SocialManager.h"
#include "game/services/TimerForAds.h"
#include "sdk/LocalServices.h"
#include "sdk/Services.h"
#include "sdk/SocialSdk.h"

#include "support/GameFixture.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace sagebrush::test {
namespace {

using game::MaxAds;
using sdk::AdFormat;
using sdk::LoadScript;
using sdk::ShowScript;
using Texts = std::vector<std::pair<std::string, std::string>>;

// A level scene with its controller, its music and its ad manager, over the local ad SDKs and the shipped
// service settings. The SDKs answer through the frame loop.
class MaxAdsTest : public GameFixture {
protected:
    // The local SDKs go in first, so they are already in place when the base set-up runs.
    void SetUp() override {
        installLocalAds();
        GameFixture::SetUp();
    }
    void TearDown() override {
        GameFixture::TearDown();
        // The social SDK is installed process-wide by some tests, so it is taken out again to keep
        // it from reaching the next one.
        sdk::SocialSdk::install(nullptr);
    }

    void makeLevel() {
        engine::GameObject& music = engine::GameObject::create("soundBack");
        source = &music.addComponent<engine::AudioSource>();
        source->setClip(std::make_shared<engine::AudioClip>("sound/music", 60.0f));
        // Looping keeps the clip from running out, so a stopped source means that something paused
        // it.
        source->loop = true;
        source->play();
        engine::GameObject& object = engine::GameObject::create("GameController");
        // The object stays inactive until the controller has been added and its pointer stored.
        object.setActive(false);
        controller = &object.addComponent<game::GameController>();
        object.setActive(true);
        ads = &makeManager();
    }
    // The game object owns the manager, so the returned reference is good only until that object
    // is destroyed.
    MaxAds& makeManager() { return engine::GameObject::create("Ads").addComponent<MaxAds>(); }

    // Start, SDK initialisation, bids and first loads.
    void makeLoadedLevel() {
        // A failed ASSERT here returns from this helper only, and the calling test carries on. The
        // start-up events are cleared at the end, so tests count just their own.
        makeLevel();
        engine->runSeconds(1.0f);
        ASSERT_TRUE(services.mediation->isRewardedAdReady(settings.rewardedAdUnitId));
        ASSERT_TRUE(services.mediation->isInterstitialReady(settings.interstitialAdUnitId));
        analytics.clear();
    }

    [[nodiscard]] Texts texts(std::string_view event, std::size_t index = 0) const {
        const auto events = analytics.named(event);
        // A missing event gives an empty list, which fails the caller's comparison instead of
        // reading past the end.
        return index < events.size() ? RecordingAnalytics::texts(events[index]) : Texts{};
    }
    [[nodiscard]] Texts adFields(const char* type, const char* placement, const char* result) const {
        return {{"ad_type", type}, {"placement", placement}, {"result", result}, {"connection", "1"}};
    }
    // The level number is a parameter because it depends on the placement: an ordinary reward
    // reports CurrLevel() - 1, a continue reports CurrLevel(). The fields are compared in order,
    // so the ad fields must come first.
    [[nodiscard]] Texts watchFields(const char* placement, const char* result, int levelNumber) const {
        Texts fields = adFields("rewarded", placement, result);
        fields.insert(fields.end(),
                      {{"level_number", std::to_string(levelNumber)},
                       {"level_name", controller->levelName()},
                       {"level_count", std::to_string(controller->LevelCountForAds())},
                       {"level_loop", std::to_string(game::StaticSetting::getLoopCount(controller->CurrLevel()))},
                       {"level_type", "normal"}});
        return fields;
    }
    // The loader's social start-up object, over a fresh social SDK.
    sdk::SocialSdk& startSocial() {
        // The SDK is installed before the manager object is created, so the manager finds a fresh
        // one with no events.
        sdk::SocialSdk::install(std::make_shared<sdk::SocialSdk>());
        engine::GameObject::create("SocialManager").addComponent<game::SocialManager>();
        EXPECT_TRUE(game::SocialManager::instanse);
        return sdk::SocialSdk::current();
    }
    // A running total since the start, not the loads still open, so tests compare it with an
    // earlier reading.
    [[nodiscard]] int rewardedLoads() const { return services.mediation->loadRequests(AdFormat::Rewarded); }

    struct Outcome {
        int rewards = 0;
        int cancels = 0;
    };
    // Both callbacks hold a reference to the outcome, which must therefore outlive the ad's
    // events. Continue tests set continueLevel on the returned request.
    MaxAds::RewardedRequest request(const char* placement, Outcome& outcome) {
        return {placement, [&outcome] { ++outcome.rewards; }, [&outcome] { ++outcome.cancels; }, false};
    }

    // Null until makeLevel() runs; the last test relies on that to tell whether a level was built.
    // None of the three owns its object.
    game::GameController* controller = nullptr;
    engine::AudioSource* source = nullptr;
    MaxAds* ads = nullptr;
};

TEST_F(MaxAdsTest, StartsBothSdksAndTheFirstLoadOfEachKindGoesThroughABid) {
    makeLevel();
    // One frame starts both SDKs but is too short for a bid to be answered, which is why no load
    // has been requested yet.
    engine->step();
    EXPECT_EQ(services.preBid->appId(), settings.preBidAppId);
    EXPECT_EQ(services.preBid->mediationNetwork(), settings.mediationPlatformName);
    EXPECT_FALSE(services.preBid->usesGeolocation());
    EXPECT_FALSE(services.preBid->testMode());
    EXPECT_EQ(services.mediation->sdkKey(), settings.mediationSdkKey);
    EXPECT_EQ(rewardedLoads(), 0) << "loads wait for the bids";
    engine->runSeconds(1.0f);

    // The rewarded bid is requested first and the interstitial second, and the extra parameters
    // below follow the same order.
    ASSERT_EQ(services.preBid->requests().size(), 2u);
    EXPECT_EQ(services.preBid->requests()[0].slotId, settings.preBidRewardedSlotId);
    EXPECT_EQ(services.preBid->requests()[1].slotId, settings.preBidInterstitialSlotId);
    EXPECT_EQ(services.preBid->requests()[0].format, AdFormat::Interstitial) << "both kinds bid as interstitials";
    ASSERT_EQ(services.mediation->extraParameters().size(), 2u);
    const auto& rewardedBid = services.mediation->extraParameters()[0];
    EXPECT_EQ(rewardedBid.adUnit, settings.rewardedAdUnitId);
    EXPECT_EQ(rewardedBid.key, settings.preBidResultKey);
    EXPECT_EQ(rewardedBid.value, sdk::LocalPreBidNetwork::bidResultFor(settings.preBidRewardedSlotId, 0));
    EXPECT_EQ(services.mediation->extraParameters()[1].adUnit, settings.interstitialAdUnitId);
    EXPECT_EQ(rewardedLoads(), 1);
    EXPECT_EQ(services.mediation->loadRequests(AdFormat::Interstitial), 1);
    EXPECT_TRUE(ads->getIsLoadRevard());
    // The first-load flags drop once the first bid of each kind has been used.
    EXPECT_FALSE(ads->IsFirstLoadPreBidReward);
    EXPECT_FALSE(ads->IsFirstLoadPreBidInter);
}

TEST_F(MaxAdsTest, AFailedBidIsPassedOnAsAnErrorAndTheAdStillLoads) {
    // A bid script holds success, delay in seconds and error text. Two are queued because each ad
    // kind asks for one bid.
    services.preBid->scriptBid({false, 0.0f, "no bid"});
    services.preBid->scriptBid({false, 0.0f, "no bid"});
    makeLevel();
    engine->runSeconds(1.0f);
    ASSERT_EQ(services.mediation->extraParameters().size(), 2u);
    // The error text travels under its own key in place of a bid result, and the load still
    // follows.
    EXPECT_EQ(services.mediation->extraParameters()[0].key, settings.preBidErrorKey);
    EXPECT_EQ(services.mediation->extraParameters()[0].value, "no bid");
    EXPECT_TRUE(services.mediation->isRewardedAdReady(settings.rewardedAdUnitId));
}

TEST_F(MaxAdsTest, APreBidNetworkThatCannotStartIsLoggedAndTheAdsStillLoad) {
    services.preBid->failInitializeWith("network down");
    makeLevel();
    engine->runSeconds(1.0f);
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "network down"));
    // The failed start must not hold back mediation: the interstitial fills within the same second
    // as in a normal start.
    EXPECT_TRUE(services.mediation->isInterstitialReady(settings.interstitialAdUnitId));
}

TEST(MaxAdsRetry, DelayDoublesFromTwoSecondsAndStopsAtSixtyFour) {
    // The delay is 2 to the power of the attempt, with the attempt held between 0 and 6: 3 gives 8
    // seconds, 7 still gives 64 and -5 gives 1. The integer limits check that huge attempts are
    // held back before they can overflow.
    const std::vector<std::pair<int, float>> cases{{1, 2.0f},  {2, 4.0f},  {3, 8.0f},      {4, 16.0f},
                                                   {6, 64.0f}, {7, 64.0f}, {1000, 64.0f},  {INT_MAX, 64.0f},
                                                   {0, 1.0f},  {-5, 1.0f}, {INT_MIN, 1.0f}};
    for (const auto& [attempt, seconds] : cases) {
        // Exact comparison works because powers of two have exact float values.
        EXPECT_EQ(MaxAds::retryDelaySeconds(attempt), seconds) << attempt;
    }
}

TEST_F(MaxAdsTest, FailedLoadsRetryAfterTwoFourAndEightSecondsAndASuccessResetsTheCount) {
    services.mediation->scriptLoad(AdFormat::Interstitial, LoadScript::filled(0.0f));
    // Three failures and then a fill, each answered after 0.2 seconds, make four requests in all.
    for (int i = 0; i < 3; ++i) {
        services.mediation->scriptLoad(AdFormat::Rewarded, LoadScript::failed(204, 0.2f));
    }
    services.mediation->scriptLoad(AdFormat::Rewarded, LoadScript::filled(0.2f));
    makeLevel();
    std::vector<double> requestedAt;
    int seen = 0;
    // Stepping frame by frame dates each request to the frame it was made in. Twenty seconds leave
    // room for the waits of 2 + 4 + 8 seconds and four answers of 0.2, 14.8 together.
    while (engine::Time::unscaledTimeAsDouble() < 20.0) {
        engine->step();
        if (rewardedLoads() != seen) {
            seen = rewardedLoads();
            requestedAt.push_back(engine::Time::unscaledTimeAsDouble());
        }
    }
    ASSERT_EQ(requestedAt.size(), 4u);
    for (std::size_t i = 1; i < requestedAt.size(); ++i) {
        // The wait starts when the failure arrives, not when the load was requested, so the gaps
        // are 2.2, 4.2 and 8.2 seconds. The tolerance takes up the rounding to whole frames.
        const double expected = 0.2 + MaxAds::retryDelaySeconds(static_cast<int>(i));
        EXPECT_NEAR(requestedAt[i] - requestedAt[i - 1], expected, 0.06) << "retry " << i;
    }
    EXPECT_EQ(ads->retryAttempt, 0);
    EXPECT_TRUE(services.mediation->isRewardedAdReady(settings.rewardedAdUnitId));
}

TEST_F(MaxAdsTest, ARetryDueAfterItsSceneIsGoneTouchesNothing) {
    services.mediation->scriptLoad(AdFormat::Rewarded, LoadScript::failed(204, 0.0f));
    makeLevel();
    engine->runSeconds(0.5f);
    ASSERT_EQ(ads->retryAttempt, 1);
    const int loads = rewardedLoads();
    // The first retry is due two seconds after the failure, so it is still pending when its
    // manager goes; the five seconds that follow run well past it.
    engine::destroy(ads->gameObject());
    engine->runSeconds(5.0f);
    EXPECT_EQ(rewardedLoads(), loads);
}

TEST_F(MaxAdsTest, ABidAnswerAfterItsSceneIsGoneTouchesNothing) {
    // With answers due after one second, half a second of play leaves both bids requested but open
    // when the manager is destroyed.
    services.preBid->scriptBid({true, 1.0f, {}});
    services.preBid->scriptBid({true, 1.0f, {}});
    makeLevel();
    engine->runSeconds(0.5f);
    ASSERT_EQ(services.preBid->requests().size(), 2u);
    engine::destroy(ads->gameObject());
    engine->runSeconds(2.0f);
    EXPECT_TRUE(services.mediation->extraParameters().empty());
    EXPECT_EQ(rewardedLoads(), 0);
    EXPECT_EQ(services.mediation->loadRequests(AdFormat::Interstitial), 0);
}

TEST_F(MaxAdsTest, InterstitialNotLoadedIsReportedAndNotShownWithoutALoadRequest) {
    // Five-second bids keep the first loads from being requested, so no interstitial can be ready
    // after three frames.
    services.preBid->scriptBid({true, 5.0f, {}});
    services.preBid->scriptBid({true, 5.0f, {}});
    makeLevel();
    engine->runFrames(3);
    analytics.clear();
    EXPECT_FALSE(ads->showInterstitial("win_next_level"));
    EXPECT_EQ(texts("video_ads_available"), adFields("interstitial", "win_next_level", "not_available"));
    // Asking to show an ad that is not there must not start a load of its own; the pending bid
    // leads to that.
    EXPECT_EQ(services.mediation->loadRequests(AdFormat::Interstitial), 0);
    EXPECT_TRUE(services.mediation->shown().empty());
}

TEST_F(MaxAdsTest, InterstitialShownPausesTheMusicAndItsOutcomeReachesTheCaller) {
    makeLoadedLevel();
    int hidden = 0;
    // Declared after the counter, the connection is dropped before the counter goes out of scope.
    auto connection = ads->onInterstitialHidden.connectScoped([&hidden] { ++hidden; });
    ASSERT_TRUE(source->isPlaying());
    EXPECT_TRUE(ads->showInterstitial("lose_level"));
    EXPECT_EQ(texts("video_ads_available"), adFields("interstitial", "lose_level", "success"));
    // The music stops inside the show call, before a frame has run.
    EXPECT_FALSE(source->isPlaying());
    ASSERT_EQ(services.mediation->shown().size(), 1u);
    EXPECT_EQ(services.mediation->shown()[0].placement, "lose_level");
    engine->runFrames(5);
    EXPECT_EQ(hidden, 1);
    EXPECT_TRUE(source->isPlaying());
    // One load from the start and one after the ad was closed.
    EXPECT_EQ(services.mediation->loadRequests(AdFormat::Interstitial), 2) << "the next one is loaded";
}

TEST_F(MaxAdsTest, AdsOffShowsNoInterstitialAndSendsNothing) {
    makeLoadedLevel();
    ads->setOff(true);
    EXPECT_TRUE(controller->AdsOff());
    EXPECT_EQ(services.mediation->hiddenBanners(), std::vector<std::string>{settings.bannerAdUnitId});
    // An interstitial is loaded at this point, so the refusal comes from the switch and not from a
    // lack of ads.
    EXPECT_FALSE(ads->showInterstitial("win_next_level"));
    EXPECT_TRUE(analytics.events().empty());
    EXPECT_TRUE(services.mediation->shown().empty());
}

TEST_F(MaxAdsTest, RewardedReadinessAsksForALoadOnlyOnceTheSdkIsUp) {
    makeLevel();
    EXPECT_FALSE(ads->getIsLoadRevard());
    EXPECT_EQ(rewardedLoads(), 0) << "nothing before the SDK is initialised";
    engine->runSeconds(1.0f);
    EXPECT_TRUE(ads->getIsLoadRevard());
    services.mediation->scriptShow(AdFormat::Rewarded, ShowScript::hiddenOnly());
    // The ten-second answer keeps the follow-up load open for the rest of the test, so no new ad
    // can become ready.
    services.mediation->scriptLoad(AdFormat::Rewarded, LoadScript::failed(204, 10.0f));
    Outcome outcome;
    ads->showRewarded(request("bundle", outcome));
    // No frame runs between the show and this question: the shown ad already counts as used, and
    // the second load was requested inside these calls.
    EXPECT_FALSE(ads->getIsLoadRevard());
    EXPECT_EQ(rewardedLoads(), 2);
}

TEST_F(MaxAdsTest, RewardedOutcomesGrantOnceOnlyForAWatchedAd) {
    struct Case {
        const char* name;
        ShowScript script;
        int rewards;
        int cancels;
        const char* result;
    };
    // The reward may arrive before or after the ad is hidden, and both orders must pay once with
    // no cancel. So hiding alone cannot settle the outcome at once, and a second reward for the
    // same ad must be ignored.
    const std::vector<Case> cases{
        {"reward then hidden", ShowScript::rewardThenHidden(), 1, 0, "watched"},
        {"hidden then reward", ShowScript::hiddenThenReward(), 1, 0, "watched"},
        {"hidden only", ShowScript::hiddenOnly(), 0, 1, "canceled"},
        {"clicked and closed", ShowScript::clickedThenHidden(), 0, 1, "canceled"},
        {"reward twice",
         ShowScript{{sdk::ShowStep::Displayed, sdk::ShowStep::Reward, sdk::ShowStep::Reward, sdk::ShowStep::Hidden}}, 1,
         0, "watched"},
        {"display failed", ShowScript::displayFailed(-23), 0, 1, "canceled"},
    };
    makeLoadedLevel();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Gives the load requested after the previous case time to fill.
        engine->runSeconds(1.0f);
        ASSERT_TRUE(ads->getIsLoadRevard());
        // A value other than zero, so that a restart of the timer can be seen.
        game::TimerForAds::state()._timer = 7.0f;
        analytics.clear();
        services.mediation->scriptShow(AdFormat::Rewarded, c.script);
        const int loads = rewardedLoads();
        Outcome outcome;
        // The checks up to the next run hold before any SDK event arrives, so even the ad that
        // fails to display reports success and start and pauses the music first.
        EXPECT_EQ(ads->showRewarded(request("bulletUpdate", outcome)), MaxAds::RewardedShow::Shown);
        EXPECT_FALSE(source->isPlaying()) << "music pauses under the ad";
        EXPECT_EQ(texts("video_ads_available"), adFields("rewarded", "bulletUpdate", "success"));
        EXPECT_EQ(texts("video_ads_started"), adFields("rewarded", "bulletUpdate", "start"));
        engine->runSeconds(1.0f);

        EXPECT_EQ(outcome.rewards, c.rewards);
        EXPECT_EQ(outcome.cancels, c.cancels);
        EXPECT_FALSE(ads->isRewardedPending());
        ASSERT_EQ(analytics.named("video_ads_watch").size(), 1u);
        EXPECT_EQ(texts("video_ads_watch"), watchFields("bulletUpdate", c.result, controller->CurrLevel() - 1));
        EXPECT_TRUE(source->isPlaying()) << "music resumes";
        EXPECT_EQ(rewardedLoads(), loads + 1) << "the next ad is loaded";
        // Compares two conditions: the timer must be zero when a reward was paid and must not be
        // zero after a cancel.
        EXPECT_EQ(game::TimerForAds::state()._timer == 0.0f, c.rewards == 1) << "a paid reward restarts the cool-down";
    }
    EXPECT_TRUE(log.contains(engine::LogLevel::Warning, "failed to display"));
}

TEST_F(MaxAdsTest, RepeatedTapsWhileARewardedAdIsOnScreenDoNothing) {
    makeLoadedLevel();
    services.mediation->scriptShow(AdFormat::Rewarded, ShowScript::rewardThenHidden());
    Outcome first;
    Outcome second;
    ASSERT_EQ(ads->showRewarded(request("free_money_btn", first)), MaxAds::RewardedShow::Shown);
    EXPECT_EQ(ads->showRewarded(request("free_money_btn", second)), MaxAds::RewardedShow::Busy);
    engine->step();
    // A frame later the ad's outcome is still open, so the manager has to stay busy beyond the
    // frame of the first tap.
    EXPECT_EQ(ads->showRewarded(request("free_money_btn", second)), MaxAds::RewardedShow::Busy);
    EXPECT_EQ(analytics.named("video_ads_available").size(), 1u);
    EXPECT_EQ(services.mediation->shown().size(), 1u);
    engine->runSeconds(1.0f);
    EXPECT_EQ(first.rewards, 1);
    // A refused tap gets neither callback; its caller learns of it only from the returned Busy.
    EXPECT_EQ(second.rewards + second.cancels, 0);
    EXPECT_EQ(analytics.named("video_ads_watch").size(), 1u);
}

TEST_F(MaxAdsTest, NoRewardedAdReadyIsReportedLoadedAndCancelledAtOnce) {
    makeLevel();
    // Two frames are too few for a rewarded ad to be loaded.
    engine->runFrames(2);
    analytics.clear();
    Outcome outcome;
    MaxAds::RewardedRequest continueRequest = request("continue_btn", outcome);
    continueRequest.continueLevel = true;
    EXPECT_EQ(ads->showRewarded(std::move(continueRequest)), MaxAds::RewardedShow::NotReady);
    // No frame has run since the call, so the cancel callback ran inside it.
    EXPECT_EQ(outcome.cancels, 1) << "at once: the continue placement restarts the level";
    EXPECT_EQ(texts("video_ads_available"), adFields("rewarded", "continue_btn", "not_available"));
    EXPECT_EQ(analytics.events().size(), 1u) << "no level fields, no watch event";
    EXPECT_EQ(rewardedLoads(), 1);
}

TEST_F(MaxAdsTest, ContinueReportsTheLevelBeingPlayedAndKeepsTheMusicOffWhenClosedEarly) {
    makeLoadedLevel();
    services.mediation->scriptShow(AdFormat::Rewarded, ShowScript::hiddenOnly());
    Outcome outcome;
    MaxAds::RewardedRequest continueRequest = request("continue_btn", outcome);
    continueRequest.continueLevel = true;
    ads->showRewarded(std::move(continueRequest));
    engine->runSeconds(1.0f);
    EXPECT_EQ(outcome.cancels, 1);
    // Unlike other placements, a continue reports CurrLevel() itself, with nothing taken off.
    EXPECT_EQ(texts("video_ads_watch"), watchFields("continue_btn", "canceled", controller->CurrLevel()));
    EXPECT_FALSE(source->isPlaying()) << "the restart that follows takes care of the music";
}

TEST_F(MaxAdsTest, PaidImpressionIsReportedToAttributionSocialAndAnalytics) {
    // The social start-up comes before the level, so the SDK is ready by the time the ad earns its
    // revenue.
    sdk::SocialSdk& social = startSocial();
    makeLoadedLevel();
    ShowScript script = ShowScript::rewardThenHidden().withRevenue(0.042);
    script.networkName = "Prairie";
    services.mediation->scriptShow(AdFormat::Rewarded, script);
    Outcome outcome;
    ads->showRewarded(request("bundle", outcome));
    engine->runSeconds(1.0f);

    ASSERT_EQ(services.attribution->revenue().size(), 1u);
    EXPECT_EQ(services.attribution->revenue()[0],
              (sdk::AdRevenueEvent{"Prairie", settings.attributionMediationType, "USD", 0.042, {}}));
    ASSERT_EQ(social.events().size(), 1u);
    const sdk::SocialSdk::AppEvent& paid = social.events()[0];
    EXPECT_EQ(paid.name, "ad_revenue_max");
    ASSERT_TRUE(paid.valueToSum);
    // The double is narrowed to float on the way, which gives exactly 0.042f.
    EXPECT_EQ(*paid.valueToSum, 0.042f);
    EXPECT_EQ(paid.parameters, (Texts{{"adUnitIdentifier", settings.rewardedAdUnitId},
                                      {"networkName", "Prairie"},
                                      {"countryCode", "US"},
                                      {"currency ", "USD"}}));
    const auto purchase = analytics.named(settings.purchaseEventName);
    ASSERT_EQ(purchase.size(), 1u);
    // The value is sent as a number and the other fields as text, and the order counts in this
    // comparison.
    EXPECT_EQ(purchase[0].parameters,
              (std::vector<sdk::AnalyticsParameter>{{"adUnitIdentifier", settings.rewardedAdUnitId},
                                                    {"currency", "USD"},
                                                    {"networkName", "Prairie"},
                                                    {"value", 0.042},
                                                    {"location", "US"}}));
    const auto impression = analytics.named("ad_impression");
    ASSERT_EQ(impression.size(), 1u);
    EXPECT_EQ(impression[0].parameters,
              (std::vector<sdk::AnalyticsParameter>{{"ad_platform", settings.mediationPlatformName},
                                                    {"ad_source", "Prairie"},
                                                    {"ad_unit_name", settings.rewardedAdUnitId},
                                                    {"ad_format", "REWARDED"},
                                                    {"value", 0.042},
                                                    {"currency", "USD"}}));
}

TEST_F(MaxAdsTest, UnknownOrNonsenseRevenueReportsNothingAnywhere) {
    sdk::SocialSdk& social = startSocial();
    makeLoadedLevel();
    // NaN needs a test of its own because it is not less than zero, and infinity would pass a
    // plain check for negative values.
    for (const double revenue : {-1.0, -0.001, std::nan(""), std::numeric_limits<double>::infinity()}) {
        SCOPED_TRACE(revenue);
        // Reporting is static and takes the ad details directly, so no ad has to be shown.
        sdk::AdInfo info{settings.interstitialAdUnitId, "INTER", "Prairie", "win_next_level", revenue};
        MaxAds::reportRevenue(info);
    }
    EXPECT_TRUE(services.attribution->revenue().empty());
    EXPECT_TRUE(social.events().empty());
    EXPECT_TRUE(analytics.events().empty());

    MaxAds::reportRevenue({settings.interstitialAdUnitId, "INTER", "Prairie", "win_next_level", 0.0});
    EXPECT_EQ(services.attribution->revenue().size(), 1u) << "zero is a revenue";
    ASSERT_EQ(social.events().size(), 1u);
    // An empty optional is not equal to 0.0f, so this also proves that a value was sent.
    EXPECT_EQ(social.events()[0].valueToSum, 0.0f);
}

TEST_F(MaxAdsTest, WithoutTheSocialStartUpTheOtherRevenueReportsStillGo) {
    makeLoadedLevel();
    // A working SDK is installed but no start-up object is created, so the missing event is due to
    // the absent start-up.
    sdk::SocialSdk::install(std::make_shared<sdk::SocialSdk>());
    MaxAds::reportRevenue({settings.interstitialAdUnitId, "INTER", "Prairie", "win_next_level", 0.5}, false);
    EXPECT_TRUE(sdk::SocialSdk::current().events().empty());
    EXPECT_EQ(services.attribution->revenue().size(), 1u);
    EXPECT_EQ(analytics.named(settings.purchaseEventName).size(), 1u);
    EXPECT_TRUE(analytics.named("ad_impression").empty()) << "the arcade manager sends none";
}

TEST_F(MaxAdsTest, ALaterSceneGetsItsLoadsWhetherTheSdkReportsInitialisationOnceOrEveryTime) {
    // With OncePerProcess the second manager gets no initialisation report and must find the SDK
    // already running; with EveryCall it gets one and must not start its loads twice.
    for (const auto report :
         {sdk::LocalAdMediation::InitReport::OncePerProcess, sdk::LocalAdMediation::InitReport::EveryCall}) {
        SCOPED_TRACE(report == sdk::LocalAdMediation::InitReport::EveryCall ? "every call" : "once");
        services.mediation->setInitReport(report);
        // The level is built in the first round only; the second replaces the manager which the
        // first left behind.
        if (controller == nullptr) {
            makeLoadedLevel();
        }
        // The next level: the old manager goes, the new one comes up against an SDK that is already running.
        engine::destroy(ads->gameObject());
        engine->step();
        // Bids add up across managers, so the new one is measured against this reading: two more,
        // one for each kind.
        const std::size_t bids = services.mediation->extraParameters().size();
        services.mediation->scriptShow(AdFormat::Rewarded, ShowScript::hiddenOnly());
        // The old pointer refers to a destroyed manager, so it has to be replaced before anything
        // uses it.
        ads = &makeManager();
        engine->runSeconds(1.0f);
        EXPECT_EQ(services.mediation->extraParameters().size(), bids + 2) << "one bid per kind, once";
        EXPECT_FALSE(ads->IsFirstLoadPreBidReward);
        Outcome outcome;
        EXPECT_EQ(ads->showRewarded(request("bundle", outcome)), MaxAds::RewardedShow::Shown);
        engine->runSeconds(1.0f);
        EXPECT_EQ(outcome.cancels, 1) << "the new manager hears its SDK events";
    }
}

} // namespace
} // namespace sagebrush::test
