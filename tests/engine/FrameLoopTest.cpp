/*
 * Fixes the order of work within one engine frame and how time drives it. Systems, hooks,
 * component methods and routines write to the shared hook log or to counters, and the tests step
 * the engine by known amounts and compare the result. Time is reached through static calls, so its
 * scale and step settings belong to the running engine and start afresh with a new one. The later
 * tests add systems and hooks from inside a phase, where the engine is walking the very lists that
 * grow.
 */
#include "EngineFixture.h"

#include "engine/Dispatcher.h"
#include "engine/EngineSystem.h"
#include "engine/Routine.h"
#include "engine/Time.h"

#include <thread>

namespace sagebrush::test {
namespace {

using engine::GameObject;
using engine::Time;
using Strings = std::vector<std::string>;

// Writes every phase it sees, to check the order of one frame.
class PhaseSystem : public engine::EngineSystem {
public:
    void frameBegin() override { hookLog().push_back("system:frameBegin"); }
    // std::to_string prints six decimals, which is why the expected lines say 0.020000.
    void physicsStep(float dt) override { hookLog().push_back("system:physicsStep " + std::to_string(dt)); }
    void input() override { hookLog().push_back("system:input"); }
    void tweens() override { hookLog().push_back("system:tweens"); }
    void endOfFrame() override { hookLog().push_back("system:endOfFrame"); }
    void frameEnd() override { hookLog().push_back("system:frameEnd"); }
};

// Adds to Probe a line for FixedUpdate and two endless routines, started from Start, that show
// where in the frame each kind of wait resumes.
class Phases : public Probe {
public:
    void FixedUpdate() override {
        // The delta read here is that of the physics step, and the suffix proves that the clock
        // knows it is inside one.
        note("FixedUpdate dt=" + std::to_string(Time::scaledDelta()) + (Time::inFixedStep() ? " fixed" : ""));
    }
    void Start() override {
        Probe::Start();
        startRoutine(frame());
        startRoutine(endOfFrame());
    }
    engine::Routine frame() {
        for (;;) {
            // Waits before it writes, so the first line appears one frame after Start.
            co_await engine::NextFrame{};
            note("routine");
        }
    }
    engine::Routine endOfFrame() {
        for (;;) {
            // Started early in the frame, this wait is already met at the end of the same frame,
            // so its line is in the first frame too.
            co_await engine::EndOfFrame{};
            note("endOfFrame routine");
        }
    }
};

using FrameLoop = EngineTest;

TEST_F(FrameLoop, PhasesRunInTheDocumentedOrder) {
    engine().addSystem(std::make_unique<PhaseSystem>());
    engine().addInputHook([] { hookLog().push_back("input hook"); });
    engine().addTweenHook([] { hookLog().push_back("tween hook"); });
    engine().addPhysicsStepHook([](float) { hookLog().push_back("physics hook"); });
    engine().dispatcher().post([] { hookLog().push_back("dispatched"); });
    GameObject::create("p").addComponent<Phases>();
    // Awake and OnEnable have run by now, during addComponent(); clearing leaves only what the
    // steps write.
    hookLog().clear();
    engine().step(0.02f); // exactly one physics step
    engine().step(0.02f);
    const Strings frame{"dispatched",
                        "p:Start",
                        "system:frameBegin",
                        "p:FixedUpdate dt=0.020000 fixed",
                        "physics hook",
                        "system:physicsStep 0.020000",
                        "input hook",
                        "system:input",
                        "p:Update",
                        "p:LateUpdate",
                        "tween hook",
                        "system:tweens",
                        "p:endOfFrame routine",
                        "system:endOfFrame",
                        "system:frameEnd"};
    // Drops "dispatched" and "p:Start", which happen once. Of the remaining lines, index 6 is
    // p:Update and index 7 is p:LateUpdate, so inserting at 7 puts the routine between them.
    Strings second(frame.begin() + 2, frame.end());
    second.insert(second.begin() + 7, "p:routine"); // after Update, before LateUpdate
    Strings expected = frame;
    expected.insert(expected.end(), second.begin(), second.end());
    EXPECT_EQ(hookLog(), expected);
}

TEST_F(FrameLoop, PhysicsStepsFollowScaledTimeAndTheStepSetting) {
    int steps = 0;
    engine().addPhysicsStepHook([&](float) { ++steps; });
    engine().runFrames(60);
    EXPECT_EQ(steps, 50) << "0.02 s steps over one second";

    steps = 0;
    Time::setTimeScale(0.5f);
    Time::setFixedDelta(0.01f); // slow motion scales the step with the time
    // Sixty frames make one real second, or 0.5 s of scaled time, and 0.5 / 0.01 again gives 50
    // steps. With a scale of 0 no scaled time builds up, so no step comes due.
    engine().runFrames(60);
    EXPECT_EQ(steps, 50);

    steps = 0;
    Time::setTimeScale(0.0f);
    engine().runFrames(10);
    EXPECT_EQ(steps, 0);
}

TEST_F(FrameLoop, LongFrameDoesNotRunAnUnboundedBacklog) {
    int steps = 0;
    engine().addPhysicsStepHook([&](float) { ++steps; });
    // Unlimited, this frame would owe 100 / 0.02 = 5000 steps.
    engine().step(100.0f);
    EXPECT_LE(steps, 50);
    steps = 0;
    engine().step(0.02f);
    EXPECT_EQ(steps, 1) << "the backlog is dropped, not carried";
}

TEST_F(FrameLoop, ClockAdvancesOnlyWithSteps) {
    EXPECT_EQ(Time::frameCount(), 0);
    EXPECT_FLOAT_EQ(Time::time(), 0.0f);
    Time::setTimeScale(2.0f);
    engine().step(0.1f);
    EXPECT_EQ(Time::frameCount(), 1);
    EXPECT_FLOAT_EQ(Time::scaledDelta(), 0.2f);
    EXPECT_FLOAT_EQ(Time::unscaledDelta(), 0.1f);
    EXPECT_FLOAT_EQ(Time::time(), 0.2f);
    EXPECT_FLOAT_EQ(Time::unscaledTime(), 0.1f);
    EXPECT_FLOAT_EQ(Time::realtimeSinceStartup(), 0.1f);
    // A negative scale is clamped to 0, so time cannot run backwards. Unscaled time goes on
    // regardless: 0.1 s plus one second gives 1.1 s, and 1 + 60 frames give 61.
    Time::setTimeScale(-1.0f);
    EXPECT_EQ(Time::timeScale(), 0.0f);
    engine().runSeconds(1.0f);
    EXPECT_NEAR(Time::unscaledTime(), 1.1f, 1e-4f);
    EXPECT_EQ(Time::frameCount(), 61);
}

TEST_F(FrameLoop, EachEngineStartsWithAFreshClock) {
    Time::setTimeScale(0.3f);
    Time::setFixedDelta(0.05f);
    engine().runFrames(5);
    // Settings left over from the old engine would otherwise leak into whatever runs next in the
    // process.
    restart();
    EXPECT_EQ(Time::frameCount(), 0);
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_FLOAT_EQ(Time::fixedDelta(), 0.02f);
}

TEST_F(FrameLoop, DispatcherRunsWorkFromOtherThreadsAtTheNextFrameStart) {
    std::vector<int> ran;
    std::thread worker([&] {
        for (int i = 0; i < 100; ++i) {
            engine().dispatcher().post([&ran, i] { ran.push_back(i); });
        }
    });
    // Joining first guarantees that all 100 items are queued before the step, and it makes reading
    // ran from this thread free of a data race. Items from one thread keep their posting order, so
    // 0 is at the front.
    worker.join();
    EXPECT_TRUE(ran.empty()) << "never inside the posting call";
    engine().dispatcher().post([&] {
        // Work posted during the drain is put off; if it ran in the same drain, a task that
        // reposts itself would hold up the frame for ever.
        engine().dispatcher().post([&] { ran.push_back(-1); }); // posted while draining: next frame
    });
    engine().step();
    // Exactly 100 shows that the nested item did not run in this step; it arrives as -1 in the
    // next.
    EXPECT_EQ(ran.size(), 100u);
    EXPECT_EQ(ran.front(), 0);
    engine().step();
    EXPECT_EQ(ran.back(), -1);
}

TEST_F(FrameLoop, SystemsAreFoundByType) {
    PhaseSystem& added = engine().addSystem(std::make_unique<PhaseSystem>());
    EXPECT_EQ(engine().system<PhaseSystem>(), &added);
    struct Absent : engine::EngineSystem {};
    EXPECT_EQ(engine().system<Absent>(), nullptr);
}

// Counts the phases it took part in.
class CountingSystem : public engine::EngineSystem {
public:
    Strings seen;
    void frameBegin() override { seen.push_back("frameBegin"); }
    void physicsStep(float) override { seen.push_back("physicsStep"); }
    void input() override { seen.push_back("input"); }
    void tweens() override { seen.push_back("tweens"); }
    void endOfFrame() override { seen.push_back("endOfFrame"); }
    void frameEnd() override { seen.push_back("frameEnd"); }
};

// Adds a crowd of systems (enough to move the engine's list) from inside one phase, as first use of physics,
// audio or tweens does.
class SpawningSystem : public engine::EngineSystem {
public:
    explicit SpawningSystem(std::string phase) : phase_(std::move(phase)) {}
    // The engine owns these systems, so the pointers are good only until it is replaced.
    std::vector<CountingSystem*> spawned;
    void frameBegin() override { spawn("frameBegin"); }
    void physicsStep(float) override { spawn("physicsStep"); }
    void input() override { spawn("input"); }
    void tweens() override { spawn("tweens"); }
    void endOfFrame() override { spawn("endOfFrame"); }
    void frameEnd() override { spawn("frameEnd"); }

private:
    void spawn(const std::string& phase) {
        // Acts in the chosen phase and only once. Without the second test, the next step would add
        // another forty.
        if (phase != phase_ || !spawned.empty()) {
            return;
        }
        for (int i = 0; i < 40; ++i) {
            spawned.push_back(&engine::Engine::current().addSystem(std::make_unique<CountingSystem>()));
        }
    }
    std::string phase_;
};

TEST_F(FrameLoop, SystemsAddedDuringAPhaseJoinFromTheNextPhase) {
    const Strings phases{"frameBegin", "physicsStep", "input", "tweens", "endOfFrame", "frameEnd"};
    for (std::size_t p = 0; p < phases.size(); ++p) {
        SCOPED_TRACE(phases[p]);
        // A new engine for each phase keeps earlier spawners out, so the lookup by type at the end
        // finds a system from this round.
        restart();
        auto& spawner = engine().addSystem(std::make_unique<SpawningSystem>(phases[p]));
        engine().step(0.02f); // one physics step
        ASSERT_EQ(spawner.spawned.size(), 40u);
        // The phases after the one that spawned. For p = 1, physicsStep, that is input, tweens,
        // endOfFrame and frameEnd; for the last phase it is empty, so the new systems see nothing
        // until the next step.
        const Strings rest(phases.begin() + static_cast<std::ptrdiff_t>(p) + 1, phases.end());
        for (const CountingSystem* system : spawner.spawned) {
            EXPECT_EQ(system->seen, rest);
        }
        engine().step(0.02f);
        Strings both = rest;
        both.insert(both.end(), phases.begin(), phases.end());
        // A full second frame follows the partial first one, with no phase missed or repeated.
        EXPECT_EQ(spawner.spawned.back()->seen, both);
        EXPECT_EQ(engine().system<CountingSystem>(), spawner.spawned.front()) << "found at once";
    }
}

TEST_F(FrameLoop, HooksAddedByAHookRunFromTheNextFrame) {
    int added = 0;
    int calls = 0;
    engine().addTweenHook([&] {
        if (added == 0) {
            // Leaves added at 40, so the outer test keeps later frames from adding more. The new
            // tween hooks are the delicate ones, as they join the list being run at that moment.
            for (; added < 40; ++added) {
                engine().addTweenHook([&calls] { ++calls; });
                engine().addInputHook([&calls] { ++calls; });
                engine().addPhysicsStepHook([&calls](float) { ++calls; });
            }
        }
    });
    engine().addPhysicsStepHook([&](float) {
        // Physics comes before tweens, so in the first frame both values are still 0 and the hook
        // is added. By the second frame added is 40 and this branch is skipped.
        if (calls == 0 && added == 0) {
            engine().addPhysicsStepHook([&calls](float) { calls += 1000; });
        }
    });
    engine().step(0.02f);
    EXPECT_EQ(calls, 0);
    engine().step(0.02f);
    // In the second frame the hook added during physics gives 1000, and the forty of each of the
    // three kinds give 120, in all 1120.
    EXPECT_EQ(calls, 1000 + 3 * 40);
}

} // namespace
} // namespace sagebrush::test
