/*
 * Checks the cool-down between ads: how long it runs in shooting and arcade mode, what restarts it
 * and what leaves it alone. The count and the mode are static state of the timer, advanced frame
 * by frame by a persistent component, so each test first creates that component and then a scene
 * controller that sets the mode. The engine is stepped in game time, and a new engine stands for a
 * new program run, which must begin with a cleared count.
 */
#include "game/services/TimerForAds.h"
#include "engine/ComponentRegistry.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Time.h"

#include "support/HeadlessEngine.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <memory>

namespace sagebrush::test {
namespace {

using game::TimerForAds;

// Stands in for a scene's controller: switches the cool-down's mode on its first frame, as level and arcade do.
class ModeSwitcher final : public engine::Component {
public:
    void Start() override { TimerForAds::SwichTypeTimer(arcade); }
    // Read in Start(), so it has to be set before the first frame after the component is added.
    bool arcade = false;
};

class TimerForAdsTest : public ::testing::Test {
protected:
    TimerForAdsTest() { engine = startHeadlessEngine(contentDir(), data.path(), false); }

    // The loader's persistent cool-down object.
    void makeCoolDown() { engine::GameObject::create("TimerForAds").addComponent<TimerForAds>(); }

    // The one step at the end runs the switcher's Start(), so the mode is already set when this
    // returns. Earlier controllers stay in the scene, but their Start() has run and does not
    // switch the mode again.
    void startScene(bool arcade) {
        engine::GameObject::create(arcade ? "ArcadeController" : "GameController").addComponent<ModeSwitcher>().arcade =
            arcade;
        engine->step();
    }

    // Game seconds until the cool-down is ready (at most `limit`).
    float secondsUntilReady(float limit) {
        // Kept as double so that small frame times are not lost in the difference. If the limit is
        // reached first, the result is about the limit, which then fails the caller's upper bound.
        const double from = engine::Time::timeAsDouble();
        while (!TimerForAds::isReadyToShow() && engine::Time::timeAsDouble() - from < limit) {
            engine->step();
        }
        return static_cast<float>(engine::Time::timeAsDouble() - from);
    }

    TempDir data;
    std::unique_ptr<engine::Engine> engine;
};

TEST_F(TimerForAdsTest, ReadyAtProgramStartAndFirstLevelWaitsMoreThanTwentySeconds) {
    EXPECT_TRUE(TimerForAds::isReadyToShow());
    makeCoolDown();
    startScene(false);
    EXPECT_FALSE(TimerForAds::isReadyToShow());
    // The first stop lies just under 20 seconds and the next one just over: 19.9 + 0.15 = 20.05,
    // plus the frame run by startScene().
    engine->runSeconds(19.9f);
    EXPECT_FALSE(TimerForAds::isReadyToShow());
    engine->runSeconds(0.15f);
    EXPECT_TRUE(TimerForAds::isReadyToShow());
    EXPECT_GT(TimerForAds::state()._timer, 20.0f);
}

TEST_F(TimerForAdsTest, AnAdShownRestartsTheCountForEitherMode) {
    struct Case {
        bool arcade;
        float threshold;
    };
    for (const Case c : {Case{false, 20.0f}, Case{true, 60.0f}}) {
        SCOPED_TRACE(c.arcade ? "arcade" : "shooting");
        makeCoolDown();
        startScene(c.arcade);
        // Long enough for both modes, so the ready state holds before showed() takes it away.
        engine->runSeconds(100.0f);
        ASSERT_TRUE(TimerForAds::isReadyToShow());
        TimerForAds::showed();
        EXPECT_FALSE(TimerForAds::isReadyToShow());
        const float waited = secondsUntilReady(200.0f);
        EXPECT_GT(waited, c.threshold);
        // Leaves room for a few frames only: the wait must pass the threshold but end right after
        // it.
        EXPECT_LT(waited, c.threshold + 0.05f);
        // The old engine is ended before the new one starts, so the second mode begins with a
        // fresh cool-down object and a cleared count.
        engine.reset();
        engine = startHeadlessEngine(contentDir(), data.path(), false);
    }
}

TEST_F(TimerForAdsTest, SwitchingToTheArcadeLengthensARunningCountFromTheSameStart) {
    makeCoolDown();
    startScene(false);
    engine->runSeconds(15.0f);
    startScene(true);
    // 15 seconds in shooting mode and 10 more in the arcade make 25, which would be enough for the
    // first mode but not for the second.
    engine->runSeconds(10.0f);
    EXPECT_FALSE(TimerForAds::isReadyToShow()) << "25 s counted, the arcade needs 60";
    EXPECT_NEAR(TimerForAds::state()._timer, 25.0f, 0.1f);
    const float waited = secondsUntilReady(60.0f);
    // The time already counted is kept: 60 - 25 leaves 35 seconds, not another full 60.
    EXPECT_NEAR(waited, 35.0f, 0.1f);
}

TEST_F(TimerForAdsTest, SceneStartIsNotReadyForExactlyOneFrameWhenTheCountHadRunOut) {
    makeCoolDown();
    startScene(false);
    engine->runSeconds(30.0f);
    ASSERT_TRUE(TimerForAds::isReadyToShow());
    // Remembered to show that the coming scene start only holds back the ready state and does not
    // reset the count.
    const float counted = TimerForAds::state()._timer;

    startScene(false);
    EXPECT_FALSE(TimerForAds::isReadyToShow()) << "the whole frame of the switch, whatever the update order";
    EXPECT_GT(TimerForAds::state()._timer, counted) << "the count is not restarted";
    engine->step();
    EXPECT_TRUE(TimerForAds::isReadyToShow()) << "ready again on the next frame";
}

TEST_F(TimerForAdsTest, AZeroTimeScaleStopsTheCountAndSlowMotionCountsAtItsRate) {
    makeCoolDown();
    startScene(false);
    engine->runSeconds(5.0f);
    const float before = TimerForAds::state()._timer;
    engine::Time::setTimeScale(0.0f);
    // With the time scale at 0 frames still run, but no game time passes, so the count has to stay
    // where it was.
    engine->runSeconds(30.0f);
    EXPECT_FLOAT_EQ(TimerForAds::state()._timer, before);
    EXPECT_FALSE(TimerForAds::isReadyToShow());
    engine::Time::setTimeScale(0.5f);
    // Ten seconds at half speed add five to the count.
    engine->runSeconds(10.0f);
    EXPECT_NEAR(TimerForAds::state()._timer, before + 5.0f, 0.05f);
    engine::Time::setTimeScale(1.0f);
}

TEST_F(TimerForAdsTest, ASecondCoolDownFromAReloadedLoaderDestroysItselfAndTheCountGoesOn) {
    makeCoolDown();
    startScene(false);
    engine->runSeconds(10.0f);
    makeCoolDown();
    // The extra object gets one frame to notice the first one and remove itself before the copies
    // are counted.
    engine->step();
    int copies = 0;
    for (engine::GameObject* object : engine->allObjects()) {
        copies += object->getComponent<TimerForAds>() != nullptr ? 1 : 0;
    }
    EXPECT_EQ(copies, 1);
    const float before = TimerForAds::state()._timer;
    engine->runSeconds(1.0f);
    // Two live copies would both add to the shared count and give about 2 here.
    EXPECT_NEAR(TimerForAds::state()._timer, before + 1.0f, 0.05f) << "counted once per frame, not twice";
}

TEST_F(TimerForAdsTest, TheNextRunStartsReadyAndItsLoaderBringsUpACountingCoolDown) {
    makeCoolDown();
    startScene(false);
    engine->runSeconds(5.0f);
    ASSERT_FALSE(TimerForAds::isReadyToShow());

    // Ends the first run completely before the next engine is created, as a closed and reopened
    // program would.
    engine.reset();
    engine::EngineConfig config;
    config.contentFolder = contentDir();
    config.dataFolder = data.path();
    engine = std::make_unique<engine::Engine>(config);
    EXPECT_TRUE(TimerForAds::isReadyToShow()) << "nothing of the last run's count is left";
    EXPECT_EQ(TimerForAds::state()._timer, 0.0f);
    makeCoolDown();
    startScene(false);
    // Had the 5 seconds of the last run been kept, the wait would be only about 15.
    EXPECT_GT(secondsUntilReady(30.0f), 20.0f) << "the new cool-down object counts from 0";
    EXPECT_TRUE(TimerForAds::isReadyToShow());
}

} // namespace

REGISTER_COMPONENT(ModeSwitcher);

} // namespace sagebrush::test
