/*
 * Drives an Animator through a controller written as JSON and checks its states, transitions, clip
 * events and error messages. The fixture stores the controller, makeAnimated() builds an object
 * that uses it, and tests change parameters or call play(), then step the engine with runFrames().
 * The state reacts at the next evaluation, which sits between Update and LateUpdate. Components
 * and state behaviours append lines to the shared hookLog(), which tests count or filter. Timing
 * rests on 60 frames a second, so frame counts translate into clip seconds.
 */
#include "../EngineFixture.h"

#include "engine/ComponentRegistry.h"
#include "engine/Time.h"
#include "engine/anim/Animator.h"
#include "engine/anim/StateMachineBehaviour.h"
#include <nlohmann/json.hpp>

namespace sagebrush::test {
namespace {

using engine::Animator;
using engine::GameObject;

// Receives the clip events of the controller below and records them with the frame they came in.
class Shooter : public engine::Component {
public:
    // Clip events name their target by string, so a method has to be listed here to receive one.
    // The strings have to match the "function" values in the controller: "Step" is bound to
    // step().
    static void describe(engine::ComponentDescriptor& d) {
        d.method("effectShotPlay", &Shooter::effectShotPlay)
            .method("shotEnd", &Shooter::shotEnd)
            .method("Step", &Shooter::step);
    }
    void effectShotPlay() { hookLog().push_back("effectShotPlay@" + std::to_string(engine::Time::frameCount())); }
    void shotEnd() { hookLog().push_back("shotEnd@" + std::to_string(engine::Time::frameCount())); }
    void step(int foot) { hookLog().push_back("Step " + std::to_string(foot)); }
};
const engine::ComponentRegistrar<Shooter> shooterRegistrar("Shooter");

// Turns its object off from an event, to check the animator stops mid-pass.
class Vanisher : public engine::Component {
public:
    static void describe(engine::ComponentDescriptor& d) { d.method("vanish", &Vanisher::vanish); }
    void vanish() {
        hookLog().push_back("vanish");
        // Runs inside the animator's own event pass, so the animator has to cope with its object
        // going inactive between two events.
        gameObject().setActive(false);
    }
};
const engine::ComponentRegistrar<Vanisher> vanisherRegistrar("Vanisher");

class EnterProbe : public engine::StateMachineBehaviour {
public:
    void OnStateEnter(Animator&, const engine::AnimatorStateInfo& state, int layer) override {
        hookLog().push_back("enter " + state.name + " " + std::to_string(layer));
    }
    void OnStateExit(Animator&, const engine::AnimatorStateInfo& state, int) override {
        hookLog().push_back("exit " + state.name);
    }
};
REGISTER_STATE_BEHAVIOUR(EnterProbe);

// Plays another state from its enter hook, as the bystanders' pose pickers do.
class PosePicker : public engine::StateMachineBehaviour {
public:
    void OnStateEnter(Animator& animator, const engine::AnimatorStateInfo&, int) override { animator.play("aim"); }
};
REGISTER_STATE_BEHAVIOUR(PosePicker);

// Transitions are tried in list order and the first match wins, so idle prefers shot, then run,
// pose and walk. The default speedF of 0.5 is below the 1.0 threshold, which keeps idle in place
// until a test changes something. No transition leads to aim or vanishing, so they are reached
// with play(); fallen is reached from the anyState list. The events of shot are listed with the
// later one first, yet are expected in time order. Arms starts at weight 0, so its events stay
// silent until a test raises the weight.
constexpr const char* kController = R"({
  "parameters": [
    {"name": "shot", "type": "trigger"},
    {"name": "run", "type": "bool"},
    {"name": "idleType", "type": "int", "default": 0},
    {"name": "speedF", "type": "float", "default": 0.5},
    {"name": "dead", "type": "trigger"}
  ],
  "layers": [
    {"name": "Base", "entry": "idle",
     "states": [
       {"name": "idle", "length": 1, "loop": true, "behaviours": ["EnterProbe"],
        "transitions": [
          {"to": "shot", "conditions": [{"param": "shot"}]},
          {"to": "run", "conditions": [{"param": "run", "mode": "If"}], "duration": 0.25},
          {"to": "pose", "conditions": [{"param": "idleType", "mode": "Equals", "threshold": 2}]},
          {"to": "walk", "conditions": [{"param": "speedF", "mode": "Greater", "threshold": 1.0}]}]},
       {"name": "shot", "length": 0.5, "behaviours": ["EnterProbe"],
        "events": [{"time": 0.5, "function": "shotEnd"}, {"time": 0.1, "function": "effectShotPlay"}],
        "transitions": [{"to": "idle", "hasExitTime": true, "exitTime": 1.0}]},
       {"name": "run", "length": 0.4, "loop": true, "events": [{"time": 0.2, "function": "Step", "arg": 3}],
        "transitions": [{"to": "idle", "conditions": [{"param": "run", "mode": "IfNot"}]}]},
       {"name": "pose", "behaviours": ["PosePicker"]},
       {"name": "aim", "length": 2},
       {"name": "walk", "length": 1, "loop": true,
        "transitions": [{"to": "idle", "hasExitTime": true, "exitTime": 0.5, "conditions": [{"param": "run", "mode": "IfNot"}]}]},
       {"name": "vanishing", "length": 1, "events": [{"time": 0.0, "function": "vanish"}, {"time": 0.0, "function": "shotEnd"}]},
       {"name": "fallen", "length": 1}
     ],
     "anyState": [{"to": "fallen", "conditions": [{"param": "dead"}], "canTransitionToSelf": false}]},
    {"name": "Arms", "weight": 0, "entry": "arms",
     "states": [{"name": "arms", "length": 0.5, "loop": true, "events": [{"time": 0.25, "function": "effectShotPlay"}]}]}
  ]
})";

class AnimatorTest : public EngineTest {
protected:
    // The controller has to be written before setController("Bandit") looks it up as
    // animators/Bandit.json.
    AnimatorTest() { writeContent("animators/Bandit.json", kController); }

    Animator& makeAnimated(const std::string& name = "bandit") {
        GameObject& object = GameObject::create(name);
        object.addComponent<Shooter>();
        Animator& animator = object.addComponent<Animator>();
        animator.setController("Bandit");
        return animator;
    }
    static int count(const std::string& prefix) {
        int n = 0;
        for (const std::string& line : hookLog()) {
            // rfind with position 0 can match at the start of the line alone, which makes this a
            // prefix test: "enter idle" matches "enter idle 0".
            n += line.rfind(prefix, 0) == 0 ? 1 : 0;
        }
        return n;
    }
};

// Sets a trigger in its Update and reads the animator in its LateUpdate, to see where evaluation happens.
class TriggerInUpdate : public engine::Component {
public:
    // Not owned, and null until the test sets it; Update uses it at frame 3 without a check, so it
    // must be set before then.
    Animator* animator = nullptr;
    void Update() override {
        if (engine::Time::frameCount() == 3) {
            animator->setTrigger("shot");
            hookLog().push_back("update sees " + animator->getCurrentStateInfo(0).name);
        }
    }
    void LateUpdate() override {
        if (engine::Time::frameCount() == 3) {
            hookLog().push_back("late sees " + animator->getCurrentStateInfo(0).name);
        }
    }
};

TEST_F(AnimatorTest, EvaluatesAfterUpdateAndBeforeLateUpdate) {
    Animator& animator = makeAnimated();
    auto& probe = animator.gameObject().addComponent<TriggerInUpdate>();
    probe.animator = &animator;
    engine().runFrames(4);
    const std::vector<std::string> expected = {"update sees idle", "late sees shot"};
    std::vector<std::string> seen;
    for (const std::string& line : hookLog()) {
        if (line.find(" sees ") != std::string::npos) {
            seen.push_back(line);
        }
    }
    EXPECT_EQ(seen, expected);
}

TEST_F(AnimatorTest, TriggerPlaysTheClipFiresEachEventOnceAndReturnsOnExitTime) {
    Animator& animator = makeAnimated();
    engine().runFrames(1);
    EXPECT_TRUE(animator.getCurrentStateInfo(0).isName("idle"));
    animator.setTrigger(Animator::stringToHash("shot"));
    EXPECT_TRUE(animator.getTrigger("shot"));
    engine().runFrames(1); // frame 2: the transition is taken
    EXPECT_TRUE(animator.getCurrentStateInfo(0).isName("shot"));
    EXPECT_FALSE(animator.getTrigger("shot")); // used up
    EXPECT_FLOAT_EQ(animator.getCurrentStateInfo(0).length, 0.5f);
    engine().runFrames(40);
    // 0.1 s into the clip is frame 2 + 6; the end (0.5 s) is frame 2 + 30.
    const std::vector<std::string> events = {"effectShotPlay@8", "shotEnd@32"};
    std::vector<std::string> seen;
    for (const std::string& line : hookLog()) {
        if (line.find('@') != std::string::npos) {
            seen.push_back(line);
        }
    }
    // The exit time of 1.0 falls at the same 0.5 s as shotEnd, so the event must not be lost when
    // the state returns to idle. One entry per event also shows that neither repeats.
    EXPECT_EQ(seen, events);
    EXPECT_TRUE(animator.getCurrentStateInfo(0).isName("idle"));
    EXPECT_EQ(count("enter idle"), 2);
    EXPECT_EQ(count("exit idle"), 1);
    EXPECT_EQ(count("enter shot"), 1);
    EXPECT_EQ(count("exit shot"), 1);
}

TEST_F(AnimatorTest, LoopingEventsFireOncePerLoopAndCrossFadesTakeTheirTime) {
    Animator& animator = makeAnimated();
    engine().runFrames(1);
    animator.setBool("run", true);
    engine().runFrames(1);
    // During a fade the current state is still the old one; the target is reported as next until
    // the 0.25 s, or 15 frames, have passed.
    EXPECT_TRUE(animator.isInTransition(0));
    EXPECT_TRUE(animator.getNextStateInfo(0).isName("run"));
    EXPECT_TRUE(animator.getCurrentStateInfo(0).isName("idle"));
    engine().runFrames(15); // the 0.25 s fade has run out
    EXPECT_FALSE(animator.isInTransition(0));
    EXPECT_TRUE(animator.getCurrentStateInfo(0).isName("run"));
    // Step events fired during the fade must not count, so the log is emptied first. One loop is
    // 24 frames, so the 72 frames below hold three loops at whatever point they start.
    hookLog().clear();
    engine().runFrames(72); // 1.2 s: three loops of 0.4 s
    EXPECT_EQ(count("Step 3"), 3);
    animator.setBool("run", false);
    engine().runFrames(1);
    EXPECT_TRUE(animator.getCurrentStateInfo(0).isName("idle"));
}

TEST_F(AnimatorTest, ExitTimeOnALoopComesRoundEachLoopAndWaitsForItsCondition) {
    Animator& animator = makeAnimated();
    animator.setBool("run", true);
    animator.setFloat("speedF", 2.0f);
    engine().runFrames(1);
    // "run" comes first in the list, so it wins; drop it and go from idle to walk by the float instead.
    animator.play("walk", 0, 0.0f);
    engine().runFrames(40); // past 0.5 of the loop, but "run" is still set
    EXPECT_TRUE(animator.getCurrentStateInfo(0).isName("walk"));
    animator.setBool("run", false);
    // With speedF still at 2, idle would go straight back to walk and the last check would fail.
    animator.setFloat("speedF", 0.0f);
    engine().runFrames(10); // 0.5 of the next loop is not reached yet (we are at about 0.83)
    EXPECT_TRUE(animator.getCurrentStateInfo(0).isName("walk"));
    // The clip stands at about 0.83, so 45 frames take it to about 1.58, past the 1.5 where the
    // exit time comes round again.
    engine().runFrames(45);
    EXPECT_TRUE(animator.getCurrentStateInfo(0).isName("idle"));
}

TEST_F(AnimatorTest, PlayJumpsAtTheNextEvaluationAndKeepsARunningState) {
    Animator& animator = makeAnimated();
    engine().runFrames(1);
    animator.play("aim", -1, 0.0f);
    EXPECT_TRUE(animator.getCurrentStateInfo(0).isName("idle"));
    engine().runFrames(60);
    EXPECT_TRUE(animator.getCurrentStateInfo(0).isName("aim"));
    const float before = animator.getCurrentStateInfo(0).normalizedTime;
    // 60 frames are 1 s of the 2 s clip. The tolerance of 0.001 is smaller than one frame's
    // 0.0083, so the frame of the jump has to advance the clip too.
    EXPECT_NEAR(before, 0.5f, 1e-3f);
    animator.play("aim"); // already playing: left alone
    engine().runFrames(1);
    EXPECT_GT(animator.getCurrentStateInfo(0).normalizedTime, before);
    animator.play("aim", 0, 0.0f); // an explicit time restarts it
    engine().runFrames(1);
    EXPECT_LT(animator.getCurrentStateInfo(0).normalizedTime, 0.05f);
}

TEST_F(AnimatorTest, StateHookMayPlayAnotherStateAndIntParametersDrive) {
    Animator& animator = makeAnimated();
    animator.setInteger("idleType", 2);
    // The first frame takes the transition and the second applies the play() request, so pose is
    // current for one evaluation.
    engine().runFrames(2);
    // idle -> pose (enter hook asks for "aim") -> aim on the next evaluation.
    EXPECT_TRUE(animator.getCurrentStateInfo(0).isName("aim"));
    EXPECT_EQ(animator.getInteger("idleType"), 2);
}

TEST_F(AnimatorTest, AnyStateTransitionAndSpeed) {
    Animator& animator = makeAnimated();
    animator.speed = 2.0f;
    engine().runFrames(30);
    // Double speed makes 30 frames count as 1 s, one full length of idle. One frame is worth 0.033
    // here, more than the tolerance, so the first frame has to count as well.
    EXPECT_NEAR(animator.getCurrentStateInfo(0).normalizedTime, 1.0f, 0.02f);
    animator.speed = 0.0f; // the pause the game applies
    const float frozen = animator.getCurrentStateInfo(0).normalizedTime;
    engine().runFrames(30);
    EXPECT_EQ(animator.getCurrentStateInfo(0).normalizedTime, frozen);
    animator.speed = 1.0f;
    // fallen is in the anyState list, so idle reaches it without a transition of its own. The
    // speed goes back to 1 first, because at 0 the clip would show no progress in the last check.
    animator.setTrigger("dead");
    engine().runFrames(1);
    EXPECT_TRUE(animator.getCurrentStateInfo(0).isName("fallen"));
    animator.setTrigger("dead");
    engine().runFrames(5);
    EXPECT_TRUE(animator.getCurrentStateInfo(0).isName("fallen"));
    EXPECT_GT(animator.getCurrentStateInfo(0).normalizedTime, 0.05f); // not restarted: no self transition
}

TEST_F(AnimatorTest, LayerWeightGatesEvents) {
    Animator& animator = makeAnimated();
    EXPECT_EQ(animator.layerCount(), 2);
    EXPECT_EQ(animator.getLayerIndex("Arms"), 1);
    engine().runFrames(60);
    EXPECT_EQ(count("effectShotPlay"), 0);
    // Weights are clamped to 1, so 3 reads back as 1.
    animator.setLayerWeight(1, 3.0f);
    EXPECT_EQ(animator.getLayerWeight(1), 1.0f);
    engine().runFrames(60); // two loops of the arms clip
    // Base stays in idle, which has no events, so both calls come from the Arms layer, one for
    // each 0.5 s loop.
    EXPECT_EQ(count("effectShotPlay"), 2);
}

TEST_F(AnimatorTest, AnEventThatDeactivatesTheObjectEndsThePass) {
    Animator& animator = makeAnimated();
    animator.gameObject().addComponent<Vanisher>();
    animator.play("vanishing");
    // Both events of vanishing sit at time 0, so they fall in one pass; vanish comes first and
    // turns the object off, which must keep shotEnd from firing.
    engine().runFrames(3);
    EXPECT_EQ(count("vanish"), 1);
    EXPECT_EQ(count("shotEnd"), 0);
    EXPECT_FALSE(animator.gameObject().activeSelf());
}

TEST_F(AnimatorTest, MistakesAreLoggedNotFatal) {
    engine::Log::Capture capture;
    Animator& animator = makeAnimated();
    animator.setTrigger("nope");
    animator.setBool("shot", true); // a trigger, not a bool
    animator.play("flying");
    EXPECT_FALSE(animator.getBool("missing"));
    engine().runFrames(2);
    EXPECT_TRUE(capture.contains(engine::LogLevel::Error, "no parameter \"nope\""));
    EXPECT_TRUE(capture.contains(engine::LogLevel::Error, "is a trigger, not a bool"));
    EXPECT_TRUE(capture.contains(engine::LogLevel::Error, "no state \"flying\""));
    // None of the mistakes moved the state. Setting shot as a bool did not fire the trigger, or
    // the state would be shot by now.
    EXPECT_TRUE(animator.getCurrentStateInfo(0).isName("idle"));

    GameObject& other = GameObject::create("lost");
    Animator& missing = other.addComponent<Animator>();
    missing.setController("Nowhere");
    missing.setTrigger("shot");
    // An animator whose controller could not be loaded still accepts calls and frames; it has no
    // layers.
    engine().runFrames(1);
    EXPECT_TRUE(capture.contains(engine::LogLevel::Error, "animators/Nowhere.json"));
    EXPECT_EQ(missing.layerCount(), 0);

    missing.setController("../secret");
    EXPECT_TRUE(capture.contains(engine::LogLevel::Error, "not a plain relative name"));

    GameObject& deaf = GameObject::create("deaf");
    Animator& noReceiver = deaf.addComponent<Animator>();
    noReceiver.setController("Bandit");
    noReceiver.play("shot");
    // No Shooter is on this object, so the event at 0.1 s finds no method to call, and 40 frames
    // run well past it.
    engine().runFrames(40);
    EXPECT_TRUE(capture.contains(engine::LogLevel::Error, "\"effectShotPlay\" has no receiver"));
}

TEST_F(AnimatorTest, BrokenControllersNameTheFileAndField) {
    // field is the name the error has to report. It is empty for the transition that has neither a
    // condition nor an exit time.
    struct Case {
        const char* json;
        const char* field;
    };
    const Case cases[] = {
        {R"({"layers": []})", "layers"},
        {R"({"parameters": [{"name": "a", "type": "colour"}], "layers": [{"states": [{"name": "s"}]}]})", "type"},
        {R"({"layers": [{"states": [{"name": "s", "transitions": [{"to": "t", "hasExitTime": true}]}]}]})", "to"},
        {R"({"layers": [{"states": [{"name": "s", "transitions": [{"to": "s"}]}]}]})", ""},
        {R"({"parameters": [{"name": "b", "type": "bool"}],
             "layers": [{"states": [{"name": "s", "transitions": [{"to": "s", "conditions": [{"param": "b", "mode": "Greater"}]}]}]}]})",
         "mode"},
        {R"({"layers": [{"states": [{"name": "s", "length": -1}]}]})", "length"},
        {R"({"layers": [{"entry": "x", "states": [{"name": "s"}]}]})", "entry"},
    };
    for (const Case& c : cases) {
        try {
            (void)engine::AnimatorController::parse(nlohmann::json::parse(c.json), "Broken", "animators/Broken.json");
            // Reached when parse() accepts a broken controller; without it such a case would pass
            // unnoticed.
            ADD_FAILURE() << c.json;
        } catch (const engine::ContentError& error) {
            EXPECT_EQ(error.file(), "animators/Broken.json");
            EXPECT_EQ(error.field(), c.field) << c.json << ": " << error.what();
        }
    }
}

} // namespace
} // namespace sagebrush::test
