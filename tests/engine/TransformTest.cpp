/*
 * Checks the pose arithmetic of Transform on small scenes built with GameObject::create. Tests set
 * local or world values, Euler angles in degrees or a parent, then compare the derived values with
 * worked results through near(). Later steps in a test build on the pose left by earlier ones, so
 * the order of statements matters. Transform references are held while further objects are
 * created, so they have to stay valid.
 */
#include "EngineFixture.h"

#include <glm/gtc/epsilon.hpp>

namespace sagebrush::test {
namespace {

using engine::GameObject;
using engine::Transform;

::testing::AssertionResult near(const glm::vec3& actual, const glm::vec3& expected, float tolerance = 1e-4f) {
    // The tolerance is absolute and applies per component, so one axis off by more than it fails
    // the whole vector. A NaN fails too, because it compares false against the tolerance.
    if (glm::all(glm::epsilonEqual(actual, expected, tolerance))) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") vs ("
                                         << expected.x << ", " << expected.y << ", " << expected.z << ")";
}

using Transforms = EngineTest;

TEST_F(Transforms, AxesFollowTheConvention) {
    Transform& t = GameObject::create("a").transform();
    EXPECT_TRUE(near(t.forward(), {0, 0, 1}));
    EXPECT_TRUE(near(t.right(), {1, 0, 0}));
    EXPECT_TRUE(near(t.up(), {0, 1, 0}));
    t.setEulerAngles({0, 90, 0});
    EXPECT_TRUE(near(t.forward(), {1, 0, 0})) << "positive yaw turns forward toward +X";
    t.setEulerAngles({90, 0, 0});
    EXPECT_TRUE(near(t.forward(), {0, -1, 0})) << "positive pitch looks down";
    t.setEulerAngles({0, 0, 90});
    EXPECT_TRUE(near(t.up(), {-1, 0, 0})) << "positive roll turns up toward -X";
}

TEST_F(Transforms, EulerRoundTripsInZXYOrder) {
    const glm::vec3 cases[] = {{10, 20, 30}, {350, 5, 180}, {45, 270, 0}, {0, 0, 0}, {89, 10, 0}};
    for (const glm::vec3& euler : cases) {
        const glm::quat q = Transform::fromEuler(euler);
        const glm::quat back = Transform::fromEuler(Transform::toEuler(q));
        // A quaternion and its negation are the same rotation, so the dot product may come out
        // near 1 or -1. Comparing rotations instead of angles also lets toEuler return a different
        // triple for the same pose.
        EXPECT_NEAR(std::abs(glm::dot(q, back)), 1.0f, 1e-5f) << euler.x << " " << euler.y << " " << euler.z;
    }
    EXPECT_TRUE(near(Transform::toEuler(Transform::fromEuler({10, 20, 30})), {10, 20, 30}, 1e-3f));
    // Angles come back as positive degrees: -10 is read as 350.
    EXPECT_TRUE(near(Transform::toEuler(Transform::fromEuler({-10, 0, 0})), {350, 0, 0}, 1e-3f));
    // Straight down: roll folds into yaw and the direction survives.
    const glm::quat down = Transform::fromEuler({90, 30, 0});
    EXPECT_TRUE(near(Transform::fromEuler(Transform::toEuler(down)) * glm::vec3(0, 0, 1), down * glm::vec3(0, 0, 1)));
}

TEST_F(Transforms, WorldValuesComeFromTheParentChain) {
    Transform& parent = GameObject::create("parent").transform();
    Transform& child = GameObject::create("child", &parent).transform();
    parent.setPosition({10, 0, 0});
    parent.setEulerAngles({0, 90, 0});
    parent.setLocalScale({2, 2, 2});
    child.setLocalPosition({0, 0, 1});
    // Scale, then rotate, then move: (0, 0, 1) doubles to (0, 0, 2), yaw 90 turns it to (2, 0, 0),
    // and the parent's 10 gives 12.
    EXPECT_TRUE(near(child.position(), {12, 0, 0}));
    EXPECT_TRUE(near(child.forward(), {1, 0, 0}));
    EXPECT_TRUE(near(child.lossyScale(), {2, 2, 2}));
    EXPECT_TRUE(near(parent.inverseTransformPoint(child.position()), {0, 0, 1}));
    EXPECT_TRUE(near(parent.transformDirection({0, 0, 1}), {1, 0, 0})) << "directions ignore scale";

    child.setPosition({10, 5, 0});
    // Setting a world position runs the chain backwards: the offset from the parent is (0, 5, 0),
    // yaw leaves it alone, and dividing by the scale of 2 gives 2.5.
    EXPECT_TRUE(near(child.localPosition(), {0, 2.5f, 0}));
}

TEST_F(Transforms, SetParentKeepsWorldPoseOrLocalValues) {
    Transform& parent = GameObject::create("parent").transform();
    parent.setPosition({5, 0, 0});
    parent.setEulerAngles({0, 180, 0});
    Transform& a = GameObject::create("a").transform();
    a.setPosition({1, 2, 3});
    // Without the second argument the world pose is kept and the local values are recomputed; with
    // false, as for b below, the local values stay and the world pose changes.
    a.setParent(&parent);
    EXPECT_TRUE(near(a.position(), {1, 2, 3}));
    EXPECT_TRUE(near(a.forward(), {0, 0, 1}));

    Transform& b = GameObject::create("b").transform();
    b.setPosition({1, 2, 3});
    b.setParent(&parent, false);
    EXPECT_TRUE(near(b.localPosition(), {1, 2, 3}));
    // Yaw 180 turns (1, 2, 3) into (-1, 2, -3), and the parent's x of 5 makes that (4, 2, -3).
    EXPECT_TRUE(near(b.position(), {4, 2, -3}));

    a.setParent(nullptr);
    EXPECT_TRUE(near(a.position(), {1, 2, 3}));
    EXPECT_EQ(parent.childCount(), 1);
}

TEST_F(Transforms, RefusesCycles) {
    Transform& top = GameObject::create("top").transform();
    Transform& below = GameObject::create("below", &top).transform();
    engine::Log::Capture log;
    // A child and the object itself are both refused as parent, and each refusal logs one error.
    top.setParent(&below);
    top.setParent(&top);
    EXPECT_EQ(top.parent(), nullptr);
    EXPECT_EQ(below.parent(), &top);
    EXPECT_EQ(log.count(engine::LogLevel::Error), 2u);
}

TEST_F(Transforms, ChildrenKeepOrderAndFindByPathIncludesInactive) {
    Transform& root = GameObject::create("root").transform();
    Transform& a = GameObject::create("a", &root).transform();
    Transform& b = GameObject::create("b", &root).transform();
    Transform& deep = GameObject::create("deep", &b).transform();
    b.gameObject().setActive(false);
    EXPECT_EQ(root.child(0), &a);
    EXPECT_EQ(root.child(1), &b);
    EXPECT_EQ(root.child(2), nullptr);
    EXPECT_EQ(root.find("b/deep"), &deep);
    EXPECT_EQ(root.find("b/missing"), nullptr);
    EXPECT_EQ(root.find("a"), &a);
    EXPECT_EQ(b.siblingIndex(), 1);
    b.setAsFirstSibling();
    EXPECT_EQ(root.child(0), &b);
    EXPECT_EQ(a.siblingIndex(), 1);
}

TEST_F(Transforms, LookAtRotateAndTranslate) {
    Transform& t = GameObject::create("a").transform();
    t.setPosition({0, 0, 0});
    t.lookAt(glm::vec3{0, 0, -5});
    EXPECT_TRUE(near(t.forward(), {0, 0, -1}));
    EXPECT_TRUE(near(t.up(), {0, 1, 0}));
    t.lookAt(glm::vec3{0, 10, 0}); // straight up: keeps a usable roll
    // The view direction is parallel to the up axis here, so their cross product is zero. near()
    // rejects a NaN, so passing needs a finite rotation.
    EXPECT_TRUE(near(t.forward(), {0, 1, 0}));

    Transform& m = GameObject::create("m").transform();
    m.rotate({0, 90, 0});
    m.translate({0, 0, 2});
    EXPECT_TRUE(near(m.position(), {2, 0, 0})) << "translate moves along the object's own axes";
    m.translate({0, 0, 2}, Transform::Space::World);
    EXPECT_TRUE(near(m.position(), {2, 0, 2}));
    m.rotateAround({0, 0, 0}, {0, 1, 0}, 90);
    // A quarter turn about +Y takes +Z to +X and +X to -Z, so (2, 0, 2) lands on (2, 0, -2).
    EXPECT_TRUE(near(m.position(), {2, 0, -2}));
}

} // namespace
} // namespace sagebrush::test
