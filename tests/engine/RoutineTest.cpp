/*
 * Runs coroutines on the engine's frame loop and checks on which frame they resume. Runner's
 * routines write "step@frame" entries through mark, so one list shows both order and timing.
 * Starting a routine runs it at once up to its first wait, and later frames resume it when that
 * wait is met. Other tests end routines by handle, deactivation, destruction or an exception, and
 * check that their local state is destroyed. Timing relies on frames of 1/60 s, so 0.5 s means 30
 * frames.
 */
#include "EngineFixture.h"

#include "engine/Routine.h"
#include "engine/Time.h"

#include <functional>
#include <memory>

namespace sagebrush::test {
namespace {

using engine::GameObject;
using engine::Routine;
using Strings = std::vector<std::string>;

class Runner : public engine::Component {
public:
    std::vector<std::string> steps;
    // On frame 1, mark("b") adds "b@1". Before the first frame the count is 0.
    void mark(const std::string& step) { steps.push_back(step + "@" + std::to_string(engine::Time::frameCount())); }

    Routine waits(float seconds) {
        mark("begin");
        co_await engine::Wait{seconds};
        mark("end");
    }
    Routine realWait(float seconds) {
        co_await engine::WaitReal{seconds};
        mark("real");
    }
    Routine frames() {
        mark("a");
        co_await engine::NextFrame{};
        mark("b");
        co_await engine::NextFrame{};
        mark("c");
    }
    Routine endOfFrame() {
        co_await engine::EndOfFrame{};
        mark("eof");
    }
    Routine endOfFrames(int count) {
        for (int i = 0; i < count; ++i) {
            co_await engine::EndOfFrame{};
            mark("eof");
        }
    }
    // The routine keeps a reference, not a copy, so the caller's flag must outlive it and later
    // changes to the flag are seen.
    Routine until(const bool& flag) {
        co_await engine::Until{[&flag] { return flag; }};
        mark("until");
    }
    Routine inner() {
        mark("inner-begin");
        co_await engine::NextFrame{};
        mark("inner-end");
    }
    Routine outer() {
        mark("outer-begin");
        // Runs inner straight away up to its wait. When inner ends, this routine goes on in the
        // same frame.
        co_await inner();
        mark("outer-end");
    }
    // Has no end of its own, which makes it useful for tests that stop routines from outside.
    Routine forever() {
        for (;;) {
            co_await engine::NextFrame{};
            mark("tick");
        }
    }
    Routine failing() {
        // Moves the exception out of the starting call and into a later frame, where the scheduler
        // has to deal with it.
        co_await engine::NextFrame{};
        throw std::runtime_error("broken routine");
    }
    // A predicate that owns state waits from a named awaiter (see engine::Until).
    Routine untilOwned(std::shared_ptr<int> state) {
        // As a local, the awaiter lives in the coroutine frame and is destroyed with it, along
        // with its share of the state.
        engine::Until ready{[state] { return *state == 2; }};
        co_await ready;
        mark("owned");
    }
    Routine stopsItself() {
        co_await engine::NextFrame{};
        // Stops the routine that is running this very line. Its frame must stay intact until the
        // next wait, since the mark below still uses it.
        stopAllRoutines();
        mark("after-stop");
        co_await engine::NextFrame{};
        mark("never");
    }
};

// Keeps a flag up while its frame lives, to see that a stopped routine's locals are destroyed.
struct Guard {
    bool* alive;
    // The flag belongs to the test and must outlive the routine, because the destructor writes to
    // it.
    explicit Guard(bool* flag) : alive(flag) { *alive = true; }
    ~Guard() { *alive = false; }
};

class Routines : public EngineTest {
protected:
    Runner& runner = GameObject::create("runner").addComponent<Runner>();
};

TEST_F(Routines, RunsSynchronouslyToTheFirstWait) {
    runner.startRoutine(runner.frames());
    EXPECT_EQ(runner.steps, (Strings{"a@0"}));
    // The third frame has nothing left to resume, so the list stays at three entries.
    engine().runFrames(3);
    EXPECT_EQ(runner.steps, (Strings{"a@0", "b@1", "c@2"}));
}

TEST_F(Routines, WaitCountsScaledGameTime) {
    runner.startRoutine(runner.waits(1.0f));
    engine().runFrames(59);
    EXPECT_EQ(runner.steps.size(), 1u);
    engine().step();
    EXPECT_EQ(runner.steps.back(), "end@60") << "1 s at 60 frames per second ends on frame 60, not 61";

    runner.steps.clear();
    // At half speed a frame adds 1/120 s of game time, so 1 s takes 120 frames. After 119 only
    // "begin" is there.
    engine::Time::setTimeScale(0.5f);
    runner.startRoutine(runner.waits(1.0f));
    engine().runFrames(119);
    EXPECT_EQ(runner.steps.size(), 1u);
    engine().step();
    EXPECT_EQ(runner.steps.size(), 2u);
}

TEST_F(Routines, WaitRealIgnoresTimeScale) {
    // Game time stands still, so the 0.1 s wait does not end, while real time reaches 0.5 s on
    // frame 30.
    engine::Time::setTimeScale(0.0f);
    runner.startRoutine(runner.realWait(0.5f));
    runner.startRoutine(runner.waits(0.1f));
    engine().runFrames(30);
    EXPECT_EQ(runner.steps, (Strings{"begin@0", "real@30"}));
}

// Frames in which only long waits stand are passed over; a routine that starts waiting later is still met on time.
TEST_F(Routines, WaitsStartedBesideLongOnesAreMetOnTime) {
    runner.startRoutine(runner.waits(100.0f));
    runner.startRoutine(runner.waits(100.0f));
    engine().runFrames(10);
    runner.startRoutine(runner.waits(0.5f));
    runner.startRoutine(runner.realWait(0.25f));
    runner.startRoutine(runner.frames());
    // Counted from frame 10: 0.25 s is 15 frames and ends on 25, and 0.5 s is 30 frames and ends
    // on 40. The 100 s waits are still pending.
    engine().runFrames(30);
    EXPECT_EQ(runner.steps, (Strings{"begin@0", "begin@0", "begin@10", "a@10", "b@11", "c@12", "real@25", "end@40"}));
}

TEST_F(Routines, ZeroWaitStillYieldsAFrame) {
    // Moves to frame 1 first, so that starting and resuming show different, nonzero frame numbers.
    engine().step();
    runner.startRoutine(runner.waits(0.0f));
    EXPECT_EQ(runner.steps, (Strings{"begin@1"}));
    engine().step();
    EXPECT_EQ(runner.steps, (Strings{"begin@1", "end@2"}));
}

TEST_F(Routines, EndOfFrameResumesAfterLateUpdateOfTheSameFrame) {
    class Late : public engine::Component {
    public:
        Runner* runner = nullptr;
        void LateUpdate() override { runner->mark("late"); }
    };
    GameObject::create("late").addComponent<Late>().runner = &runner;
    runner.startRoutine(runner.endOfFrame());
    engine().step();
    // The routine was waiting before the frame began, yet it resumes behind the component's
    // LateUpdate.
    EXPECT_EQ(runner.steps, (Strings{"late@1", "eof@1"}));
}

TEST_F(Routines, EndOfFrameWaitsAreMetEveryFrameAndAfterQuietFrames) {
    // Waits again from the end of one frame (the next frame's end), and one started late in a frame after frames
    // with no such wait at all.
    class Late : public engine::Component {
    public:
        Runner* runner = nullptr;
        void LateUpdate() override {
            // Frames 4 and 5 have no such wait. One that begins in frame 6's LateUpdate must still
            // be met at the end of frame 6.
            if (engine::Time::frameCount() == 6) {
                runner->startRoutine(runner->endOfFrame());
            }
        }
    };
    GameObject::create("late").addComponent<Late>().runner = &runner;
    runner.startRoutine(runner.endOfFrames(3));
    engine().runFrames(8);
    // A routine that waits again while frame ends are being handled is held until the next frame,
    // otherwise all three would read "eof@1".
    EXPECT_EQ(runner.steps, (Strings{"eof@1", "eof@2", "eof@3", "eof@6"}));
}

TEST_F(Routines, UntilPollsFromTheNextFrame) {
    // Already true at the start, which shows that the first check waits for a frame.
    bool flag = true;
    runner.startRoutine(runner.until(flag));
    EXPECT_TRUE(runner.steps.empty()) << "never completes inside the starting call";
    engine().step();
    EXPECT_EQ(runner.steps, (Strings{"until@1"}));

    flag = false;
    runner.startRoutine(runner.until(flag));
    // Frames 2 to 4 poll a false flag. It is raised after frame 4, so the routine resumes on frame
    // 5.
    engine().runFrames(3);
    EXPECT_EQ(runner.steps.size(), 1u);
    flag = true;
    engine().step();
    EXPECT_EQ(runner.steps.back(), "until@5");
}

TEST_F(Routines, NestedRoutineRunsInlineAndContinuesItsParent) {
    runner.startRoutine(runner.outer());
    EXPECT_EQ(runner.steps, (Strings{"outer-begin@0", "inner-begin@0"}));
    engine().step();
    EXPECT_EQ(runner.steps, (Strings{"outer-begin@0", "inner-begin@0", "inner-end@1", "outer-end@1"}));
    // Both the nested routine and its parent have finished, so nothing stays registered.
    EXPECT_EQ(engine().routines().count(), 0u);
}

TEST_F(Routines, StopByHandleDestroysTheFrame) {
    bool alive = false;
    // Gets what it needs as parameters, which are kept in the coroutine frame. Captures would stay
    // in the lambda object and be lost if that went first.
    auto guarded = [](Runner& self, bool* flag) -> Routine {
        Guard guard(flag);
        co_await engine::Wait{10.0f};
        self.mark("never");
    };
    engine::RoutineHandle handle = runner.startRoutine(guarded(runner, &alive));
    EXPECT_TRUE(alive);
    EXPECT_TRUE(engine().routines().isRunning(handle));
    runner.stopRoutine(handle);
    // Read with no frame in between: stopping destroys the locals inside the call.
    EXPECT_FALSE(alive);
    EXPECT_FALSE(engine().routines().isRunning(handle));
    runner.stopRoutine(handle); // stale handle: harmless
}

TEST_F(Routines, StopWithDeactivationOrDestroyButNotWithDisable) {
    runner.startRoutine(runner.forever());
    runner.setEnabled(false);
    engine().runFrames(2);
    // One tick for each of the two frames, although the component is off.
    EXPECT_EQ(runner.steps.size(), 2u) << "a disabled component keeps its routines";

    runner.gameObject().setActive(false);
    engine().runFrames(2);
    EXPECT_EQ(runner.steps.size(), 2u) << "deactivation stops them";
    runner.gameObject().setActive(true);
    engine().runFrames(2);
    EXPECT_EQ(runner.steps.size(), 2u) << "and reactivation does not bring them back";

    runner.startRoutine(runner.forever());
    engine::destroy(runner.gameObject());
    // The destroy takes effect at the end of a frame, so the count is checked after a step.
    engine().step();
    EXPECT_EQ(engine().routines().count(), 0u);
}

TEST_F(Routines, ParentDeactivationStopsChildRoutines) {
    GameObject& parent = GameObject::create("parent");
    runner.transform().setParent(&parent.transform());
    runner.startRoutine(runner.forever());
    parent.setActive(false);
    // No frame has run since setActive: the routines of objects further down are stopped within
    // that call.
    EXPECT_EQ(engine().routines().count(), 0u);
}

TEST_F(Routines, RefusedWhileInactive) {
    runner.gameObject().setActive(false);
    engine::Log::Capture log;
    // frames() marks "a" before its first wait, so the empty list below shows that creating a
    // routine does not run its body.
    const engine::RoutineHandle handle = runner.startRoutine(runner.frames());
    EXPECT_FALSE(handle.valid());
    EXPECT_TRUE(runner.steps.empty());
    EXPECT_TRUE(log.contains("inactive"));
}

TEST_F(Routines, ErrorInARoutineIsReportedAndStopsOnlyIt) {
    engine::Log::Capture log;
    runner.startRoutine(runner.failing());
    runner.startRoutine(runner.forever());
    engine().runFrames(2);
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "broken routine"));
    EXPECT_EQ(runner.steps.size(), 2u);
    // The failed routine is removed. The other ticked on both frames and is still registered.
    EXPECT_EQ(engine().routines().count(), 1u);
}

TEST_F(Routines, RoutineMayStopItselfAndFinishesItsCurrentStep) {
    runner.startRoutine(runner.stopsItself());
    engine().runFrames(3);
    EXPECT_EQ(runner.steps, (Strings{"after-stop@1"}));
    EXPECT_EQ(engine().routines().count(), 0u);
}

TEST_F(Routines, GlobalRunnerServesPlainObjects) {
    std::vector<int> seen;
    // Writes through a reference, so seen must outlive the routine.
    auto plain = [](std::vector<int>& out) -> Routine {
        co_await engine::Wait{0.1f};
        out.push_back(engine::Time::frameCount());
    };
    engine().routines().start(plain(seen));
    // Loaded while the routine still waits. 0.1 s is 6 frames, hence the expected 6.
    engine::SceneManager::loadScene("Loader");
    engine().runFrames(10);
    EXPECT_EQ(seen, (std::vector<int>{6})) << "survives a scene load: no component owns it";
}

TEST_F(Routines, StartedInsideAnotherRoutineRunsAtOnceButResumesNextFrame) {
    auto spawner = [](Runner& self) -> Routine {
        co_await engine::NextFrame{};
        self.startRoutine(self.frames());
    };
    runner.startRoutine(spawner(runner));
    engine().step();
    // The new routine reaches its first wait during frame 1. It is not resumed again in that same
    // frame, so "b" comes on frame 2.
    EXPECT_EQ(runner.steps, (Strings{"a@1"}));
    engine().step();
    EXPECT_EQ(runner.steps, (Strings{"a@1", "b@2"}));
}

// g++ 12 destroys a lambda temporary of a co_await expression twice, so only a predicate with nothing to
// destroy may be awaited as a temporary.
template <class P>
concept AwaitableAsTemporary = requires(P predicate) {
    // Asks whether co_await is offered on a temporary, without running anything.
    engine::Until<P>{std::move(predicate)}.operator co_await();
};

TEST_F(Routines, OnlyPredicatesWithNothingToDestroyAreAwaitedAsTemporaries) {
    bool flag = false;
    const auto byReference = [&flag] { return flag; };
    // Holds a shared_ptr, so destroying the lambda has an effect. Capturing a reference, as above,
    // leaves nothing to destroy.
    const auto owning = [state = std::make_shared<int>(1)] { return *state > 0; };
    static_assert(AwaitableAsTemporary<decltype(byReference)>);
    static_assert(AwaitableAsTemporary<bool (*)()>);
    static_assert(!AwaitableAsTemporary<decltype(owning)>);
    // std::function counts as owning whatever it holds, because its destructor is not trivial.
    static_assert(!AwaitableAsTemporary<std::function<bool()>>);
    SUCCEED();
}

// The reported case: a routine waiting on a predicate that holds a shared_ptr, ended every way a routine ends.
// The state must be released exactly once (a second release is what the sanitizers caught).
TEST_F(Routines, OwningUntilPredicateIsReleasedOnceHoweverTheRoutineEnds) {
    enum class End { Handle, StopAll, Deactivate, Destroy, Completes };
    for (const End end : {End::Handle, End::StopAll, End::Deactivate, End::Destroy, End::Completes}) {
        SCOPED_TRACE(static_cast<int>(end));
        Runner& waiter = GameObject::create("waiter").addComponent<Runner>();
        auto state = std::make_shared<int>(1);
        const engine::RoutineHandle handle = waiter.startRoutine(waiter.untilOwned(state));
        // The state is 1 and the predicate wants 2, so two frames of polling leave the routine
        // waiting.
        engine().runFrames(2);
        ASSERT_TRUE(engine().routines().isRunning(handle));
        EXPECT_GT(state.use_count(), 1) << "the waiting predicate holds the state";
        switch (end) {
        case End::Handle:
            waiter.stopRoutine(handle);
            break;
        case End::StopAll:
            waiter.stopAllRoutines();
            break;
        case End::Deactivate:
            waiter.gameObject().setActive(false);
            break;
        case End::Destroy:
            engine::destroy(waiter.gameObject());
            break;
        case End::Completes:
            *state = 2;
            break;
        }
        // Needed by two of the cases: it applies the pending destroy and lets the predicate see
        // the value 2.
        engine().step();
        EXPECT_FALSE(engine().routines().isRunning(handle));
        // The test's own pointer is the one left. A missing release would leave more, an extra one
        // less.
        EXPECT_EQ(state.use_count(), 1);
        if (end == End::Completes) {
            EXPECT_EQ(waiter.steps.size(), 1u) << "resumed once the predicate held";
        }
        // After End::Destroy the waiter is already gone and its reference must not be used. In the
        // other cases it is removed here, before the next round.
        if (end != End::Destroy) {
            engine::destroy(waiter.gameObject());
            engine().step();
        }
    }
}

TEST_F(Routines, RoutineStoppedInsideANestedOneEndsBothFrames) {
    bool outerAlive = false;
    bool innerAlive = false;
    auto inner = [](bool* alive) -> Routine {
        const Guard guard(alive);
        for (;;) {
            co_await engine::NextFrame{};
        }
    };
    // Takes a copy of the inner lambda. The outer one is a named local, so that copy lasts as long
    // as the test.
    auto outer = [inner](bool* alive, bool* innerFlag) -> Routine {
        const Guard guard(alive);
        co_await inner(innerFlag);
    };
    const engine::RoutineHandle handle = runner.startRoutine(outer(&outerAlive, &innerAlive));
    engine().runFrames(2);
    EXPECT_TRUE(outerAlive && innerAlive);
    // The handle belongs to the outer routine, which is suspended inside the inner one. Stopping
    // it must destroy both frames, and so both guards.
    runner.stopRoutine(handle);
    EXPECT_FALSE(outerAlive);
    EXPECT_FALSE(innerAlive);
}

} // namespace
} // namespace sagebrush::test
