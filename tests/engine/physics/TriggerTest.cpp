/*
 * Checks when trigger callbacks fire, in what order, and which objects hear them. Most tests use a
 * fixture with one box trigger at the origin and kinematic balls, each carrying a component that
 * writes its callbacks into a list of strings. A test places or moves a ball, runs a number of
 * physics steps, and compares the lists. Contacts are updated in physics steps, so a moved object
 * causes no event until the next step. The last tests start without that box and create physics
 * from within a frame.
 */
#include "PhysicsTestScene.h"

#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

using engine::Collider;
using engine::Rigidbody;
using sagebrush::test::PhysicsScene;

// Records every trigger callback its object hears, as "enter other" / "stay other" / "exit other".
class TriggerLog final : public engine::Component {
public:
    std::vector<std::string> events;
    // Runs after the event has been recorded, so the enter stays in the list even when the
    // callback deactivates the visitor.
    std::function<void(Collider&)> onEnter;

    void OnTriggerEnter(Collider& other) override {
        events.push_back("enter " + other.gameObject().name());
        if (onEnter)
            onEnter(other);
    }
    void OnTriggerStay(Collider& other) override { events.push_back("stay " + other.gameObject().name()); }
    void OnTriggerExit(Collider& other) override { events.push_back("exit " + other.gameObject().name()); }

    [[nodiscard]] long count(const std::string& event) const { return std::count(events.begin(), events.end(), event); }
};

// Moves its object by a fixed offset in every FixedUpdate.
class Mover final : public engine::Component {
public:
    glm::vec3 step{0.0f};
    void FixedUpdate() override { transform().setPosition(transform().position() + step); }
};

class Triggers : public PhysicsScene {
protected:
    // The base fixture has to be set up before objects can be added. The zone's size of 2 puts its
    // faces at -1 and 1 on each axis, which the distances in the tests below rely on.
    void SetUp() override {
        PhysicsScene::SetUp();
        zone_ = &box("zone", {0, 0, 0}, {2, 2, 2}, true);
        zoneLog_ = &zone_->gameObject().addComponent<TriggerLog>();
    }
    // A kinematic ball the test moves by hand.
    TriggerLog& ball(const std::string& name, const glm::vec3& position) {
        auto& collider = sphere(name, position, 0.5f);
        collider.gameObject().addComponent<Rigidbody>().setIsKinematic(true);
        return collider.gameObject().addComponent<TriggerLog>();
    }

    engine::BoxCollider* zone_ = nullptr;
    TriggerLog* zoneLog_ = nullptr;
};

// Five steps inside give one enter and four stays, since the step that reports the enter adds no
// stay. Of the three steps after leaving, just the first reports an exit.
TEST_F(Triggers, EnterOnceStayEveryStepExitOnce) {
    TriggerLog& visitor = ball("ball", {0, 0, -5});
    physicsSteps(3);
    EXPECT_TRUE(zoneLog_->events.empty());

    visitor.transform().setPosition({0, 0, 0});
    physicsSteps(5);
    visitor.transform().setPosition({0, 0, 5});
    physicsSteps(3);

    const std::vector<std::string> expected = {"enter ball", "stay ball", "stay ball",
                                               "stay ball",  "stay ball", "exit ball"};
    EXPECT_EQ(expected, zoneLog_->events);
    const std::vector<std::string> mirrored = {"enter zone", "stay zone", "stay zone",
                                               "stay zone",  "stay zone", "exit zone"};
    EXPECT_EQ(mirrored, visitor.events) << "the other side hears the trigger";
}

// The fixed step is 0.02 seconds, so a frame of 0.1 holds five: one enter and four stays. The
// following frame of 0.01 is too short for another step and adds nothing.
TEST_F(Triggers, StayIsPerPhysicsStepNotPerFrame) {
    ball("ball", {0, 0, 0});
    engine_->step(0.1f); // five physics steps in one frame
    EXPECT_EQ(1, zoneLog_->count("enter ball"));
    EXPECT_EQ(4, zoneLog_->count("stay ball"));
    engine_->step(0.01f); // no physics step is due
    EXPECT_EQ(4, zoneLog_->count("stay ball"));
}

TEST_F(Triggers, NeedABodyOnOneSide) {
    auto& still = sphere("still", {0, 0, 0}, 0.5f);
    auto& log = still.gameObject().addComponent<TriggerLog>();
    physicsSteps(3);
    EXPECT_TRUE(zoneLog_->events.empty()) << "two static colliders never meet";
    EXPECT_TRUE(log.events.empty());

    // A body on the trigger's side is enough, and its parent object hears it as well.
    auto& holder = object("holder", {10, 0, 0});
    holder.addComponent<Rigidbody>().setIsKinematic(true);
    auto& holderLog = holder.addComponent<TriggerLog>();
    // The sensor has no body of its own and relies on its parent's. It still meets the zone at the
    // origin although the parent stands at x = 10. Both the parent and the other side hear the
    // contact, and the other side is told the sensor's name, not the parent's.
    auto& sensor = object("sensor", {0, 0, 0}, &holder.transform()).addComponent<engine::SphereCollider>();
    sensor.setIsTrigger(true);
    physicsSteps(1);
    EXPECT_EQ(1, holderLog.count("enter still"));
    EXPECT_EQ(1, holderLog.count("enter zone")) << "two triggers meet when one has a body";
    EXPECT_EQ(1, log.count("enter sensor"));
    EXPECT_EQ(1, zoneLog_->count("enter sensor")) << "one pair, heard once by each side";
}

// Deactivating a visitor drops its pair without an exit, so code that counts visitors by enter and
// exit has to handle this case itself. Once active again, it starts over with an enter.
TEST_F(Triggers, DeactivatedInsideLeavesSilentlyAndComesBackWithAFreshEnter) {
    TriggerLog& visitor = ball("ball", {0, 0, 0});
    physicsSteps(2);
    visitor.gameObject().setActive(false);
    physicsSteps(3);
    EXPECT_EQ((std::vector<std::string>{"enter ball", "stay ball"}), zoneLog_->events) << "no exit";

    visitor.gameObject().setActive(true);
    physicsSteps(2);
    EXPECT_EQ((std::vector<std::string>{"enter ball", "stay ball", "enter ball", "stay ball"}), zoneLog_->events);

    // Re-enabled before any step has run: still a fresh enter, not a stay.
    auto& collider = *visitor.gameObject().getComponent<engine::SphereCollider>();
    // No step runs between these two calls, so the contact looks unbroken from one step to the
    // next. Disabling still has to forget the pair at once, or the last event would be a stay.
    collider.setEnabled(false);
    collider.setEnabled(true);
    physicsSteps(1);
    EXPECT_EQ("enter ball", zoneLog_->events.back());
}

TEST_F(Triggers, DisabledTriggerAndDestroyedVisitorRaiseNoExit) {
    ball("first", {0, 0, 0});
    physicsSteps(1);
    zone_->setEnabled(false);
    physicsSteps(2);
    EXPECT_EQ((std::vector<std::string>{"enter first"}), zoneLog_->events);
    // Switching the trigger itself off and on forgets its pairs as well, so the ball that stayed
    // in place enters again.
    zone_->setEnabled(true);
    physicsSteps(1);
    EXPECT_EQ("enter first", zoneLog_->events.back());

    TriggerLog& second = ball("second", {0.5f, 0, 0});
    physicsSteps(1);
    engine::destroy(second.gameObject());
    physicsSteps(3);
    EXPECT_EQ(0, zoneLog_->count("exit second"));
    EXPECT_EQ(1, zoneLog_->count("enter second"));
    EXPECT_EQ(0, zoneLog_->count("exit first"));
}

// The second zone spans x from 2 to 4 and the first ends at 1, so the ball jumps from one to the
// other within a single step. Its own log then shows the exit before the new enter.
TEST_F(Triggers, ExitsComeBeforeEntersInAStep) {
    auto& next = box("next", {3, 0, 0}, {2, 2, 2}, true);
    auto& nextLog = next.gameObject().addComponent<TriggerLog>();
    TriggerLog& visitor = ball("ball", {0, 0, 0});
    physicsSteps(1);
    visitor.transform().setPosition({3, 0, 0});
    physicsSteps(1);
    EXPECT_EQ((std::vector<std::string>{"enter zone", "exit zone", "enter next"}), visitor.events);
    EXPECT_EQ((std::vector<std::string>{"enter ball"}), nextLog.events);
}

TEST_F(Triggers, RunAfterTheStepsFixedUpdatesAndIntegration) {
    // Moved into the zone by its own FixedUpdate: the same step sees the contact.
    TriggerLog& walker = ball("walker", {0, 0, -2});
    // One step carries the ball from z = -2, where its front at -1.5 is clear of the zone, to z =
    // -1. If contacts were checked before FixedUpdate, the enter would come a step late.
    walker.gameObject().addComponent<Mover>().step = {0, 0, 1};
    engine_->step(0.0f); // Start runs before the first FixedUpdate
    physicsSteps(1);
    EXPECT_EQ(1, zoneLog_->count("enter walker")) << "moved to z = -1 and touching";

    // A falling body reaches the zone through integration and is seen in that same step.
    auto& drop = sphere("drop", {0, 1.6f, 0}, 0.5f);
    Rigidbody& body = drop.gameObject().addComponent<Rigidbody>();
    // Gravity would add to the speed; without it the fall is exactly 10 * 0.02 = 0.2.
    body.setUseGravity(false);
    body.setVelocity({0, -10, 0}); // 0.2 down in one step: from 0.1 above the zone to 0.1 inside
    physicsSteps(1);
    EXPECT_EQ(1, zoneLog_->count("enter drop"));
}

// The zone's side hears the enter first. Its callback deactivates the ball, so the ball's own side
// is skipped and the second step adds no stay.
TEST_F(Triggers, ACallbackThatDeactivatesTheVisitorEndsItsEvents) {
    TriggerLog& visitor = ball("ball", {0, 0, 0});
    zoneLog_->onEnter = [](Collider& other) { other.gameObject().setActive(false); };
    physicsSteps(2);
    EXPECT_EQ((std::vector<std::string>{"enter ball"}), zoneLog_->events);
    EXPECT_TRUE(visitor.events.empty()) << "inactive by the time its side would hear it";
}

TEST_F(Triggers, IgnoredLayerPairsDoNotMeet) {
    TriggerLog& visitor = ball("ball", {0, 0, 0});
    visitor.gameObject().setLayer(9);
    engine::Physics::ignoreLayerCollision(0, 9);
    physicsSteps(2);
    EXPECT_TRUE(zoneLog_->events.empty());
    // The layers are given in the opposite order from the call above, which shows that the setting
    // belongs to the pair and not to a direction.
    engine::Physics::ignoreLayerCollision(9, 0, false);
    physicsSteps(1);
    EXPECT_EQ(1, zoneLog_->count("enter ball"));
}

// Builds a trigger and a visitor from inside its first Update, in an engine that had no physics yet.
class SpawnsPhysics final : public engine::Component {
public:
    TriggerLog* log = nullptr;
    bool hitDuringUpdate = false;
    void Update() override {
        // The log pointer doubles as the marker that everything has been built, so later frames
        // create nothing more.
        if (log != nullptr)
            return;
        auto& zone = engine::GameObject::create("late zone").addComponent<engine::BoxCollider>();
        zone.setIsTrigger(true);
        log = &zone.gameObject().addComponent<TriggerLog>();
        auto& visitor = engine::GameObject::create("late ball").addComponent<engine::SphereCollider>();
        visitor.gameObject().addComponent<Rigidbody>().setIsKinematic(true);
        // Casts in the same Update that created the colliders, before any physics step has seen
        // them.
        hitDuringUpdate = engine::Physics::raycast({0, 0, -5}, {0, 0, 1}).has_value();
    }
};

// Derives from the plain scene fixture, not from Triggers, so no zone is created before the
// spawner runs.
class LateWorld : public PhysicsScene {};

TEST_F(LateWorld, PhysicsFirstUsedInsideAFrameWorksFromThenOn) {
    auto& spawner = object("spawner").addComponent<SpawnsPhysics>();
    physicsSteps(1);
    ASSERT_NE(nullptr, spawner.log);
    EXPECT_TRUE(spawner.hitDuringUpdate) << "queries work at once";
    // The frame that created the world runs no contact step for it, so these three steps give one
    // enter and two stays.
    physicsSteps(3);
    EXPECT_EQ((std::vector<std::string>{"enter late ball", "stay late ball", "stay late ball"}), spawner.log->events)
        << "and the world joins the frame loop from the next frame";
}

// One frame is enough to create the world but not for it to join the frame loop. Ending the engine
// at that point must still remove it, or find would return a world left over from a finished
// engine.
TEST_F(LateWorld, AnEngineEndingBeforeTheWorldJoinsTakesItAlong) {
    object("spawner").addComponent<SpawnsPhysics>();
    physicsSteps(1);
    ASSERT_NE(nullptr, engine::PhysicsWorld::find());
    engine_.reset();
    EXPECT_EQ(nullptr, engine::PhysicsWorld::find());
}

} // namespace
