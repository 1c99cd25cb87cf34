/*
 * Tests the ray, sphere cast and overlap queries of the physics world, and the layer names that
 * their masks are built from. A test places a few named colliders, mostly along the z axis, and
 * compares the names, distances or bodies that the queries return. Colliders can be queried right
 * after they are created, without a step. Enabling and disabling also show at once, but a moved
 * transform needs a sync or a new frame. The layer name test runs without an engine, on static
 * state that it resets at its start and end.
 */
#include "PhysicsTestScene.h"

#include "engine/Log.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::LayerMask;
using engine::Physics;
using engine::QueryTriggers;
using sagebrush::test::PhysicsScene;

const glm::vec3 kForward{0, 0, 1};

// Reduces hits to names in query order so that a whole result fits one comparison. A hit whose
// object no longer exists gives a placeholder rather than a null access.
std::vector<std::string> names(const std::vector<engine::RaycastHit>& hits) {
    std::vector<std::string> out;
    for (const auto& hit : hits)
        out.push_back(hit.gameObject ? hit.gameObject->name() : "<gone>");
    return out;
}

class PhysicsQueries : public PhysicsScene {};

TEST_F(PhysicsQueries, RaycastFindsTheNearestAndAllSortedByDistance) {
    // Enabled far to near, so registration order is the reverse of distance.
    box("far", {0, 0, 30}, {2, 2, 2});
    sphere("middle", {0, 0, 20}, 1.0f);
    box("near", {0, 0, 10}, {2, 2, 2});
    // Five units off the axis with a radius of 1, so it has to be missing from the results below.
    sphere("aside", {5, 0, 15}, 1.0f);

    const auto hit = Physics::raycast({0, 0, 0}, kForward);
    ASSERT_TRUE(hit);
    EXPECT_EQ("near", hit->gameObject->name());
    EXPECT_FLOAT_EQ(9.0f, hit->distance);
    EXPECT_EQ(glm::vec3(0, 0, -1), hit->normal);
    EXPECT_EQ(hit->collider->gameObject().name(), "near");
    EXPECT_EQ(hit->transform(), &hit->gameObject->transform());
    EXPECT_FALSE(hit->rigidbody) << "a static collider has no body";

    EXPECT_EQ((std::vector<std::string>{"near", "middle", "far"}), names(Physics::raycastAll({0, 0, 0}, kForward)));
    // The front faces are at 9, 19 and 29, so a reach of 19.5 takes in the middle one and cuts off
    // the far one.
    EXPECT_EQ((std::vector<std::string>{"near", "middle"}), names(Physics::raycastAll({0, 0, 0}, kForward, 19.5f)));
    EXPECT_FALSE(Physics::raycast({0, 0, 0}, kForward, 8.9f)) << "out of reach";
    EXPECT_FALSE(Physics::raycast({0, 0, 0}, glm::vec3{0})) << "a zero direction finds nothing";
    EXPECT_TRUE(Physics::raycast({0, 0, 0}, kForward * 5.0f)) << "directions need not be unit length";
}

TEST_F(PhysicsQueries, LayerMasksSelectWhatIsHit) {
    box("default", {0, 0, 10}, {2, 2, 2});
    // Layer and distance orders differ on purpose: layer8 is met at 2, ignored at 4 and default at
    // 9, so a missing name can only come from the mask.
    box("ignored", {0, 0, 5}, {2, 2, 2}).gameObject().setLayer(LayerMask::nameToLayer("Ignore Raycast"));
    box("layer8", {0, 0, 3}, {2, 2, 2}).gameObject().setLayer(8);

    EXPECT_EQ((std::vector<std::string>{"layer8", "default"}), names(Physics::raycastAll({0, 0, 0}, kForward)))
        << "the default mask leaves out Ignore Raycast";
    // -257 is ~(1 << 8). It also contains the Ignore Raycast bit, so naming a mask explicitly
    // brings that layer back.
    EXPECT_EQ((std::vector<std::string>{"ignored", "default"}),
              names(Physics::raycastAll({0, 0, 0}, kForward, Physics::Infinity, -257)))
        << "every layer but 8";
    EXPECT_EQ((std::vector<std::string>{"layer8", "ignored", "default"}),
              names(Physics::raycastAll({0, 0, 0}, kForward, Physics::Infinity, Physics::AllLayers)));
    EXPECT_EQ("layer8", Physics::raycast({0, 0, 0}, kForward, 100.0f, LayerMask::of(8))->gameObject->name());
    EXPECT_FALSE(Physics::raycast({0, 0, 0}, kForward, 100.0f, 0)) << "an empty mask sees nothing";
}

TEST_F(PhysicsQueries, TriggersAreHitUnlessLeftOut) {
    box("wall", {0, 0, 10}, {2, 2, 2});
    // The trigger stands in front of the wall, so the nearest hit tells whether triggers were
    // counted.
    box("zone", {0, 0, 5}, {2, 2, 2}, true);

    EXPECT_EQ("zone", Physics::raycast({0, 0, 0}, kForward)->gameObject->name()) << "triggers count by default";
    EXPECT_EQ("wall",
              Physics::raycast({0, 0, 0}, kForward, 100.0f, Physics::DefaultRaycastLayers, QueryTriggers::Ignore)
                  ->gameObject->name());
    // This changes the outcome for calls that do not say how to treat triggers. An explicit Ignore
    // or Collide, as in the calls around it, has priority over it.
    Physics::setQueriesHitTriggers(false);
    EXPECT_EQ("wall", Physics::raycast({0, 0, 0}, kForward)->gameObject->name());
    EXPECT_EQ("zone",
              Physics::raycast({0, 0, 0}, kForward, 100.0f, Physics::DefaultRaycastLayers, QueryTriggers::Collide)
                  ->gameObject->name());
    // The small sphere sits in the middle of the zone and far from the wall, so the zone is the
    // one thing it could have found.
    EXPECT_TRUE(Physics::overlapSphere({0, 0, 5}, 0.1f).empty()) << "overlap follows the same rule";
}

TEST_F(PhysicsQueries, DisabledCollidersAndInactiveObjectsAreInvisible) {
    auto& near = box("near", {0, 0, 5}, {2, 2, 2});
    auto& middle = box("middle", {0, 0, 10}, {2, 2, 2});
    box("far", {0, 0, 15}, {2, 2, 2});

    // Two ways to vanish are tried together: one collider is disabled as a component, the other
    // through its object.
    near.setEnabled(false);
    middle.gameObject().setActive(false);
    EXPECT_EQ((std::vector<std::string>{"far"}), names(Physics::raycastAll({0, 0, 0}, kForward)));
    EXPECT_TRUE(Physics::overlapSphere({0, 0, 5}, 1.0f).empty());

    near.setEnabled(true);
    middle.gameObject().setActive(true);
    // No step lies between the switch and this query, so enabling takes effect at once, unlike a
    // move.
    EXPECT_EQ((std::vector<std::string>{"near", "middle", "far"}), names(Physics::raycastAll({0, 0, 0}, kForward)));

    // A collider under an inactive parent is just as gone.
    auto& parent = object("parent");
    // The child stands in front of near's face at z = 4, so it is the first hit for as long as it
    // is active.
    auto& child = object("child", {0, 0, 2}, &parent.transform()).addComponent<engine::SphereCollider>();
    ASSERT_EQ("child", Physics::raycast({0, 0, 0}, kForward)->gameObject->name());
    parent.setActive(false);
    EXPECT_EQ("near", Physics::raycast({0, 0, 0}, kForward)->gameObject->name());
    (void)child;
}

TEST_F(PhysicsQueries, WorldScaleAppliesToColliderSizes) {
    auto& parent = object("scaled");
    // The three factors differ so that each collider shows which axes it uses for its size.
    parent.transform().setLocalScale({2, 3, 4});
    const auto child = [&parent](const std::string& name, const glm::vec3& local) -> engine::GameObject& {
        auto& go = object(name, {}, &parent.transform());
        // The object helper sets a world position, so the local one has to be set afterwards for
        // the parent's scale to act on it.
        go.transform().setLocalPosition(local);
        return go;
    };
    auto& ball = child("ball", {0, 0, 10}).addComponent<engine::SphereCollider>();
    ball.setRadius(1.0f);
    auto& crate = child("crate", {0, 0, 30}).addComponent<engine::BoxCollider>();
    crate.setSize({1, 1, 1});
    auto& pill = child("pill", {20, 0, 0}).addComponent<engine::CapsuleCollider>();
    pill.setRadius(0.5f);
    pill.setHeight(2.0f);
    pill.setDirection(2);

    // Child positions are scaled too: the ball sits at z = 40 with radius 4 (largest axis).
    EXPECT_FLOAT_EQ(36.0f, Physics::raycast({0, 0, 0}, kForward)->distance);
    // The crate at z = 120 is 4 deep, 2 wide: a ray at x = 0.9 still hits it, one at x = 1.1 does not.
    EXPECT_FLOAT_EQ(68.0f, Physics::raycast({0.9f, 0, 50}, kForward)->distance);
    EXPECT_FALSE(Physics::raycast({1.1f, 0, 50}, kForward));
    // The capsule at x = 40 runs along z: height 2 * 4 = 8, radius 0.5 * max(2, 3) = 1.5.
    const auto down = Physics::raycast({40, 10, 3.9f}, {0, -1, 0});
    ASSERT_TRUE(down);
    EXPECT_EQ("pill", down->gameObject->name());
    EXPECT_FALSE(Physics::raycast({40, 10, 4.1f}, {0, -1, 0}));
    // Bounds are in world units, so across the capsule they show the scaled radius.
    EXPECT_NEAR(1.5f, pill.bounds().extents.x, 1e-5f);
}

TEST_F(PhysicsQueries, RayStartingInsideDoesNotHitThatCollider) {
    box("room", {0, 0, 0}, {10, 10, 10});
    sphere("target", {0, 0, 20}, 1.0f);
    // The room reaches z = 5 around the start, yet its far wall is not reported on the way out;
    // the ray goes on to the target.
    EXPECT_EQ("target", Physics::raycast({0, 0, 0}, kForward)->gameObject->name());
}

TEST_F(PhysicsQueries, SphereCastAllReportsStartOverlapsAtZero) {
    // Its front face is at z = 0, half a unit from the start centre, which is less than the cast
    // radius of 0.75. The cast therefore begins in contact.
    auto& touching = box("touching", {0, 0, 1}, {2, 2, 2});
    sphere("ahead", {0, 0, 10}, 1.0f);
    // The centre is 1.6 off the path, within the summed radii of 1 + 0.75 = 1.75, so the swept
    // sphere grazes it where a thin ray would pass by.
    sphere("beside", {1.6f, 0, 5}, 1.0f);

    const auto hits = Physics::sphereCastAll({0, 0, -0.5f}, 0.75f, kForward, 20.0f);
    ASSERT_EQ((std::vector<std::string>{"touching", "beside", "ahead"}), names(hits));
    EXPECT_EQ(0.0f, hits[0].distance);
    // With no travel there is no surface direction to report from the sweep, so the normal is the
    // reverse of the cast direction.
    EXPECT_EQ(-kForward, hits[0].normal);
    EXPECT_EQ(glm::vec3(0, 0, 0), hits[0].point) << "the box's point nearest the start centre";
    // Contact comes when the centres are 1.75 apart: 10 - 1.75 = 8.25, and from -0.5 that is 8.75.
    // The contact point is on the sphere's near side, at z = 9.
    EXPECT_NEAR(8.75f, hits[2].distance, 1e-4f);
    EXPECT_NEAR(9.0f, hits[2].point.z, 1e-4f);

    EXPECT_EQ("touching", Physics::sphereCast({0, 0, -0.5f}, 0.75f, kForward, 20.0f)->gameObject->name());
    touching.setEnabled(false);
    EXPECT_EQ("beside", Physics::sphereCast({0, 0, -0.5f}, 0.75f, kForward, 20.0f)->gameObject->name());
    // Needs touching to be disabled, since an overlap at the start would be reported for a
    // backward cast as well.
    EXPECT_FALSE(Physics::sphereCast({0, 0, -0.5f}, 0.75f, -kForward, 20.0f));
}

TEST_F(PhysicsQueries, OverlapSphereListsTouchingCollidersInEnableOrder) {
    sphere("b", {2, 0, 0}, 0.5f);
    box("a", {-2, 0, 0}, {1, 1, 1});
    sphere("far", {10, 0, 0}, 0.5f);
    auto& pill = object("c", {0, 0, 2.2f}).addComponent<engine::CapsuleCollider>();
    // Lies along x, so its side faces the origin: 2.2 less its radius of 0.5 gives 1.7.
    pill.setDirection(0);

    const auto found = Physics::overlapSphere({0, 0, 0}, 1.5f);
    std::vector<std::string> got;
    for (const auto& collider : found)
        got.push_back(collider->gameObject().name());
    EXPECT_EQ((std::vector<std::string>{"b", "a"}), got) << "touching at exactly 1.5 counts; the capsule is 1.7 away";
    EXPECT_EQ(3u, Physics::overlapSphere({0, 0, 0}, 1.7f).size());
    // The colliders are all on the default layer, so a mask for layer 3 leaves nothing.
    EXPECT_TRUE(Physics::overlapSphere({0, 0, 0}, 1.5f, LayerMask::of(3)).empty());
}

TEST_F(PhysicsQueries, QueriesSeeMovesFromTheNextPhaseOrAfterSync) {
    auto& target = box("target", {0, 0, 10}, {2, 2, 2});
    // Makes the world cache the box at its first place; without this query the next one could read
    // the new position straight away.
    ASSERT_TRUE(Physics::raycast({0, 0, 0}, kForward));
    target.transform().setPosition({50, 0, 10});
    EXPECT_TRUE(Physics::raycast({0, 0, 0}, kForward)) << "the cached shape stands until the phase ends";
    Physics::syncTransforms();
    EXPECT_FALSE(Physics::raycast({0, 0, 0}, kForward));
    target.transform().setPosition({0, 0, 10});
    // The second way to publish a move: no sync is called this time, and the frame does it.
    engine_->step(0.02f);
    EXPECT_TRUE(Physics::raycast({0, 0, 0}, kForward)) << "a new frame sees the move";
}

TEST_F(PhysicsQueries, HitsReportTheAttachedBody) {
    auto& body = object("body", {0, 0, 10});
    auto& rb = body.addComponent<engine::Rigidbody>();
    rb.setIsKinematic(true);
    // The collider is on a child while the body's own object has none, so the body must be found
    // by going up the hierarchy.
    auto& part = object("part", {0, 0, 10}, &body.transform()).addComponent<engine::BoxCollider>();
    const auto hit = Physics::raycast({0, 0, 0}, kForward);
    ASSERT_TRUE(hit);
    EXPECT_EQ(&part, hit->collider.get());
    EXPECT_EQ(&rb, hit->rigidbody.get()) << "the body on the parent";
    EXPECT_EQ(&rb, part.attachedRigidbody());
}

TEST(LayerMaskNames, BuiltInAndGameLayers) {
    // Names defined by an earlier test in the same process would make the lookups below fail.
    engine::LayerMask::resetLayerNames();
    EXPECT_EQ(0, LayerMask::nameToLayer("Default"));
    EXPECT_EQ(2, LayerMask::nameToLayer("Ignore Raycast"));
    EXPECT_EQ(4, LayerMask::nameToLayer("Water"));
    EXPECT_EQ(5, LayerMask::nameToLayer("UI"));
    EXPECT_EQ(-1, LayerMask::nameToLayer("SlowmoBulletForeground"));
    // -5 is ~(1 << 2): each layer but 2, which is Ignore Raycast.
    EXPECT_EQ(-5, Physics::DefaultRaycastLayers);
    EXPECT_EQ(-257, LayerMask::allBut(8));

    EXPECT_TRUE(LayerMask::defineLayer(12, "SlowmoBulletForeground"));
    EXPECT_EQ(12, LayerMask::nameToLayer("SlowmoBulletForeground"));
    EXPECT_EQ("SlowmoBulletForeground", LayerMask::layerToName(12));
    // The unknown name adds no bit and does not spoil the rest: 4096 + 16 = 4112.
    EXPECT_EQ((1 << 12) | (1 << 4), LayerMask::getMask("SlowmoBulletForeground", "Water", "NoSuchLayer"));

    {
        // The inner block limits the capture to the four refused calls, so the count covers them
        // alone.
        engine::Log::Capture log;
        // A mask has bits 0 to 31, so 32 is the first number without one.
        EXPECT_FALSE(LayerMask::defineLayer(32, "Outside"));
        EXPECT_FALSE(LayerMask::defineLayer(5, "NotUI")) << "built-in names stay";
        // Layer 13 is free, but the name already belongs to layer 12.
        EXPECT_FALSE(LayerMask::defineLayer(13, "SlowmoBulletForeground")) << "one layer per name";
        EXPECT_FALSE(LayerMask::defineLayer(13, ""));
        EXPECT_EQ(4u, log.count(engine::LogLevel::Error));
    }
    // Giving a built-in layer the name it already has is accepted, so repeating a definition does
    // no harm.
    EXPECT_TRUE(LayerMask::defineLayer(5, "UI"));
    engine::LayerMask::resetLayerNames();
    EXPECT_EQ(-1, LayerMask::nameToLayer("SlowmoBulletForeground"));
}

} // namespace
