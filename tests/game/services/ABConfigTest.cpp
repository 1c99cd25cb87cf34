/*
 * Drives ABConfig through simulated frames against a scripted remote service and checks which
 * result it settles on. A fetch that succeeds within about two seconds is activated; otherwise the
 * defaults stay. Each case scripts the outcome and delay before creating the component, then steps
 * the engine until LoadingResult has a value. Further cases cover clock changes, subscribers, a
 * second component and the typed getters.
 */
#include "StartupFixture.h"

#include "engine/GameObject.h"
#include "game/level/MyDebug.h"

#include <chrono>

namespace {

using game::ABConfig;
using game::ABConfigKeys;
using Result = ABConfig::LoadingResultType;

class ABConfigTest : public sagebrush::test::StartupFixture {
protected:
    ABConfig& make() { return engine::GameObject::create("ABConfig").addComponent<ABConfig>(); }
    // Seconds until the loading result is decided (frames of 1/60 s), or -1 within the limit.
    double secondsToResult(ABConfig& config, double limit = 10.0) {
        // Unscaled engine time is used, so neither a changed time scale nor the device clock
        // affects the measurement. A step comes before each look, so a decided result gives a
        // positive time and -1 clearly means that none came.
        const double begin = engine::Time::unscaledTimeAsDouble();
        while (engine::Time::unscaledTimeAsDouble() - begin < limit) {
            engine->step();
            if (config.LoadingResult()) {
                return engine::Time::unscaledTimeAsDouble() - begin;
            }
        }
        return -1.0;
    }
};

TEST_F(ABConfigTest, FetchInTimeIsActivatedAndLateOrFailedOnesLeaveTheDefaults) {
    struct Case {
        sdk::FetchOutcome outcome;
        double delay;
        Result expected;
        bool activated;
    };
    // Delays of 1.5 and 2.5 seconds lie on either side of the time-out. The other rows end with
    // the defaults whether the fetch fails, doesn't complete or gives no answer at all.
    const Case cases[] = {{sdk::FetchOutcome::Success, 1.5, Result::FetchedAndActivated, true},
                          {sdk::FetchOutcome::Success, 2.5, Result::DefaultsSet, false},
                          {sdk::FetchOutcome::Failure, 0.5, Result::DefaultsSet, false},
                          {sdk::FetchOutcome::NotCompleted, 0.5, Result::DefaultsSet, false},
                          {sdk::FetchOutcome::Never, 0.0, Result::DefaultsSet, false}};
    for (const Case& c : cases) {
        // A new service and a restart keep the values and the result of one case out of the next.
        remote = std::make_shared<sdk::RemoteConfig>();
        sdk::RemoteConfig::install(remote);
        restart();
        remote->setRemoteValues({{"hero_hp", 12}});
        remote->setFetchOutcome(c.outcome, c.delay);
        ABConfig& config = make();
        const double seconds = secondsToResult(config);
        ASSERT_GT(seconds, 0.0);
        EXPECT_EQ(*config.LoadingResult(), c.expected) << c.delay;
        EXPECT_EQ(config.IsFetchedAndActivated(), c.activated) << c.delay;
        // An activated fetch may take its own delay plus 0.2 seconds, so 1.7 for the first row.
        // The others must be decided by 2.2.
        EXPECT_LE(seconds, c.activated ? c.delay + 0.2 : 2.2) << "the loader is never held past the time-out";
        // Runs on past the late fetch: a time-out near 2 seconds plus this one passes 2.5, and
        // hero_hp must still be the default 8.
        engine->runSeconds(1.0);
        EXPECT_EQ(config.GetInt(ABConfigKeys::hero_hp), c.activated ? 12 : 8);
    }
    EXPECT_TRUE(log.contains("FetchComplete was unsuccessful") || !game::MyDebug::isEnabled());
}

TEST_F(ABConfigTest, TheTimeOutIgnoresChangesOfTheDeviceClock) {
    remote->setFetchOutcome(sdk::FetchOutcome::Never, 0.0);
    // Shared with the clock callback, so changing the value later moves the clock that the
    // platform already holds.
    auto shift = std::make_shared<std::chrono::hours>(0);
    engine->platform().setClock([shift] { return std::chrono::system_clock::now() + *shift; });
    ABConfig& config = make();
    engine->runSeconds(0.5);
    *shift = std::chrono::hours(-48); // set back: a wall-clock time-out would wait two more days
    const double seconds = secondsToResult(config);
    // Half a second had passed before the measurement began, so a time-out of about 2 seconds
    // leaves roughly 1.5.
    EXPECT_GT(seconds, 1.3);
    EXPECT_LT(seconds, 1.7);

    restart();
    remote->setFetchOutcome(sdk::FetchOutcome::Success, 1.0);
    engine->platform().setClock([shift] { return std::chrono::system_clock::now() + *shift; });
    ABConfig& second = make();
    engine->runSeconds(0.3);
    *shift = std::chrono::hours(48); // set forward: a wall-clock time-out would cut the fetch off
    // The shift still stood at -48 from the first half, so the clock jumps by 96 hours here. The
    // fetch due after 1 second must still be in time.
    ASSERT_GT(secondsToResult(second), 0.0);
    EXPECT_EQ(*second.LoadingResult(), Result::FetchedAndActivated);
}

TEST_F(ABConfigTest, SubscribersHearOneResultEvenWhenActivationAndTimeOutBothReport) {
    remote->setFetchOutcome(sdk::FetchOutcome::Success, 0.2);
    ABConfig& config = make();
    std::vector<Result> heard;
    config.SubscribeToLoadingCompleted([&heard](Result result) { heard.push_back(result); });
    // Three seconds cover both the fetch at 0.2 and the later time-out, so a second report would
    // have had its chance to arrive.
    engine->runSeconds(3.0);
    EXPECT_EQ(heard, std::vector<Result>{Result::FetchedAndActivated});
    config.SubscribeToLoadingCompleted([&heard](Result result) { heard.push_back(result); });
    // No frame runs between subscribing and this check, so the callback has to be called from
    // within the subscription itself.
    EXPECT_EQ(heard.size(), 2u) << "a late subscriber is answered at once";
}

TEST_F(ABConfigTest, ASecondObjectLeavesTheFirstInCharge) {
    ABConfig& first = make();
    ABConfig& second = make();
    EXPECT_EQ(ABConfig::Instance.get(), &first);
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "second remote-configuration object"));
    engine->runSeconds(3.0);
    EXPECT_TRUE(first.LoadingResult().has_value());
    // The second component stays undecided, and the single fetch counted below shows that it
    // didn't start one of its own.
    EXPECT_FALSE(second.LoadingResult().has_value());
    EXPECT_EQ(remote->fetchCount(), 1);
}

TEST_F(ABConfigTest, GettersFallBackToTheDefaultsAndCache) {
    ABConfig& config = make();
    remote->setLookupFailure("lookup failed");
    EXPECT_EQ(config.GetInt(ABConfigKeys::hero_hp), 8);
    EXPECT_EQ(config.GetInt(ABConfigKeys::curved_bullet), -1);
    remote->setLookupFailure(std::nullopt);
    engine->runSeconds(3.0);
    remote->setRemoteValues({{"idle_arcade_meta", std::string(" 2.5 ")}});
    // The remote values have neither key read here, so the getters give the defaults in the
    // requested type: 8 as 8.0f and -1 as the text "-1".
    EXPECT_FLOAT_EQ(config.GetFloat(ABConfigKeys::hero_hp), 8.0f);
    EXPECT_EQ(config.GetString(ABConfigKeys::curved_bullet), "-1");
    remote->setLookupFailure("gone");
    EXPECT_FLOAT_EQ(config.GetFloat(ABConfigKeys::hero_hp), 8.0f) << "cached after the first call";
}

} // namespace
