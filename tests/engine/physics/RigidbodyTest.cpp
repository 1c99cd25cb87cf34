/*
 * Tests how rigid bodies move: gravity, landing and friction on the ground plane, forces,
 * explosions, drag, torque and parented bodies. Most tests create a body, give it a velocity or
 * force, advance a number of 0.02 s steps and compare the result with the value worked out by
 * hand. Bodies that need the ground get a unit box, while the others have no collider and no
 * gravity, so that one effect can be seen alone. Impulses and velocity changes show at once, but
 * forces and kinematic moves wait for the next step.
 */
#include "PhysicsTestScene.h"

#include "engine/Log.h"
#include "engine/physics/Physics.h"

#include <gtest/gtest.h>

namespace {

using engine::ForceMode;
using engine::Physics;
using engine::Rigidbody;
using sagebrush::test::PhysicsScene;

class Bodies : public PhysicsScene {
protected:
    // A body with a unit box, so on level ground it rests with its centre 0.5 above the plane.
    Rigidbody& crate(const std::string& name, const glm::vec3& position) {
        auto& collider = box(name, position, {1, 1, 1});
        return collider.gameObject().addComponent<Rigidbody>();
    }
    // Has neither collider nor gravity, so its velocity changes only through what the test
    // applies.
    Rigidbody& floating(const std::string& name, const glm::vec3& position) {
        auto& body = object(name, position).addComponent<Rigidbody>();
        body.setUseGravity(false);
        return body;
    }
};

TEST_F(Bodies, FallUnderGravityAndLandOnTheGround) {
    Rigidbody& body = crate("crate", {0, 10, 0});
    physicsSteps(50); // one second
    EXPECT_NEAR(-9.81f, body.velocity().y, 1e-3f);
    // The tolerance covers the stepping: summing 50 steps of 0.02 s ends about 0.1 away from the
    // exact curve.
    EXPECT_NEAR(10.0f - 0.5f * 9.81f, body.position().y, 0.15f);
    EXPECT_FALSE(body.isGrounded());

    physicsSteps(100);
    EXPECT_NEAR(0.5f, body.position().y, 1e-4f) << "the box rests with its bottom on y = 0";
    EXPECT_EQ(0.0f, body.velocity().y);
    EXPECT_TRUE(body.isGrounded());
    physicsSteps(10);
    EXPECT_NEAR(0.5f, body.position().y, 1e-4f) << "and stays there";
}

TEST_F(Bodies, GravityIsSettableAndTheGroundOptional) {
    EXPECT_EQ(glm::vec3(0, -9.81f, 0), Physics::gravity());
    Physics::setGravity({0, -9.8f, 0});
    Rigidbody& body = crate("crate", {0, 1, 0});
    // The plane has to be off before the first step, since from y = 1 the crate would land within
    // the second.
    Physics::setGroundPlane(false);
    physicsSteps(50);
    EXPECT_NEAR(-9.8f, body.velocity().y, 1e-3f);
    EXPECT_LT(body.position().y, -3.0f) << "no ground to stop it";

    // The body is near y = -4 by now and still falling, so the plane at -10 is below it and
    // catches it. The centre then rests at -10 + 0.5.
    Physics::setGroundPlane(true, -10.0f);
    physicsSteps(100);
    EXPECT_NEAR(-9.5f, body.position().y, 1e-4f);
}

TEST_F(Bodies, GroundFrictionStopsASlidingBody) {
    Rigidbody& body = crate("crate", {0, 0.5f, 0});
    body.setVelocity({3, 0, 0});
    physicsSteps(100);
    // Exactly zero, not merely small: friction must stop the body without pushing it backwards. At
    // 0.6 * 9.81 the speed of 3 is used up in about half a second of the two simulated.
    EXPECT_EQ(0.0f, body.velocity().x);
    // v^2 / (2 mu g) = 9 / (2 * 0.6 * 9.81): about 0.76 units of slide.
    EXPECT_NEAR(0.76f, body.position().x, 0.1f);
}

TEST_F(Bodies, ForceModes) {
    struct Case {
        ForceMode mode;
        float immediate; // speed right after the call
        float afterStep; // speed after one 0.02 s step
    };
    // With a push of 10 and a mass of 2, Force gives 10 / 2 * 0.02 = 0.1 and Impulse 10 / 2 = 5.
    // The other two modes leave the mass out and give 0.2 and 10.
    const Case cases[] = {
        {ForceMode::Force, 0.0f, 10.0f / 2.0f * 0.02f},
        {ForceMode::Acceleration, 0.0f, 10.0f * 0.02f},
        {ForceMode::Impulse, 5.0f, 5.0f},
        {ForceMode::VelocityChange, 10.0f, 10.0f},
    };
    for (const Case& c : cases) {
        Rigidbody& body = floating("body", {0, 5, 0});
        body.setMass(2.0f);
        body.addForce({10, 0, 0}, c.mode);
        EXPECT_FLOAT_EQ(c.immediate, body.velocity().x) << static_cast<int>(c.mode);
        physicsSteps(1);
        EXPECT_NEAR(c.afterStep, body.velocity().x, 1e-5f) << static_cast<int>(c.mode);
        physicsSteps(1);
        EXPECT_NEAR(c.afterStep, body.velocity().x, 1e-5f) << "a force acts for one step only";
        // The next case creates its body with the same name in the same place, so this one is
        // taken out of the simulation.
        body.gameObject().setActive(false);
    }
}

TEST_F(Bodies, KinematicBodiesIgnoreForcesAndGravity) {
    Rigidbody& body = crate("platform", {0, 5, 0});
    // Set while the body is still dynamic, so that there is motion for the switch to stop.
    body.setVelocity({1, 0, 0});
    body.setIsKinematic(true);
    EXPECT_EQ(glm::vec3(0), body.velocity()) << "turning kinematic stops the body";
    body.addForce({100, 0, 0});
    body.addForce({100, 0, 0}, ForceMode::Impulse);
    body.addExplosionForce(1000.0f, {0, 4, 0}, 10.0f, 0.0f, ForceMode::Impulse);
    body.addTorque({0, 10, 0}, ForceMode::VelocityChange);
    // A kinematic body also refuses a velocity set directly, not just forces.
    body.setVelocity({5, 5, 5});
    physicsSteps(20);
    // Compared exactly, because a kinematic body must not drift at all over the 20 steps.
    EXPECT_EQ(glm::vec3(0, 5, 0), body.position());
    EXPECT_EQ(glm::vec3(0), body.velocity());
    EXPECT_EQ(glm::vec3(0), body.angularVelocity());

    body.movePosition({3, 5, 0});
    EXPECT_EQ(glm::vec3(0, 5, 0), body.position()) << "moves at the next step";
    physicsSteps(1);
    EXPECT_EQ(glm::vec3(3, 5, 0), body.position());

    body.setIsKinematic(false);
    physicsSteps(1);
    EXPECT_LT(body.position().y, 5.0f) << "dynamic again, gravity takes it";
}

TEST_F(Bodies, ExplosionPushesAwayAndFallsOffWithDistance) {
    const glm::vec3 blast{0, 5, 0};
    Rigidbody& near = floating("near", {2, 5, 0});
    Rigidbody& far = floating("far", {-4, 5, 0});
    Rigidbody& outside = floating("outside", {0, 5, 6});
    Rigidbody& centre = floating("centre", blast);
    // These bodies have a mass of 1, so the impulse received can be read directly as speed.
    for (Rigidbody* body : {&near, &far, &outside, &centre})
        body->addExplosionForce(100.0f, blast, 5.0f, 0.0f, ForceMode::Impulse);

    // The falloff is linear: 100 * (1 - 2 / 5) = 60 here, and 100 * (1 - 4 / 5) = 20 for the far
    // body on the other side.
    EXPECT_NEAR(60.0f, near.velocity().x, 1e-3f) << "full at the centre, none at the radius";
    EXPECT_NEAR(0.0f, near.velocity().y, 1e-5f);
    EXPECT_NEAR(-20.0f, far.velocity().x, 1e-3f);
    EXPECT_EQ(glm::vec3(0), outside.velocity()) << "beyond the radius";
    EXPECT_NEAR(100.0f, centre.velocity().y, 1e-3f) << "a body at the centre goes straight up";

    // The upward modifier lowers the apparent centre, so a level body is lifted too.
    Rigidbody& lifted = floating("lifted", {3, 5, 0});
    // The modifier of 3 puts the apparent centre at y = 2, so the push goes from (0, 2, 0) towards
    // (3, 5, 0). Its strength comes from the real distance of 3: 100 * (1 - 3 / 5) = 40.
    lifted.addExplosionForce(100.0f, blast, 5.0f, 3.0f, ForceMode::Impulse);
    const glm::vec3 v = lifted.velocity();
    EXPECT_NEAR(v.x, v.y, 1e-3f) << "45 degrees up from 3 units below and 3 aside";
    EXPECT_NEAR(40.0f, glm::length(v), 1e-3f) << "the falloff still uses the true distance";

    Rigidbody& distant = floating("distant", {100, 5, 0});
    distant.addExplosionForce(10.0f, blast, 0.0f, 0.0f, ForceMode::VelocityChange);
    EXPECT_NEAR(10.0f, distant.velocity().x, 1e-4f) << "radius 0: full force at any distance";

    Rigidbody& heavy = floating("heavy", {2, 5, 0});
    heavy.setMass(4.0f);
    heavy.addExplosionForce(100.0f, blast, 5.0f, 0.0f, ForceMode::Impulse);
    // Same place as the near body, so the same impulse of 60, divided by 4.
    EXPECT_NEAR(15.0f, heavy.velocity().x, 1e-3f) << "an impulse divides by the mass";
}

TEST_F(Bodies, DragSlowsAndTorqueTurns) {
    Rigidbody& body = floating("spinner", {0, 5, 0});
    body.setDrag(1.0f);
    // With angular drag the turn would fall short of the full 90 degrees.
    body.setAngularDrag(0.0f);
    body.setVelocity({10, 0, 0});
    // As a velocity change this is the angular speed itself, in radians per second, with no mass
    // or inertia involved.
    body.addTorque({0, glm::radians(90.0f), 0}, ForceMode::VelocityChange);
    physicsSteps(50);
    // A drag of 1 over one second leaves about 10 / e, or 3.7. The wide limits allow for the way a
    // step applies it.
    EXPECT_LT(body.velocity().x, 4.0f);
    EXPECT_GT(body.velocity().x, 3.0f);
    // A quarter turn about y in one second: forward now points along +x.
    EXPECT_NEAR(1.0f, body.transform().forward().x, 1e-3f);
}

TEST_F(Bodies, ParentAndChildBodiesMoveOnlyByTheirOwnVelocity) {
    Rigidbody& parent = floating("parent", {0, 10, 0});
    // The child's position is in world space, two units above the parent.
    auto& childObject = object("child", {0, 12, 0}, &parent.transform());
    Rigidbody& child = childObject.addComponent<Rigidbody>();
    child.setUseGravity(false);
    parent.setVelocity({0, -1, 0});
    child.setVelocity({0, -1, 0});
    physicsSteps(50);
    EXPECT_NEAR(9.0f, parent.position().y, 1e-4f);
    // If the parent's fall were passed on through the hierarchy as well, the child would drop
    // twice and end at 10.
    EXPECT_NEAR(11.0f, child.position().y, 1e-4f) << "the parent's move must not be added to the child's";

    child.setVelocity({0, 0, 0});
    physicsSteps(50);
    EXPECT_NEAR(8.0f, parent.position().y, 1e-4f);
    // The world position holds while the parent sinks, so the offset between the two grows from 2
    // to 3.
    EXPECT_NEAR(11.0f, child.position().y, 1e-4f) << "a resting dynamic child is not dragged along";
}

TEST_F(Bodies, BadMassIsRefused) {
    Rigidbody& body = floating("body", {0, 5, 0});
    engine::Log::Capture log;
    body.setMass(0.0f);
    body.setMass(-3.0f);
    // NaN needs its own attention: comparisons with it are false, so a plain test for mass <= 0
    // would let it through.
    body.setMass(std::numeric_limits<float>::quiet_NaN());
    // Still the mass the body was created with, so a refused value leaves the old one in place,
    // with one warning per call.
    EXPECT_EQ(1.0f, body.mass());
    EXPECT_EQ(3u, log.count(engine::LogLevel::Warning));
}

} // namespace
