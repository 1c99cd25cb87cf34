/*
 * Pins down deferred destruction: engine::destroy() marks an object or component as pending, and
 * removal, with OnDisable and OnDestroy, comes at the end of the frame or after a delay. Tests
 * request a destroy, step the engine and then look at Refs, at GameObject::find() and at the hook
 * lines that Probe records. Refs are the means of noticing a removal, since a plain reference to a
 * destroyed object dangles after the step.
 */
#include "EngineFixture.h"

#include "engine/Time.h"

namespace sagebrush::test {
namespace {

using engine::GameObject;
using engine::Ref;
using Strings = std::vector<std::string>;

// Destroys its target during Update and checks what is still reachable in the same frame.
class Killer : public engine::Component {
public:
    Ref<GameObject> target;
    bool seenAfterDestroy = false;
    void Update() override {
        if (target) {
            engine::destroy(*target);
            // Has to be read before the reset below, which empties the Ref whatever state the
            // object is in.
            seenAfterDestroy = static_cast<bool>(target) && target->isDestroyPending();
            target.reset();
        }
    }
};

// Destroys another object from its own OnDestroy.
class Chain : public Probe {
public:
    Ref<GameObject> next;
    void OnDestroy() override {
        // Logs its own line before requesting the next destroy, so the log shows the order in
        // which the two objects went.
        Probe::OnDestroy();
        if (next) {
            engine::destroy(*next);
        }
    }
};

using Destroy = EngineTest;

TEST_F(Destroy, AppliesAtTheEndOfTheFrameAndRefsGoEmpty) {
    GameObject& victim = GameObject::create("victim");
    victim.addComponent<Probe>();
    Ref<GameObject> ref(victim);
    Ref<Probe> probeRef(victim.getComponent<Probe>());
    // Killer derives from Component and not from Probe, so it writes nothing and the log holds the
    // victim's lines alone.
    Killer& killer = GameObject::create("killer").addComponent<Killer>();
    killer.target = ref;
    engine().step();

    EXPECT_TRUE(killer.seenAfterDestroy) << "still there (pending) for the rest of the frame";
    EXPECT_FALSE(ref);
    EXPECT_FALSE(probeRef);
    EXPECT_EQ(ref.get(), nullptr);
    EXPECT_EQ(GameObject::find("victim"), nullptr);
    // The victim still got its Update and LateUpdate that frame, then OnDisable and OnDestroy.
    EXPECT_EQ(hookLog(), (Strings{"victim:Awake", "victim:OnEnable", "victim:Start", "victim:Update",
                                  "victim:LateUpdate", "victim:OnDisable", "victim:OnDestroy"}));
}

TEST_F(Destroy, TakesTheWholeSubtreeAndLeavesTheParent) {
    GameObject& parent = GameObject::create("parent");
    GameObject& child = GameObject::create("child", &parent.transform());
    GameObject& grandchild = GameObject::create("grandchild", &child.transform());
    grandchild.addComponent<Probe>();
    Ref<GameObject> grandRef(grandchild);
    engine::destroy(child);
    // The child still counts as attached after the request; detaching it belongs to the removal at
    // the end of the step.
    EXPECT_EQ(parent.transform().childCount(), 1) << "nothing changes before the frame ends";
    engine().step();
    EXPECT_EQ(parent.transform().childCount(), 0);
    EXPECT_FALSE(grandRef);
    EXPECT_EQ(hooksNamed("OnDestroy"), (Strings{"grandchild:OnDestroy"}));
}

TEST_F(Destroy, DelayedDestroyWaitsGameTime) {
    GameObject& object = GameObject::create("a");
    Ref<GameObject> ref(object);
    engine::destroy(object, 0.5f);
    // Slowing time after the request shows that the delay follows game time as it passes and is
    // not turned into real time when destroy() is called. Frames last 1/60 s, so 59 of them at
    // half speed give 59/120 = 0.492 s, and two more give 61/120 = 0.508 s. The check steps over
    // frame 60, which lands right on 0.5 s, where rounding could decide.
    engine::Time::setTimeScale(0.5f);
    engine().runFrames(59); // 0.49 s of game time
    EXPECT_TRUE(ref);
    engine().runFrames(2);
    EXPECT_FALSE(ref);
}

TEST_F(Destroy, ComponentAloneLeavesItsObject) {
    GameObject& object = GameObject::create("a");
    Probe& probe = object.addComponent<Probe>();
    Ref<Probe> ref(probe);
    engine::destroy(probe);
    engine().step();
    EXPECT_FALSE(ref);
    EXPECT_EQ(object.getComponent<Probe>(), nullptr);
    EXPECT_EQ(object.components().size(), 1u) << "only the Transform is left";
    EXPECT_EQ(hooksNamed("OnDestroy"), (Strings{"a:OnDestroy"}));
}

TEST_F(Destroy, TransformCannotBeDestroyedAlone) {
    GameObject& object = GameObject::create("a");
    engine::Log::Capture log;
    engine::destroy(object.transform());
    // The request is refused with a logged error, and the step proves that nothing was queued: the
    // object is still found afterwards.
    engine().step();
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "Transform"));
    EXPECT_EQ(GameObject::find("a"), &object);
}

TEST_F(Destroy, DestroyRequestedFromOnDestroyIsAppliedInTheSamePass) {
    GameObject& first = GameObject::create("first");
    GameObject& second = GameObject::create("second");
    second.addComponent<Probe>();
    first.addComponent<Chain>().next = second;
    Ref<GameObject> secondRef(second);
    engine::destroy(first);
    // One step must be enough for both. The second request arrives while the first object is being
    // removed, so the pass has to pick up work added while it runs.
    engine().step();
    EXPECT_FALSE(secondRef);
    EXPECT_EQ(hooksNamed("OnDestroy"), (Strings{"first:OnDestroy", "second:OnDestroy"}));
}

TEST_F(Destroy, RefSurvivesSlotReuse) {
    GameObject& object = GameObject::create("old");
    Ref<GameObject> old(object);
    engine::destroy(object);
    engine().step();
    // New objects may take the freed slot; the old ref must not see them.
    for (int i = 0; i < 8; ++i) {
        GameObject::create("new");
    }
    EXPECT_FALSE(old);
    // Comparing refs must tell the two objects apart even when the new one sits in the same slot.
    EXPECT_NE(old, Ref<GameObject>(GameObject::find("new")));
}

TEST_F(Destroy, RefConvertsAndCasts) {
    GameObject& object = GameObject::create("a");
    Probe& probe = object.addComponent<Probe>();
    Ref<Probe> typed(probe);
    // Going to a base type is implicit, while going back down needs as<>(), which gives an empty
    // Ref when the object is not of that type, as with Transform below.
    Ref<engine::Component> base = typed;
    EXPECT_EQ(base.get(), &probe);
    EXPECT_EQ(base.as<Probe>().get(), &probe);
    EXPECT_FALSE(base.as<engine::Transform>());
    EXPECT_EQ(base, typed);
    // Refs of different static types compare equal when they name the same object, so their hashes
    // must agree too, or lookups in a hashed container would miss.
    EXPECT_EQ(std::hash<Ref<engine::Component>>{}(base), std::hash<Ref<Probe>>{}(typed));
    EXPECT_FALSE(Ref<Probe>());
}

} // namespace
} // namespace sagebrush::test
