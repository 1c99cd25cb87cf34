#include "EngineFixture.h"

#include <glm/gtc/epsilon.hpp>

#include <functional>
#include <string>

namespace sagebrush::test {
namespace {

using engine::GameObject;
using engine::Transform;

bool near(const glm::vec3& a, const glm::vec3& b) {
    return glm::all(glm::epsilonEqual(a, b, 1e-4f));
}

// World values are cached: every change to a transform or any ancestor must reach a grandchild that was read
// (and so cached) just before, and the grandchild must read the same as a freshly built chain would.
struct Change {
    std::string name;
    std::function<void(Transform& root, Transform& mid)> apply;
};

using TransformCache = EngineTest;

TEST_F(TransformCache, EveryLocalChangeUpTheChainReachesACachedGrandchild) {
    const Change changes[] = {
        {"root local position",
         [](Transform& r, Transform&) {
             r.setLocalPosition({1, 2, 3});
         }},
        {"root world position",
         [](Transform& r, Transform&) {
             r.setPosition({-4, 0, 2});
         }},
        {"root local rotation",
         [](Transform& r, Transform&) {
             r.setLocalEulerAngles({0, 90, 0});
         }},
        {"root world rotation",
         [](Transform& r, Transform&) {
             r.setEulerAngles({30, 0, 0});
         }},
        {"root local scale",
         [](Transform& r, Transform&) {
             r.setLocalScale({2, 2, 2});
         }},
        {"root rotate self",
         [](Transform& r, Transform&) {
             r.rotate({0, 45, 0});
         }},
        {"root rotate world",
         [](Transform& r, Transform&) {
             r.rotate({0, 45, 0}, Transform::Space::World);
         }},
        {"root translate",
         [](Transform& r, Transform&) {
             r.translate({0, 0, 5});
         }},
        {"root lookAt",
         [](Transform& r, Transform&) {
             r.lookAt(glm::vec3{5, 0, 0});
         }},
        {"root rotateAround",
         [](Transform& r, Transform&) {
             r.rotateAround({0, 0, 0}, {0, 1, 0}, 90);
         }},
        {"mid local rotation",
         [](Transform&, Transform& m) {
             m.setLocalRotation(Transform::fromEuler({0, 0, 90}));
         }},
        {"mid unparented", [](Transform&, Transform& m) { m.setParent(nullptr, false); }},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        Transform& root = GameObject::create("root").transform();
        root.setPosition({10, 0, 0});
        Transform& mid = GameObject::create("mid", &root).transform();
        mid.setLocalPosition({0, 1, 0});
        Transform& leaf = GameObject::create("leaf", &mid).transform();
        leaf.setLocalPosition({0, 0, 1});
        (void)leaf.position(); // fill the caches
        (void)leaf.worldToLocalMatrix();

        change.apply(root, mid);

        // The same chain built fresh from the local values after the change.
        Transform& freshRoot = GameObject::create("freshRoot").transform();
        freshRoot.setLocalPosition(root.localPosition());
        freshRoot.setLocalRotation(root.localRotation());
        freshRoot.setLocalScale(root.localScale());
        Transform& freshMid =
            GameObject::create("freshMid", mid.parent() != nullptr ? &freshRoot : nullptr).transform();
        freshMid.setLocalPosition(mid.localPosition());
        freshMid.setLocalRotation(mid.localRotation());
        Transform& freshLeaf = GameObject::create("freshLeaf", &freshMid).transform();
        freshLeaf.setLocalPosition(leaf.localPosition());

        EXPECT_TRUE(near(leaf.position(), freshLeaf.position()));
        EXPECT_TRUE(near(leaf.forward(), freshLeaf.forward()));
        EXPECT_TRUE(near(leaf.lossyScale(), freshLeaf.lossyScale()));
        EXPECT_TRUE(near(leaf.inverseTransformPoint({1, 1, 1}), freshLeaf.inverseTransformPoint({1, 1, 1})));
    }
}

// Writing back the value a transform already holds (a pose held frame after frame) keeps the world values cached
// below it, so what is built on them (the physics shapes) is not computed again; any real change still reaches them.
TEST_F(TransformCache, WritingBackTheHeldValueKeepsWhatIsCachedBelow) {
    Transform& root = GameObject::create("root").transform();
    root.setPosition({10, 0, 0});
    Transform& mid = GameObject::create("mid", &root).transform();
    mid.setLocalPosition({0, 1, 0});
    const glm::quat halfTurn{0.0f, 0.0f, 1.0f, 0.0f}; // about up; exact under normalisation
    mid.setLocalRotation(halfTurn);
    Transform& leaf = GameObject::create("leaf", &mid).transform();
    leaf.setLocalPosition({0, 0, 1});
    ASSERT_TRUE(near(leaf.position(), {10, 1, -1}));
    (void)leaf.lossyScale(); // the leaf's own world values
    const std::uint64_t stamp = leaf.worldStamp();
    ASSERT_NE(stamp, 0u);

    root.setPosition({10, 0, 0});
    root.setRotation(glm::quat{1.0f, 0.0f, 0.0f, 0.0f});
    mid.setLocalRotation(halfTurn);
    EXPECT_EQ(leaf.worldStamp(), stamp);

    mid.setLocalRotation(glm::quat{1.0f, 0.0f, 0.0f, 0.0f});
    EXPECT_EQ(leaf.worldStamp(), 0u);
    EXPECT_TRUE(near(leaf.position(), {10, 1, 1}));
    root.setPosition({10, 0, 0.5f});
    EXPECT_TRUE(near(leaf.position(), {10, 1, 1.5f}));
}

TEST_F(TransformCache, ReparentingKeepsTheWorldPoseAndFollowsTheNewParent) {
    Transform& a = GameObject::create("a").transform();
    a.setPosition({5, 0, 0});
    Transform& b = GameObject::create("b").transform();
    b.setPosition({0, 0, 5});
    b.setEulerAngles({0, 90, 0});
    Transform& child = GameObject::create("child", &a).transform();
    child.setLocalPosition({1, 0, 0});
    ASSERT_TRUE(near(child.position(), {6, 0, 0}));

    child.setParent(&b, true);
    EXPECT_TRUE(near(child.position(), {6, 0, 0}));
    a.setPosition({100, 0, 0});
    EXPECT_TRUE(near(child.position(), {6, 0, 0})) << "the old parent no longer moves it";
    b.setPosition({0, 0, 6});
    EXPECT_TRUE(near(child.position(), {6, 0, 1})) << "the new parent does";
}

// A child's world position is kept against its parent's world stamp; two parents each computed once carry the
// same stamp, so a kept position must still go with a new parent or a new local position.
TEST_F(TransformCache, KeptWorldPositionGoesWithANewParentOrLocalPosition) {
    Transform& a = GameObject::create("a").transform();
    a.setPosition({5, 0, 0});
    Transform& b = GameObject::create("b").transform();
    b.setPosition({0, 0, 5});
    (void)a.lossyScale();
    (void)b.lossyScale();
    ASSERT_EQ(a.worldStamp(), b.worldStamp());
    Transform& child = GameObject::create("child", &a).transform();
    child.setLocalPosition({1, 0, 0});
    ASSERT_TRUE(near(child.position(), {6, 0, 0}));

    child.setParent(&b, false);
    EXPECT_TRUE(near(child.position(), {1, 0, 5})) << "new parent, same local position";
    child.setLocalPosition({0, 2, 0});
    EXPECT_TRUE(near(child.position(), {0, 2, 5})) << "new local position, parent held still";
    child.setPosition({3, 3, 3});
    EXPECT_TRUE(near(child.position(), {3, 3, 3})) << "new world position, parent held still";
    child.translate({1, 0, 0}, Transform::Space::World);
    EXPECT_TRUE(near(child.position(), {4, 3, 3}));
}

} // namespace
} // namespace sagebrush::test
