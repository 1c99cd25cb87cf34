/*
 * Checks the easing functions and the tweens and sequences that Tweens starts. A test creates
 * tweens with static factory calls, sets them up by chaining on the returned handle, then advances
 * the engine by frames, 60 to the second, and compares the animated values with worked results.
 * The handle tells whether a tween is still active and can pause or kill it. Start values are read
 * when a tween begins to run, not when it is made, so changes during a delay count. Callbacks
 * capture test locals by reference, so those locals have to outlive the calls.
 */
#include "../EngineFixture.h"

#include "engine/Time.h"
#include "engine/anim/Tween.h"
#include "engine/render/Camera.h"

#include <cmath>
#include <numbers>

namespace sagebrush::test {
namespace {

using engine::Ease;
using engine::GameObject;
using engine::Time;
using engine::Tweens;

class TweenTest : public EngineTest {
protected:
    GameObject& make(const std::string& name = "mover") { return GameObject::create(name); }
    // 60 frames are one second.
    void frames(int count) { engine().runFrames(count); }
};

TEST(EaseTest, KnownPointsAndNames) {
    struct Case {
        Ease ease;
        float t;
        float expected;
    };
    const float sine = 1.0f - std::cos(std::numbers::pi_v<float> / 4.0f);
    // Unset behaves as OutQuad, which gives 1 - 0.5^2 = 0.75 at the middle.
    const Case cases[] = {
        {Ease::Linear, 0.5f, 0.5f},
        {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InOutQuad, 0.75f, 0.875f},
        {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InSine, 0.5f, sine},
        {Ease::OutSine, 0.5f, std::sin(0.25f * std::numbers::pi_v<float>)},
        {Ease::InOutSine, 0.5f, 0.5f},
        {Ease::OutBounce, 1.0f, 1.0f},
        {Ease::Unset, 0.5f, 0.75f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(engine::evaluateEase(c.ease, c.t), c.expected, 1e-5f) << engine::easeName(c.ease) << " at " << c.t;
    }
    // The loop goes by number from 1 to InOutBounce, so the enum values have to be consecutive,
    // and an ease placed after InOutBounce would not be covered.
    for (int i = 1; i <= static_cast<int>(Ease::InOutBounce); ++i) {
        const auto ease = static_cast<Ease>(i);
        EXPECT_EQ(engine::evaluateEase(ease, 0.0f), 0.0f) << engine::easeName(ease);
        EXPECT_EQ(engine::evaluateEase(ease, 1.0f), 1.0f) << engine::easeName(ease);
        EXPECT_EQ(engine::easeFromName(engine::easeName(ease)), ease);
    }
    // Back overshoots past the end before settling; elastic swings around it.
    EXPECT_GT(engine::evaluateEase(Ease::OutBack, 0.7f), 1.0f);
    EXPECT_LT(engine::evaluateEase(Ease::InBack, 0.2f), 0.0f);
    EXPECT_FALSE(engine::easeFromName("Wobbly").has_value());
}

TEST_F(TweenTest, MoveTakesItsTimeWithTheDefaultEaseAndCompletesOnce) {
    GameObject& object = make();
    int completions = 0;
    int updates = 0;
    engine::Tween tween =
        Tweens::move(object.transform(), {10.0f, 0.0f, 0.0f}, 1.0f).onComplete([&] { ++completions; }).onUpdate([&] {
            ++updates;
        });
    frames(30);
    // The tweening library's default ease is OutQuad: 0.75 of the way at half time.
    EXPECT_NEAR(object.transform().position().x, 7.5f, 1e-3f);
    EXPECT_TRUE(tween.isActive());
    frames(30);
    EXPECT_FLOAT_EQ(object.transform().position().x, 10.0f);
    EXPECT_EQ(completions, 1);
    // The frame that completes the tween counts as an update too, hence 60 for 60 frames.
    EXPECT_EQ(updates, 60);
    EXPECT_FALSE(tween.isActive());
    frames(5);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(Tweens::activeCount(), 0);
}

TEST_F(TweenTest, LinearMoveAndStartValueTakenAfterTheDelay) {
    GameObject& object = make();
    Tweens::localMove(object.transform(), {0.0f, 10.0f, 0.0f}, 1.0f).setEase(Ease::Linear).setDelay(0.5f);
    frames(15);
    EXPECT_EQ(object.transform().localPosition().y, 0.0f);
    object.transform().setLocalPosition({0.0f, 4.0f, 0.0f}); // moved by game code during the delay
    // The first 15 frames use up the rest of the 30 frame delay, and the next 30 are half of the 1
    // s move.
    frames(15 + 30);
    EXPECT_NEAR(object.transform().localPosition().y, 7.0f, 1e-3f); // halfway from 4 to 10
    frames(30);
    EXPECT_FLOAT_EQ(object.transform().localPosition().y, 10.0f);
}

TEST_F(TweenTest, GameTimeTweensStopAtZeroTimeScaleAndRealTimeOnesDoNot) {
    GameObject& game = make("game");
    GameObject& real = make("real");
    Tweens::moveX(game.transform(), 1.0f, 0.5f).setEase(Ease::Linear);
    Tweens::moveX(real.transform(), 1.0f, 0.5f).setEase(Ease::Linear).setUpdate(true);
    Time::setTimeScale(0.0f);
    frames(60);
    EXPECT_EQ(game.transform().position().x, 0.0f);
    EXPECT_FLOAT_EQ(real.transform().position().x, 1.0f);
    Time::setTimeScale(0.5f);
    frames(30); // 0.25 s of game time
    EXPECT_NEAR(game.transform().position().x, 0.5f, 1e-3f);
    Time::setTimeScale(1.0f);
}

TEST_F(TweenTest, TweenEndsQuietlyWithItsTarget) {
    GameObject& object = make();
    bool completed = false;
    engine::Tween tween = Tweens::scale(object.transform(), 3.0f, 1.0f).onComplete([&] { completed = true; });
    frames(10);
    // With its target gone the tween stops without completing, so onComplete does not run even
    // long after the 1 s has passed.
    engine::destroy(object);
    frames(100);
    EXPECT_FALSE(completed);
    EXPECT_FALSE(tween.isActive());
    tween.kill(true); // harmless on an ended tween
    EXPECT_EQ(Tweens::activeCount(), 0);
}

TEST_F(TweenTest, KillByIdAndByTarget) {
    GameObject& a = make("a");
    GameObject& b = make("b");
    engine::Camera& camera = b.addComponent<engine::Camera>();
    bool aCompleted = false;
    Tweens::move(a.transform(), {4.0f, 0.0f, 0.0f}, 1.0f).setId("fly").onComplete([&] { aCompleted = true; });
    engine::Tween fov = Tweens::fieldOfView(camera, 30.0f, 1.0f);
    engine::Tween other = Tweens::scale(b.transform(), 2.0f, 1.0f);
    frames(6);
    // The return value is the number of tweens killed; passing true also moves the tween to its
    // end value and runs onComplete.
    EXPECT_EQ(Tweens::kill("fly", true), 1);
    EXPECT_TRUE(aCompleted);
    EXPECT_FLOAT_EQ(a.transform().position().x, 4.0f); // completing jumps to the end value
    // Without the completion flag a kill leaves the value where it stands. The target is the
    // component itself, so the scale tween on the transform of the same object runs on.
    EXPECT_EQ(Tweens::killTarget(camera), 1);
    const float fovAtKill = camera.fieldOfView();
    frames(6);
    EXPECT_EQ(camera.fieldOfView(), fovAtKill);
    EXPECT_FALSE(fov.isActive());
    EXPECT_TRUE(other.isActive()); // the transform's tween is not the camera's
    EXPECT_EQ(Tweens::kill("nothing"), 0);
}

TEST_F(TweenTest, SequenceAppendJoinIntervalAndCallbacks) {
    GameObject& object = make();
    std::vector<std::string> events;
    engine::Sequence sequence = Tweens::sequence();
    // append places a step at the end, and join places one at the start of the step before it. The
    // timeline is: move from 0 to 1 s, scale from 0 to 0.5 s, a gap until 1.5 s, the callback,
    // then the move back until 2 s.
    sequence.append(Tweens::moveX(object.transform(), 2.0f, 1.0f).setEase(Ease::Linear))
        .join(Tweens::scale(object.transform(), 3.0f, 0.5f).setEase(Ease::Linear))
        .appendInterval(0.5f)
        .appendCallback([&] { events.push_back("callback@" + std::to_string(Time::frameCount())); })
        .append(Tweens::moveX(object.transform(), 0.0f, 0.5f).setEase(Ease::Linear))
        .onComplete([&] { events.push_back("done@" + std::to_string(Time::frameCount())); });
    EXPECT_FLOAT_EQ(sequence.duration(), 2.0f);
    EXPECT_EQ(Tweens::activeCount(), 1); // the nested tweens are driven by the sequence only
    frames(30);
    EXPECT_NEAR(object.transform().position().x, 1.0f, 1e-3f);
    EXPECT_NEAR(object.transform().localScale().x, 3.0f, 1e-3f); // joined: ran alongside and ended at 0.5 s
    frames(60);                                                  // 1.5 s
    EXPECT_FLOAT_EQ(object.transform().position().x, 2.0f);
    ASSERT_EQ(events.size(), 1u);
    frames(15);
    // The last move started from where the first left the object (its start is taken when it is reached).
    EXPECT_NEAR(object.transform().position().x, 1.0f, 1e-3f);
    frames(20);
    EXPECT_FLOAT_EQ(object.transform().position().x, 0.0f);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].substr(0, 9), "callback@");
    EXPECT_EQ(events[1].substr(0, 5), "done@");
    EXPECT_FALSE(sequence.isActive());
}

TEST_F(TweenTest, SequenceInsertAndLoops) {
    GameObject& object = make();
    int calls = 0;
    engine::Sequence sequence = Tweens::sequence();
    // One pass lasts 1 s: the callback at 0, a rest until 0.5 s, then the move. With three passes
    // the callback runs three times.
    sequence.insert(0.5f, Tweens::moveY(object.transform(), 1.0f, 0.5f).setEase(Ease::Linear))
        .insertCallback(0.0f, [&] { ++calls; })
        .setLoops(3, engine::LoopType::Restart);
    frames(45);
    EXPECT_NEAR(object.transform().position().y, 0.5f, 1e-3f);
    EXPECT_EQ(calls, 1);
    frames(30); // into the second loop: rewound to the start value
    // 75 frames are 1.25 s, a quarter into the second pass and before the inserted move, so y is
    // back at 0.
    EXPECT_NEAR(object.transform().position().y, 0.0f, 1e-3f);
    EXPECT_EQ(calls, 2);
    frames(120);
    EXPECT_FLOAT_EQ(object.transform().position().y, 1.0f);
    EXPECT_EQ(calls, 3);
    EXPECT_FALSE(sequence.isActive());
}

TEST_F(TweenTest, YoyoIncrementalAndInfiniteLoops) {
    GameObject& yoyo = make("yoyo");
    GameObject& steps = make("steps");
    GameObject& spin = make("spin");
    // Yoyo plays the second loop backwards and ends at the start value; Incremental starts a loop
    // where the last one ended, so three loops of 1 unit reach 3.
    Tweens::moveX(yoyo.transform(), 1.0f, 0.5f).setEase(Ease::Linear).setLoops(2, engine::LoopType::Yoyo);
    Tweens::moveX(steps.transform(), 1.0f, 0.5f).setEase(Ease::Linear).setLoops(3, engine::LoopType::Incremental);
    engine::Tween forever = Tweens::moveX(spin.transform(), 1.0f, 0.5f).setLoops(-1);
    frames(45);
    EXPECT_NEAR(yoyo.transform().position().x, 0.5f, 1e-3f); // on its way back
    EXPECT_NEAR(steps.transform().position().x, 1.5f, 1e-3f);
    frames(60);
    EXPECT_FLOAT_EQ(yoyo.transform().position().x, 0.0f);
    EXPECT_FLOAT_EQ(steps.transform().position().x, 3.0f);
    EXPECT_TRUE(forever.isActive());
    forever.kill();
    EXPECT_FALSE(forever.isActive());
}

TEST_F(TweenTest, JumpArcsAndLandsOnTheTarget) {
    GameObject& object = make();
    // The arguments after the target are the height of 2, one hop and the duration of 1 s.
    Tweens::jump(object.transform(), {4.0f, 0.0f, 0.0f}, 2.0f, 1, 1.0f).setEase(Ease::Linear);
    frames(30);
    EXPECT_NEAR(object.transform().position().x, 2.0f, 1e-3f);
    EXPECT_NEAR(object.transform().position().y, 2.0f, 1e-3f); // top of the hop at half time
    frames(30);
    EXPECT_EQ(object.transform().position(), glm::vec3(4.0f, 0.0f, 0.0f));
}

TEST_F(TweenTest, RotateTakesTheShortWay) {
    GameObject& object = make();
    object.transform().setEulerAngles({0.0f, 350.0f, 0.0f});
    // From 350 to 10 is 20 degrees through 360; the long way would be at 180 after half the time.
    Tweens::rotate(object.transform(), {0.0f, 10.0f, 0.0f}, 1.0f).setEase(Ease::Linear);
    frames(30);
    const float yaw = object.transform().eulerAngles().y;
    // Yaw may read as slightly above 0 or slightly below 360, so values from 180 up are shifted by
    // -360 before the comparison.
    EXPECT_NEAR(yaw < 180.0f ? yaw : yaw - 360.0f, 0.0f, 0.05f);
}

// A stand-in for a UI graphic: the fade only needs alpha()/setAlpha().
class Faded : public engine::Component {
public:
    [[nodiscard]] float alpha() const { return alpha_; }
    void setAlpha(float alpha) { alpha_ = alpha; }

private:
    float alpha_ = 1.0f;
};

TEST_F(TweenTest, FadeCustomTweensAndPause) {
    GameObject& object = make();
    Faded& faded = object.addComponent<Faded>();
    engine::Tween fade = Tweens::fade(faded, 0.0f, 1.0f).setEase(Ease::Linear);
    float value = 0.0f;
    // The tween reads and writes value through the two lambdas, so value has to outlive it. Linear
    // over 2 s gives a quarter of 8, which is 2, after 30 frames.
    engine::Tween custom =
        Tweens::to([&] { return value; }, [&](float v) { value = v; }, 8.0f, 2.0f).setEase(Ease::Linear);
    frames(30);
    EXPECT_NEAR(faded.alpha(), 0.5f, 1e-3f);
    EXPECT_NEAR(value, 2.0f, 1e-3f);
    custom.pause();
    frames(30);
    EXPECT_NEAR(value, 2.0f, 1e-3f);
    EXPECT_FLOAT_EQ(faded.alpha(), 0.0f);
    custom.play();
    // The pause does not count as elapsed time: 0.5 s ran before it, and 90 frames supply the
    // other 1.5 s.
    frames(90);
    EXPECT_FLOAT_EQ(value, 8.0f);
    // Bound to the graphic: it ends when the object goes.
    engine::Tween again = Tweens::fade(faded, 1.0f, 1.0f);
    engine::destroy(object);
    frames(2);
    EXPECT_FALSE(again.isActive());
}

TEST_F(TweenTest, CallbacksMayStartAndKillTweens) {
    GameObject& object = make();
    engine::Tween second;
    Tweens::delayedCall(0.25f, [&] {
        // The new tween is made and killed while the engine is still running the delayed call, so
        // the update has to cope with both changes to its tweens.
        second = Tweens::moveX(object.transform(), 1.0f, 0.5f).setEase(Ease::Linear);
        Tweens::killTarget(object.transform());
    });
    frames(15);
    EXPECT_FALSE(second.isActive()); // killed by the same callback that made it
    EXPECT_EQ(object.transform().position().x, 0.0f);
    frames(60);
    EXPECT_EQ(object.transform().position().x, 0.0f);
}

} // namespace
} // namespace sagebrush::test

namespace sagebrush::test {
namespace {

class SpeedBasedTweenTest : public EngineTest {};

// A speed-based move of 6 units at 3 units per second takes 2 s; a jump measures its straight line.
TEST_F(SpeedBasedTweenTest, DurationIsDistanceOverSpeed) {
    GameObject& mover = GameObject::create("mover");
    GameObject& jumper = GameObject::create("jumper");
    jumper.transform().setPosition({0.0f, 0.0f, 0.0f});
    bool moved = false;
    bool jumped = false;
    Tweens::move(mover.transform(), {6.0f, 0.0f, 0.0f}, 3.0f).setEase(Ease::Linear).setSpeedBased().onComplete([&] {
        moved = true;
    });
    Tweens::jump(jumper.transform(), {0.0f, 0.0f, 4.0f}, 2.0f, 1, 8.0f).setSpeedBased().onComplete([&] {
        jumped = true;
    });
    // 4 units at 8 per second take 0.5 s, or 30 frames; the height of 2 does not count. The checks
    // leave a frame on either side of that.
    engine().runFrames(29);
    EXPECT_FALSE(jumped);
    engine().runFrames(2);
    EXPECT_TRUE(jumped);
    EXPECT_NEAR(mover.transform().position().x, 1.5f, 0.1f);
    // The mover needs 120 frames; this run stops at 119, and the next one goes to 121.
    engine().runFrames(88);
    EXPECT_FALSE(moved);
    engine().runFrames(2);
    EXPECT_TRUE(moved);
    EXPECT_FLOAT_EQ(mover.transform().position().x, 6.0f);
}

// The distance is taken where the tween starts, not where it was made; a zero speed ends at once.
TEST_F(SpeedBasedTweenTest, DistanceFromStartValuesAndZeroSpeed) {
    GameObject& mover = GameObject::create("mover");
    auto tween = Tweens::move(mover.transform(), {2.0f, 0.0f, 0.0f}, 1.0f).setSpeedBased().setDelay(0.5f);
    // Moved after the tween was made: the distance is now 4, not 2, so at speed 1 it runs 240
    // frames after the 30 of delay. Measured at creation it would have ended at frame 150.
    mover.transform().setPosition({-2.0f, 0.0f, 0.0f});
    engine().runFrames(30 + 4 * 60 - 2);
    EXPECT_TRUE(tween.isActive());
    engine().runFrames(3);
    EXPECT_FALSE(tween.isActive());

    GameObject& still = GameObject::create("still");
    bool done = false;
    // Distance divided by a zero speed has no finite duration, so this case jumps to the end value
    // and completes within the first frame.
    Tweens::move(still.transform(), {1.0f, 0.0f, 0.0f}, 0.0f).setSpeedBased().onComplete([&] { done = true; });
    engine().runFrames(1);
    EXPECT_TRUE(done);
    EXPECT_FLOAT_EQ(still.transform().position().x, 1.0f);
}

} // namespace
} // namespace sagebrush::test
