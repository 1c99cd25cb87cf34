/*
 * Checks the order in which the engine calls component hooks, by comparing a shared log of
 * "object:Hook" strings with the expected sequence. Probes write to hookLog() from their hooks,
 * and small helper components switch, spawn, destroy or throw from inside a hook to disturb a
 * running frame. A test builds objects, steps the engine and reads the log, often clearing it
 * first so that only the later hooks count. Awake and OnEnable run inside the call that activates
 * a component, while Start, Update and LateUpdate wait for a frame. Lower execution order goes
 * first, and creation order settles ties.
 */
#include "EngineFixture.h"

#include "engine/ComponentRegistry.h"
#include "engine/Prefab.h"
#include "engine/Resources.h"
#include "engine/SceneManager.h"

namespace sagebrush::test {
namespace {

using engine::GameObject;
using Strings = std::vector<std::string>;

// States its order through a static constant, while LateProbe sets it in describe, so the ordering
// tests cover both ways. Plain Probe falls between the two values.
class EarlyProbe : public Probe {
public:
    static constexpr int executionOrder = -100;
};
class LateProbe : public Probe {
public:
    static void describe(engine::ComponentDescriptor& d) { d.executionOrder(50); }
};
// Registration lets the scene test create these classes from the "type" names in its JSON.
REGISTER_COMPONENT(EarlyProbe);
REGISTER_COMPONENT(LateProbe);

// Switches another object on or off from inside a hook.
class Toggler : public engine::Component {
public:
    engine::Ref<GameObject> target;
    bool onStart = true;
    void Start() override {
        // Without a target the component does nothing, so it can be added first and given its
        // target afterwards.
        if (target) {
            target->setActive(onStart);
        }
    }
};

// Spawns an object with a probe from Update, once.
class Spawner : public engine::Component {
public:
    void Update() override {
        if (!spawned) {
            // Set before the object is created, so later frames add no second one.
            spawned = true;
            GameObject& child = GameObject::create("spawned");
            child.addComponent<Probe>();
            // Logged after addComponent returns. Its place behind Awake and OnEnable shows that
            // both hooks ran inside that call.
            hookLog().push_back("spawned:created");
        }
    }
    bool spawned = false;
};

using Lifecycle = EngineTest;

TEST_F(Lifecycle, AddedToActiveObjectAwakesAndEnablesAtOnceThenStartsBeforeFirstUpdate) {
    GameObject& object = GameObject::create("a");
    object.addComponent<Probe>();
    // No frame has run yet, so these two entries can only come from addComponent itself.
    EXPECT_EQ(hookLog(), (Strings{"a:Awake", "a:OnEnable"}));

    engine().step();
    engine().step();
    EXPECT_EQ(hookLog(),
              (Strings{"a:Awake", "a:OnEnable", "a:Start", "a:Update", "a:LateUpdate", "a:Update", "a:LateUpdate"}));
}

TEST_F(Lifecycle, AllStartsOfAFrameRunBeforeAnyUpdate) {
    for (const char* name : {"a", "b", "c"}) {
        GameObject::create(name).addComponent<Probe>();
    }
    // Drops the Awake and OnEnable entries written while the three objects were built.
    hookLog().clear();
    engine().step();
    EXPECT_EQ(hookLog(), (Strings{"a:Start", "b:Start", "c:Start", "a:Update", "b:Update", "c:Update", "a:LateUpdate",
                                  "b:LateUpdate", "c:LateUpdate"}));
}

TEST_F(Lifecycle, InactiveObjectAwakesOnFirstActivationOnly) {
    GameObject& object = GameObject::create("a");
    // Switched off before the component is added; otherwise addComponent would awaken it at once.
    object.setActive(false);
    object.addComponent<Probe>();
    engine().runFrames(2);
    EXPECT_TRUE(hookLog().empty());

    object.setActive(true);
    EXPECT_EQ(hookLog(), (Strings{"a:Awake", "a:OnEnable"}));
    // Going off and on before the first frame adds an OnDisable and OnEnable pair, but no second
    // Awake, and the pending Start still comes once.
    object.setActive(false);
    object.setActive(true);
    engine().step();
    EXPECT_EQ(hookLog(),
              (Strings{"a:Awake", "a:OnEnable", "a:OnDisable", "a:OnEnable", "a:Start", "a:Update", "a:LateUpdate"}));
}

TEST_F(Lifecycle, DisabledComponentAwakesButWaitsForEnableToStart) {
    GameObject& object = GameObject::create("a");
    object.setActive(false);
    Probe& probe = object.addComponent<Probe>();
    // The object is still inactive, so the probe has not awoken and disabling it logs nothing.
    probe.setEnabled(false);
    object.setActive(true);
    engine().step();
    // Awake depends on the object being active, not on the component being enabled. OnEnable and
    // Start need both.
    EXPECT_EQ(hookLog(), (Strings{"a:Awake"}));

    probe.setEnabled(true);
    engine().step();
    EXPECT_EQ(hookLog(), (Strings{"a:Awake", "a:OnEnable", "a:Start", "a:Update", "a:LateUpdate"}));
    probe.setEnabled(false);
    engine().step();
    EXPECT_EQ(hookLog().back(), "a:OnDisable");
}

TEST_F(Lifecycle, ChildOfInactiveParentIsInactiveInHierarchy) {
    GameObject& parent = GameObject::create("parent");
    GameObject& child = GameObject::create("child", &parent.transform());
    child.addComponent<Probe>();
    hookLog().clear();
    parent.setActive(false);
    // The child's own flag is untouched. Its effective state combines that flag with its parent's,
    // so switching the parent back on is enough to revive it.
    EXPECT_TRUE(child.activeSelf());
    EXPECT_FALSE(child.activeInHierarchy());
    EXPECT_EQ(hookLog(), (Strings{"child:OnDisable"}));
    engine().step();
    // The child was never started before its parent went off, so its Start stays pending and
    // arrives after the parent returns.
    EXPECT_EQ(hookLog().size(), 1u) << "no Start or Update while the parent is inactive";
    parent.setActive(true);
    engine().step();
    EXPECT_EQ(hookLog(),
              (Strings{"child:OnDisable", "child:OnEnable", "child:Start", "child:Update", "child:LateUpdate"}));
}

TEST_F(Lifecycle, ObjectCreatedDuringUpdateStartsNextFrame) {
    GameObject::create("spawner").addComponent<Spawner>();
    engine().step(); // the spawner starts and spawns during its first Update
    // The new object gets no Start, Update or LateUpdate in this frame, although LateUpdate had
    // not yet run when it was created.
    EXPECT_EQ(hookLog(), (Strings{"spawned:Awake", "spawned:OnEnable", "spawned:created"}));
    engine().step();
    EXPECT_EQ(hookLog(), (Strings{"spawned:Awake", "spawned:OnEnable", "spawned:created", "spawned:Start",
                                  "spawned:Update", "spawned:LateUpdate"}));
}

// Creation order is plain1, late, plain2, early. Sorting by execution order moves early to the
// front and late to the back, while the two plain probes keep their creation order.
TEST_F(Lifecycle, ExecutionOrderThenCreationOrderForEveryHook) {
    GameObject::create("plain1").addComponent<Probe>();
    GameObject::create("late").addComponent<LateProbe>();
    GameObject::create("plain2").addComponent<Probe>();
    GameObject::create("early").addComponent<EarlyProbe>();
    engine().step();
    EXPECT_EQ(hooksNamed("Update"), (Strings{"early:Update", "plain1:Update", "plain2:Update", "late:Update"}));
    EXPECT_EQ(hooksNamed("LateUpdate"),
              (Strings{"early:LateUpdate", "plain1:LateUpdate", "plain2:LateUpdate", "late:LateUpdate"}));
}

// Components whose class leaves out a per-frame hook are passed over by that phase; the others keep execution order
// then creation order while such components come and go around them.
class UpdateOnly : public engine::Component {
public:
    void Update() override { hookLog().push_back(name() + ":Update"); }
};
class LateOnly : public engine::Component {
public:
    void LateUpdate() override { hookLog().push_back(name() + ":LateUpdate"); }
};
// Inherits the LateUpdate hook but carries its own order, so a component created later can be
// placed ahead of running ones.
class EarlyLateOnly : public LateOnly {
public:
    static constexpr int executionOrder = -100;
};
REGISTER_COMPONENT(EarlyLateOnly);

TEST_F(Lifecycle, PhasesPassOverComponentsWithoutTheirHookAndKeepTheOrderOfTheRest) {
    GameObject::create("update1").addComponent<UpdateOnly>();
    GameObject& late1 = GameObject::create("late1");
    late1.addComponent<LateOnly>();
    GameObject::create("both").addComponent<Probe>();
    // Two frames let the first three components start and settle into their phases before
    // newcomers arrive.
    engine().step();
    engine().step();
    hookLog().clear();
    // Newcomers join between and before the ones already running, from the next frame.
    GameObject::create("update2").addComponent<UpdateOnly>();
    // Created after late1 and both, yet its order of -100 puts it first in LateUpdate.
    GameObject::create("early").addComponent<EarlyLateOnly>();
    GameObject& late2 = GameObject::create("late2");
    late2.addComponent<LateOnly>();
    engine().step();
    EXPECT_EQ(hooksNamed("Update"), (Strings{"update1:Update", "both:Update", "update2:Update"}));
    EXPECT_EQ(hooksNamed("LateUpdate"),
              (Strings{"early:LateUpdate", "late1:LateUpdate", "both:LateUpdate", "late2:LateUpdate"}));

    // Switched off and on again, a component is called again in its old place.
    hookLog().clear();
    // late1 is created before both, so when it returns it must come ahead of both again rather
    // than at the end.
    late1.setActive(false);
    engine().step();
    EXPECT_EQ(hooksNamed("LateUpdate"), (Strings{"early:LateUpdate", "both:LateUpdate", "late2:LateUpdate"}));
    late1.setActive(true);
    // late2 still receives LateUpdate in the coming frame and is gone from the one after, which is
    // why two steps are checked.
    engine::destroy(late2);
    hookLog().clear();
    engine().step();
    EXPECT_EQ(hooksNamed("LateUpdate"),
              (Strings{"early:LateUpdate", "late1:LateUpdate", "both:LateUpdate", "late2:LateUpdate"}))
        << "a destroy is applied at the end of the frame";
    hookLog().clear();
    engine().step();
    EXPECT_EQ(hooksNamed("LateUpdate"), (Strings{"early:LateUpdate", "late1:LateUpdate", "both:LateUpdate"}));
    EXPECT_EQ(hooksNamed("Update"), (Strings{"update1:Update", "both:Update", "update2:Update"}));
}

// Switches other components (and itself) on and off from inside its Update.
class UpdateSwitcher : public engine::Component {
public:
    // Plain pointers that own nothing: the listed components must still exist whenever Update
    // runs.
    std::vector<engine::Component*> switchOn;
    std::vector<engine::Component*> switchOff;
    void Update() override {
        // Logged before the switching, so the component's own call is recorded even when it turns
        // itself off below.
        hookLog().push_back(name() + ":Update");
        for (engine::Component* component : switchOn) {
            component->setEnabled(true);
        }
        for (engine::Component* component : switchOff) {
            component->setEnabled(false);
        }
    }
};

// A phase reaches each component whose turn comes while it is on: switched on behind the caller, it is called in
// the same phase, ahead of it from the next frame; switched off before its turn, it is passed over; and a
// component switching itself or one ahead of it off neither skips nor repeats the one after it.
TEST_F(Lifecycle, ComponentsSwitchedDuringAPhaseAreCalledWhenTheirTurnComesWhileOn) {
    auto* ahead = &GameObject::create("ahead").addComponent<UpdateOnly>();
    auto* first = &GameObject::create("first").addComponent<UpdateOnly>();
    auto* switcher = &GameObject::create("switcher").addComponent<UpdateSwitcher>();
    GameObject::create("next").addComponent<UpdateOnly>();
    auto* behindOff = &GameObject::create("behindOff").addComponent<UpdateOnly>();
    auto* behindOn = &GameObject::create("behindOn").addComponent<UpdateOnly>();
    // A first frame with everything enabled gets the Starts out of the way. Otherwise a component
    // switched on during the phase could still be waiting for its Start.
    engine().step();
    // The order of turns is ahead, first, switcher, next, behindOff, behindOn. At the start of the
    // next frame, first and behindOn are off.
    first->setEnabled(false);
    behindOn->setEnabled(false);
    switcher->switchOn = {first, behindOn};
    switcher->switchOff = {ahead, switcher, behindOff};
    hookLog().clear();

    engine().step();
    // ahead had its call before switcher turned it off. first is switched on too late for its
    // turn, behindOff is off before its own, and behindOn is on in time.
    EXPECT_EQ(hooksNamed("Update"), (Strings{"ahead:Update", "switcher:Update", "next:Update", "behindOn:Update"}));
    hookLog().clear();
    engine().step();
    // ahead, switcher and behindOff are now off. first gets the call it missed, in its creation
    // place before next.
    EXPECT_EQ(hooksNamed("Update"), (Strings{"first:Update", "next:Update", "behindOn:Update"}));
}

TEST_F(Lifecycle, SceneAwakensInExecutionOrderAndHandsOutOneStartPerComponent) {
    // The file lists ui before plain and controller, the reverse of their execution order, so the
    // result cannot come from file order. It must be written before loadScene reads it.
    writeContent("scenes/Level.json", R"({"objects": [
        {"name": "ui", "components": [{"type": "LateProbe"}]},
        {"name": "plain", "components": [{"type": "Probe"}]},
        {"name": "controller", "components": [{"type": "EarlyProbe"}]},
        {"name": "off", "active": false, "components": [{"type": "Probe"}]}]})");
    engine::SceneManager::loadScene("Level");
    // Awake and OnEnable come as a pair for one component before the next one awakens. The
    // inactive object logs nothing.
    EXPECT_EQ(hookLog(), (Strings{"controller:Awake", "controller:OnEnable", "plain:Awake", "plain:OnEnable",
                                  "ui:Awake", "ui:OnEnable"}));
    hookLog().clear();
    engine().runFrames(2);
    EXPECT_EQ(hooksNamed("Start"), (Strings{"controller:Start", "plain:Start", "ui:Start"}));
    // Three Starts, then three Updates and three LateUpdates in both frames, make 15. The inactive
    // object adds none.
    EXPECT_EQ(hookLog().size(), 3u + 2 * 3 + 2 * 3);
}

TEST_F(Lifecycle, ActivationFromAHookRunsInsideTheCall) {
    GameObject& target = GameObject::create("target");
    target.setActive(false);
    target.addComponent<Probe>();
    Toggler& toggler = GameObject::create("toggler").addComponent<Toggler>();
    // The target is assigned after addComponent but before the first frame, in time for Toggler's
    // Start.
    toggler.target = target;
    engine().step();
    // The list of Starts for this frame does not grow while it runs: target is awake and enabled,
    // but its Start, Update and LateUpdate wait.
    EXPECT_EQ(hookLog(), (Strings{"target:Awake", "target:OnEnable"})) << "activated during Start: starts next frame";
    engine().step();
    EXPECT_EQ(hooksNamed("Start"), (Strings{"target:Start"}));
}

TEST_F(Lifecycle, ApplicationQuitThenDisableAndDestroyWhenTheEngineEnds) {
    GameObject::create("a").addComponent<Probe>();
    engine().step();
    hookLog().clear();
    // Destroying the engine here triggers the shutdown hooks inside the test. The log has to
    // outlive the engine, since it is read afterwards.
    engine_.reset();
    EXPECT_EQ(hookLog(), (Strings{"a:OnApplicationQuit", "a:OnDisable", "a:OnDestroy"}));
}

TEST_F(Lifecycle, HookThatThrowsIsReportedAndTheFrameGoesOn) {
    struct Thrower : engine::Component {
        void Update() override { throw std::runtime_error("boom"); }
    };
    // Created before good, so the exception comes first and good's Update shows that the phase
    // continued past it.
    GameObject::create("bad").addComponent<Thrower>();
    GameObject::create("good").addComponent<Probe>();
    engine::Log::Capture log;
    engine().step();
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "boom"));
    EXPECT_EQ(hooksNamed("Update"), (Strings{"good:Update"}));
}

} // namespace
} // namespace sagebrush::test

namespace sagebrush::test {
namespace {

// Switches its own object off from Awake: the rest of that object's components wait for the next activation.
class SelfOff : public Probe {
public:
    void Awake() override {
        // Logs the Awake before the object goes off, which leaves one entry to prove that the hook
        // ran.
        Probe::Awake();
        // Runs before this component's OnEnable. The activation then stops, so neither OnEnable
        // nor OnDisable follows.
        gameObject().setActive(false);
    }
};

// Destroys its own object from Start.
class SelfDestroy : public Probe {
public:
    void Start() override {
        Probe::Start();
        // The destroy is only requested here. The object stays usable until the end of the frame,
        // so its Update and LateUpdate still follow.
        engine::destroy(gameObject());
    }
};

using LifecycleEdges = EngineTest;

TEST_F(LifecycleEdges, DeactivatedFromAwakeStopsTheRestOfTheActivation) {
    GameObject& object = GameObject::create("a");
    // Both components have to be attached before activation. On an active object the first would
    // awaken in addComponent, before the second existed.
    object.setActive(false);
    object.addComponent<SelfOff>();
    object.addComponent<Probe>();
    object.setActive(true);
    EXPECT_EQ(hookLog(), (Strings{"a:Awake"})) << "the second component is not awoken on an inactive object";
    EXPECT_FALSE(object.activeSelf());
    engine().step();
    EXPECT_EQ(hookLog().size(), 1u);
}

TEST_F(LifecycleEdges, DestroyFromStartStillFinishesTheFrame) {
    GameObject::create("a").addComponent<SelfDestroy>();
    engine().step();
    // OnDisable and OnDestroy come after LateUpdate, when the frame applies pending destroys.
    EXPECT_EQ(hookLog(),
              (Strings{"a:Awake", "a:OnEnable", "a:Start", "a:Update", "a:LateUpdate", "a:OnDisable", "a:OnDestroy"}));
    engine().step();
    EXPECT_EQ(hookLog().size(), 7u);
}

TEST_F(LifecycleEdges, ReenabledBeforeItsFirstFrameStartsOnce) {
    GameObject& object = GameObject::create("a");
    Probe& probe = object.addComponent<Probe>();
    // Two off and on rounds, one through the component and one through its object, each enable the
    // probe again before a frame runs. Queuing a Start per enable would give three.
    probe.setEnabled(false);
    probe.setEnabled(true);
    object.setActive(false);
    object.setActive(true);
    engine().runFrames(2);
    EXPECT_EQ(hooksNamed("Start"), (Strings{"a:Start"}));
    // One Update per frame: enabling repeatedly must not list the component more than once either.
    EXPECT_EQ(hooksNamed("Update").size(), 2u);
}

} // namespace
} // namespace sagebrush::test

namespace sagebrush::test {
namespace {

class PauseProbe : public engine::Component {
public:
    // Puts the flag into the entry, so pausing and resuming can be told apart in the log.
    void OnApplicationPause(bool paused) override { hookLog().push_back(name() + (paused ? ":paused" : ":resumed")); }
};

// Going to the background reaches active, enabled components once per change; inactive or disabled ones hear
// nothing.
TEST_F(Lifecycle, ApplicationPauseReachesActiveEnabledComponentsOncePerChange) {
    GameObject::create("on").addComponent<PauseProbe>();
    GameObject& off = GameObject::create("off");
    off.addComponent<PauseProbe>();
    off.setActive(false);
    GameObject::create("disabled").addComponent<PauseProbe>().setEnabled(false);
    engine().step();
    hookLog().clear();
    engine().setApplicationPaused(true);
    // Repeats the current state. It is no change, so no second "on:paused" appears.
    engine().setApplicationPaused(true);
    EXPECT_TRUE(engine().applicationPaused());
    engine().setApplicationPaused(false);
    EXPECT_EQ(hookLog(), (Strings{"on:paused", "on:resumed"}));
}

} // namespace
} // namespace sagebrush::test
