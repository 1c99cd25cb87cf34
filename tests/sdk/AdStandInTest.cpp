#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "sdk/AdBehaviour.h"
#include "sdk/LocalAdMediation.h"
#include "sdk/LocalPreBidNetwork.h"
#include "sdk/LocalServices.h"
#include "sdk/LocalSocial.h"
#include "sdk/ServiceSettings.h"
#include "sdk/Services.h"

#include "support/TestPaths.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using sagebrush::test::TempDir;
using sdk::AdFormat;
using sdk::LoadScript;
using sdk::LocalAdMediation;
using sdk::ShowScript;

// An SDK key has 86 characters, the number the settings test further down expects in its message.
// Unit has 16 lowercase hex digits and Slot is a GUID, the forms the settings ask for.
const std::string Key(86, 'K');
const std::string Unit = "0123456789abcdef";
const std::string Slot = "01234567-89ab-cdef-0123-456789abcdef";

// An engine to deliver on, and a mediation stand-in whose every event is written into `seen` as "frame:name".
class AdStandIn : public ::testing::Test {
protected:
    AdStandIn() {
        engine::EngineConfig config;
        config.contentFolder = sagebrush::test::contentDir();
        config.dataFolder = data.path();
        engine = std::make_unique<engine::Engine>(config);
        ads.setSdkKey(Key);
        watch();
    }

    // The frame is read when the event arrives, not when the request was made: a load requested in
    // frame 1 and answered in the next step is noted as "2:r.loaded".
    void note(const std::string& what) { seen.push_back(std::to_string(engine::Time::frameCount()) + ":" + what); }

    void watch() {
        // The events have different argument lists, so the handler takes whatever comes and drops
        // it. name is captured by value because the parameter is gone by the time an event
        // arrives.
        auto add = [this](auto& event, std::string name) {
            connections.push_back(event.connectScoped([this, name](const auto&...) { note(name); }));
        };
        add(ads.onSdkInitialized, "init");
        add(ads.onInterstitialLoaded, "i.loaded");
        add(ads.onInterstitialHidden, "i.hidden");
        add(ads.onInterstitialDisplayed, "i.displayed");
        add(ads.onInterstitialRevenuePaid, "i.revenue");
        add(ads.onRewardedAdLoaded, "r.loaded");
        add(ads.onRewardedAdDisplayed, "r.displayed");
        add(ads.onRewardedAdClicked, "r.clicked");
        add(ads.onRewardedAdHidden, "r.hidden");
        add(ads.onRewardedAdReceivedReward, "r.reward");
        add(ads.onRewardedAdRevenuePaid, "r.revenue");
        // The two failure events are connected by hand because their error code becomes part of
        // the note.
        connections.push_back(
            ads.onRewardedAdLoadFailed.connectScoped([this](const std::string&, const sdk::AdError& error) {
                note("r.loadFailed " + std::to_string(error.code));
            }));
        connections.push_back(ads.onRewardedAdDisplayFailed.connectScoped(
            [this](const std::string&, const sdk::AdError& error, const sdk::AdInfo&) {
                note("r.displayFailed " + std::to_string(error.code));
            }));
    }

    // Uses up frame 1 and clears the init note, so a request made right afterwards is answered in
    // frame 2 at the earliest. It returns void because the ASSERT macros need that.
    void initialise() {
        ads.setInitReport(LocalAdMediation::InitReport::OncePerProcess);
        ads.initialize();
        engine->step();
        ASSERT_TRUE(ads.isInitialized());
        seen.clear();
    }

    // Loads the rewarded unit with an immediate fill.
    void loadRewarded() {
        // Even a delay of zero is answered on the next frame, hence the step below. The script is
        // set before the load it is meant for.
        ads.scriptLoad(AdFormat::Rewarded, LoadScript::filled(0.0f));
        ads.loadRewardedAd(Unit);
        engine->step();
        ASSERT_TRUE(ads.isRewardedAdReady(Unit));
        seen.clear();
    }

    // Members are destroyed from the bottom up: the connections go before ads, ads before the
    // engine, and the engine before its data folder. Reordering these lines changes that.
    TempDir data;
    std::unique_ptr<engine::Engine> engine;
    LocalAdMediation ads;
    std::vector<engine::ScopedConnection> connections;
    std::vector<std::string> seen;
};

TEST_F(AdStandIn, InitialisationArrivesOnALaterFrameOncePerProcessOrAtEveryCall) {
    ads.initialize();
    EXPECT_FALSE(ads.isInitialized()) << "never inside the call";
    EXPECT_TRUE(seen.empty());
    // A second call while the first is still waiting; together they give one event.
    ads.initialize();
    engine->runFrames(3);
    EXPECT_EQ(seen, std::vector<std::string>{"1:init"});
    ads.initialize();
    engine->runFrames(2);
    EXPECT_EQ(seen.size(), 1u) << "the real SDK reports once per process";

    // With EveryCall each initialize is answered, even though the SDK is already up. Five frames
    // have run by now (3 + 2), so both reports land in frame 6.
    ads.setInitReport(LocalAdMediation::InitReport::EveryCall);
    ads.initialize();
    ads.initialize();
    EXPECT_EQ(seen.size(), 1u);
    engine->step();
    EXPECT_EQ(seen, (std::vector<std::string>{"1:init", "6:init", "6:init"}));
}

TEST_F(AdStandIn, MalformedKeyKeepsTheSdkOffWithALogLine) {
    engine::Log::Capture log;
    // Length and characters both matter: 85 letters are one short, while 85 letters plus "!" have
    // the right length of 86 but a character that is refused.
    for (const std::string& key : {std::string(), std::string(85, 'K'), std::string(85, 'K') + "!"}) {
        ads.setSdkKey(key);
        ads.initialize();
    }
    engine->runFrames(3);
    EXPECT_FALSE(ads.isInitialized());
    EXPECT_TRUE(seen.empty());
    // One error for each of the three keys.
    EXPECT_EQ(log.count(engine::LogLevel::Error), 3u);
}

TEST_F(AdStandIn, LoadFillsAfterItsDelayAndIgnoresALoadWhileOneIsPending) {
    initialise();
    ads.scriptLoad(AdFormat::Rewarded, LoadScript::filled(0.5f));
    ads.loadRewardedAd(Unit);
    // This load comes while the first is pending. It neither restarts the delay nor leads to a
    // second event.
    ads.loadRewardedAd(Unit);
    EXPECT_TRUE(ads.isLoading(AdFormat::Rewarded, Unit));
    // 0.4 s falls short of the 0.5 s delay; the 0.2 s below brings the total to 0.6 s, past it.
    engine->runSeconds(0.4f);
    EXPECT_TRUE(seen.empty());
    EXPECT_FALSE(ads.isRewardedAdReady(Unit));
    engine->runSeconds(0.2f);
    ASSERT_EQ(seen.size(), 1u);
    // The note is compared from the colon on, so the test does not depend on how many frames the
    // 0.6 s took.
    EXPECT_EQ(seen[0].substr(seen[0].find(':')), ":r.loaded");
    EXPECT_TRUE(ads.isRewardedAdReady(Unit));
    ads.loadRewardedAd(Unit);
    // Requests are counted whether or not they are ignored: three calls, of which only the first
    // started a load.
    EXPECT_EQ(ads.loadRequests(AdFormat::Rewarded), 3);
    EXPECT_EQ(ads.ignoredLoads(AdFormat::Rewarded), 2) << "one while loading, one while ready";
}

TEST_F(AdStandIn, LoadFailureCarriesItsCodeAndFreesTheUnit) {
    initialise();
    ads.scriptLoad(AdFormat::Rewarded, LoadScript::failed(-1009, 0.0f));
    ads.loadRewardedAd(Unit);
    engine->step();
    EXPECT_EQ(seen, std::vector<std::string>{"2:r.loadFailed -1009"});
    // After a failure the unit is neither ready nor loading, the two states in which the test
    // above sees a load ignored.
    EXPECT_FALSE(ads.isRewardedAdReady(Unit));
    EXPECT_FALSE(ads.isLoading(AdFormat::Rewarded, Unit));
}

TEST_F(AdStandIn, LoadBeforeInitialisationIsIgnored) {
    engine::Log::Capture log;
    ads.loadRewardedAd(Unit);
    // Sixty frames would give a load that was queued after all the time to show up.
    engine->runFrames(60);
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(ads.ignoredLoads(AdFormat::Rewarded), 1);
}

TEST_F(AdStandIn, ShowScriptsReportTheirStepsOneFrameApartAndUseTheAdUp) {
    // One scripted outcome and the events it must give, in order. Revenue follows directly on
    // display wherever the ad is shown at all.
    struct Case {
        const char* name;
        ShowScript script;
        std::vector<std::string> expected; // frames counted from the show
    };
    const std::vector<Case> cases{
        {"reward then hidden", ShowScript::rewardThenHidden(), {"r.displayed", "r.revenue", "r.reward", "r.hidden"}},
        {"hidden then reward", ShowScript::hiddenThenReward(), {"r.displayed", "r.revenue", "r.hidden", "r.reward"}},
        {"hidden only", ShowScript::hiddenOnly(), {"r.displayed", "r.revenue", "r.hidden"}},
        {"clicked", ShowScript::clickedThenHidden(), {"r.displayed", "r.revenue", "r.clicked", "r.hidden"}},
        {"display failed", ShowScript::displayFailed(-5), {"r.displayFailed -5"}},
    };
    initialise();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        loadRewarded();
        ads.scriptShow(AdFormat::Rewarded, c.script);
        // Step i is due in frame shownAt + 1 + i. In the first case initialising and loading take
        // frames 1 and 2, so the show starts at 2 and displayed, revenue, reward and hidden are
        // due in 3, 4, 5 and 6.
        const int shownAt = engine::Time::frameCount();
        ads.showRewardedAd(Unit, "bundle");
        EXPECT_TRUE(seen.empty()) << "never inside the call";
        // This holds for the failing script too: the ad is gone as soon as show is called, so the
        // loop loads a new one for each case.
        EXPECT_FALSE(ads.isRewardedAdReady(Unit)) << "a shown ad is used up";
        // Eight frames are more than the longest script needs, so a surplus event would be caught
        // as well.
        engine->runFrames(8);
        std::vector<std::string> expected;
        for (std::size_t i = 0; i < c.expected.size(); ++i) {
            expected.push_back(std::to_string(shownAt + 1 + static_cast<int>(i)) + ":" + c.expected[i]);
        }
        EXPECT_EQ(seen, expected);
        seen.clear();
    }
}

TEST_F(AdStandIn, ShowingAnAdThatIsNotReadyFailsToDisplay) {
    initialise();
    // Nothing was loaded. The show is answered by a failure event one frame later, like a scripted
    // failure.
    ads.showRewardedAd(Unit, "bundle");
    engine->step();
    EXPECT_EQ(seen, std::vector<std::string>{"2:r.displayFailed -24"});
}

TEST_F(AdStandIn, RevenueInformationNamesTheUnitFormatNetworkPlacementAndValue) {
    initialise();
    loadRewarded();
    // The script supplies the revenue and network name, while the unit and placement come from the
    // show call. The checks below tell the two sources apart.
    ShowScript script = ShowScript::rewardThenHidden().withRevenue(0.042);
    script.networkName = "Prairie";
    ads.scriptShow(AdFormat::Rewarded, script);
    sdk::AdInfo paid;
    // A second listener beside the one from watch(), since the fixture notes just the event's
    // name. The connection has to be kept until the frames have run, as dropping it disconnects
    // the handler.
    auto connection = ads.onRewardedAdRevenuePaid.connectScoped(
        [&paid](const std::string&, const sdk::AdInfo& info) { paid = info; });
    ads.showRewardedAd(Unit, "free_money_btn");
    // Four frames cover the four steps of the script; revenue is the second.
    engine->runFrames(4);
    EXPECT_EQ(paid.adUnitIdentifier, Unit);
    EXPECT_EQ(paid.adFormat, "REWARDED");
    EXPECT_EQ(paid.networkName, "Prairie");
    EXPECT_EQ(paid.placement, "free_money_btn");
    EXPECT_DOUBLE_EQ(paid.revenue, 0.042);
    ASSERT_EQ(ads.shown().size(), 1u);
    EXPECT_EQ(ads.shown()[0].placement, "free_money_btn");
}

TEST_F(AdStandIn, DestroyedStandInDropsWhatItHadQueued) {
    auto local = std::make_unique<LocalAdMediation>();
    local->setSdkKey(Key);
    bool raised = false;
    auto connection = local->onSdkInitialized.connectScoped([&raised](const sdk::SdkConfiguration&) { raised = true; });
    local->initialize();
    // The init report is still queued at this point. Frames run afterwards must not touch the
    // destroyed object, and the handler must stay uncalled.
    local.reset();
    EXPECT_NO_FATAL_FAILURE(engine->runFrames(3));
    EXPECT_FALSE(raised);
}

TEST(AdBehaviourProfile, ParsesTheFourNamesAndRefusesOthersClearly) {
    using Profile = sdk::AdBehaviour::Profile;
    const std::vector<std::pair<std::string, Profile>> names{{"fill", Profile::Fill},
                                                             {"none", Profile::None},
                                                             {"flaky", Profile::Flaky},
                                                             {"early-close", Profile::EarlyClose}};
    for (const auto& [name, profile] : names) {
        const auto parsed = sdk::AdBehaviour::parse(name);
        ASSERT_TRUE(parsed) << name;
        EXPECT_EQ(parsed->profile(), profile);
        // name() gives back the exact text that parse accepted.
        EXPECT_EQ(parsed->name(), name);
    }
    // Matching is exact: a capital letter, an underscore in place of the hyphen or a trailing
    // blank is enough to be refused. The message quotes the bad name, so the blank can be seen,
    // and lists the accepted ones.
    for (const std::string bad : {"", "Fill", "early_close", "fill "}) {
        std::string error;
        EXPECT_FALSE(sdk::AdBehaviour::parse(bad, &error)) << bad;
        EXPECT_NE(error.find("'" + bad + "'"), std::string::npos) << error;
        EXPECT_NE(error.find("fill, none, flaky, early-close"), std::string::npos) << error;
    }
}

TEST(AdBehaviourProfile, ProfilesAnswerAsNamed) {
    using Profile = sdk::AdBehaviour::Profile;
    const sdk::AdBehaviour fill(Profile::Fill), none(Profile::None), flaky(Profile::Flaky), early(Profile::EarlyClose);
    for (int attempt = 0; attempt < 4; ++attempt) {
        EXPECT_TRUE(fill.load(AdFormat::Rewarded, attempt).fill);
        EXPECT_FALSE(none.load(AdFormat::Interstitial, attempt).fill);
        EXPECT_EQ(none.load(AdFormat::Interstitial, attempt).errorCode, 204);
        // Attempts count from 0 and flaky fills the odd ones: 0 fails, 1 fills, 2 fails, 3 fills.
        EXPECT_EQ(flaky.load(AdFormat::Rewarded, attempt).fill, attempt % 2 == 1);
        EXPECT_TRUE(early.load(AdFormat::Rewarded, attempt).fill);
        EXPECT_FALSE(none.bidSucceeds(attempt));
        EXPECT_TRUE(fill.bidSucceeds(attempt));
    }
    // Only the steps are compared, which leaves the other fields of a script, such as revenue and
    // network name, out of the check.
    const auto steps = [](const ShowScript& script) { return script.steps; };
    EXPECT_EQ(steps(fill.show(AdFormat::Rewarded, 0)), steps(ShowScript::rewardThenHidden()));
    EXPECT_EQ(steps(early.show(AdFormat::Rewarded, 0)), steps(ShowScript::hiddenOnly()));
    // For shows, flaky also varies with the attempt: here 1 gives the reward after closing and 2
    // fails to display.
    EXPECT_EQ(steps(flaky.show(AdFormat::Rewarded, 1)), steps(ShowScript::hiddenThenReward()));
    EXPECT_EQ(steps(flaky.show(AdFormat::Rewarded, 2)), steps(ShowScript::displayFailed()));
    EXPECT_EQ(steps(fill.show(AdFormat::Interstitial, 0)), steps(ShowScript::interstitial()));
}

TEST_F(AdStandIn, PreBidAnswersOnALaterFrameAndFailsBeforeInitialisation) {
    sdk::LocalPreBidNetwork network;
    std::vector<std::string> answers;
    // Either callback writes to the same list, so the order of answers can be checked across
    // successes and failures.
    auto ask = [&] {
        network.requestBid(
            Slot, AdFormat::Interstitial, [&answers](const std::string& bid) { answers.push_back("bid " + bid); },
            [&answers](const std::string& error) { answers.push_back("error " + error); });
    };
    // Asked before initialize, the network still answers through the error callback and waits for
    // a frame to do it.
    ask();
    EXPECT_TRUE(answers.empty());
    engine->step();
    EXPECT_EQ(answers, std::vector<std::string>{"error not initialised"});

    EXPECT_THROW(network.initialize("not-a-guid"), std::invalid_argument);
    // The scripted failure is used up by one initialize: the first call below throws and the next
    // one, with the same id, succeeds.
    network.failInitializeWith("network down");
    EXPECT_THROW(network.initialize(Slot), std::runtime_error);
    network.initialize(Slot);
    ASSERT_TRUE(network.isInitialized());
    answers.clear();
    // The scripted answer serves one request. Of the two asks below the first gets "timeout" and
    // the second a normal bid.
    network.scriptBid({false, 0.0f, "timeout"});
    ask();
    ask();
    engine->runSeconds(0.5f);
    EXPECT_EQ(answers,
              (std::vector<std::string>{"error timeout", "bid " + sdk::LocalPreBidNetwork::bidResultFor(Slot, 2)}));
    // Refused and failed requests are counted too: one before initialisation and two after.
    EXPECT_EQ(network.requests().size(), 3u);
}

TEST_F(AdStandIn, SocialInitialisesAndCoversTheGameOnLaterFrames) {
    sdk::LocalSocial social;
    std::vector<std::string> calls;
    social.initialize([&calls] { calls.push_back("initialised"); },
                      [&calls](bool shown) { calls.push_back(shown ? "shown" : "covered"); });
    EXPECT_FALSE(social.isInitialized());
    // Called before initialisation has been reported. The request is not lost: "covered" arrives
    // after "initialised".
    social.coverGame();
    EXPECT_TRUE(calls.empty());
    engine->step();
    // The callback gets true when the game is visible again, so this adds "shown".
    social.uncoverGame();
    engine->step();
    EXPECT_TRUE(social.isInitialized());
    EXPECT_EQ(calls, (std::vector<std::string>{"initialised", "covered", "shown"}));

    sdk::LocalSocial failing;
    failing.setInitFails(true);
    // Both callbacks are empty here, so a failed start has to cope with having nobody to tell.
    failing.initialize({}, {});
    engine->step();
    EXPECT_FALSE(failing.isInitialized());
}

TEST(ServiceSettingsFile, ShippedSettingsLoadAndInstallWithTheStandIns) {
    const auto loaded = sdk::ServiceSettings::load(sagebrush::test::contentDir() / sdk::ServiceSettings::FileName);
    ASSERT_TRUE(loaded.settings) << loaded.error;
    EXPECT_TRUE(sdk::ServiceSettings::isSdkKey(loaded.settings->mediationSdkKey));
    // Equal ids would make rewarded and interstitial ads share one unit.
    EXPECT_NE(loaded.settings->rewardedAdUnitId, loaded.settings->interstitialAdUnitId);
    ASSERT_TRUE(sdk::AdBehaviour::parse(loaded.settings->adBehaviour));

    const auto services = sdk::LocalAdServices::install(*loaded.settings, sdk::AdBehaviour{});
    // Addresses are compared to show that Services hands out the installed object itself.
    EXPECT_EQ(&sdk::Services::adMediation(), services.mediation.get());
    EXPECT_EQ(sdk::Services::settings().rewardedAdUnitId, loaded.settings->rewardedAdUnitId);
    sdk::LocalAdServices::uninstall();
    // services still owns the mediation, so its address remains valid for this comparison. After
    // uninstall, Services answers with a different, uninitialised mediation and settings without a
    // rewarded unit.
    EXPECT_NE(&sdk::Services::adMediation(), services.mediation.get());
    EXPECT_FALSE(sdk::Services::adMediation().isInitialized());
    EXPECT_TRUE(sdk::Services::settings().rewardedAdUnitId.empty());
}

TEST(ServiceSettingsFile, BrokenFieldsAreNamedInTheMessage) {
    // Shows first that the shipped file is valid, so an error below can come only from the one
    // field that was changed.
    const auto shipped = sdk::ServiceSettings::load(sagebrush::test::contentDir() / sdk::ServiceSettings::FileName);
    ASSERT_TRUE(shipped.settings);
    std::ifstream in(sagebrush::test::contentDir() / sdk::ServiceSettings::FileName);
    const nlohmann::json good = nlohmann::json::parse(in);
    struct Case {
        const char* pointer;
        nlohmann::json value;
        const char* message;
    };
    // Several values are wrong in just one respect: the unit id has 16 digits but in capitals, and
    // the app id has the 36 characters of a GUID but no hyphens. The number 12 tests the type, not
    // the form.
    const std::vector<Case> cases{
        {"/mediation/sdkKey", "short", "mediation.sdkKey must be 86 characters"},
        {"/mediation/rewardedAdUnitId", "0123456789ABCDEF", "mediation.rewardedAdUnitId must be 16 lowercase"},
        {"/preBid/appId", "0123456789abcdef0123456789abcdef0123", "preBid.appId must be a GUID"},
        {"/preBid/rewardedSlotId", 12, "preBid.rewardedSlotId must be text"},
        {"/attribution/devKey", "", "attribution.devKey must be a key"},
        {"/ads/behaviour", "always", "ads.behaviour: unknown ad behaviour 'always'"},
    };
    for (const Case& c : cases) {
        // A fresh copy for each case, so that faults do not add up.
        nlohmann::json broken = good;
        broken[nlohmann::json::json_pointer(c.pointer)] = c.value;
        const auto loaded = sdk::ServiceSettings::parse(broken.dump(), "services.json");
        EXPECT_FALSE(loaded.settings) << c.pointer;
        EXPECT_NE(loaded.error.find(std::string("services.json: ") + c.message), std::string::npos) << loaded.error;
    }
    nlohmann::json missing = good;
    missing["social"].erase("appId");
    // The second argument of parse is the name put in front of the message. The whole text is
    // compared here, so nothing else may be reported with it.
    EXPECT_EQ(sdk::ServiceSettings::parse(missing.dump(), "f").error, "f: social.appId is missing");
    EXPECT_EQ(sdk::ServiceSettings::parse("{", "f").error, "f: not valid JSON");
    EXPECT_NE(sdk::ServiceSettings::load("/nonexistent/services.json").error.find("cannot be read"), std::string::npos);
}

} // namespace
