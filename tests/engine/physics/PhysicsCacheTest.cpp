/*
 * Tests that physics queries stay right while their cached shapes and bodies are updated
 * piecemeal. The first two tests run tables of changes: build a small scene, query it once so that
 * there is something cached, apply one change, step, and query again. A bystander off to the side
 * is queried as well, to show that a refresh of one collider does not disturb another. The last
 * test follows one set of overlapping spheres through removals and additions and checks the order
 * in which queries list them.
 */
#include "PhysicsTestScene.h"

#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

using engine::Physics;
using sagebrush::test::PhysicsScene;

class PhysicsCache : public PhysicsScene {};

// The world keeps each collider's shape from one query to the next and refreshes only what changed: every kind of
// change between two frames must reach the next query, and the entries left alone must still be hit where they are.
TEST_F(PhysicsCache, EveryChangeBetweenFramesReachesTheNextQuery) {
    // One change and what the ray must find after it. The target starts as a unit sphere at z = 5,
    // so an unchanged one is hit at 5 - 1 = 4.
    struct Case {
        const char* name;
        std::function<void(engine::SphereCollider& target, engine::GameObject& holder)> change;
        std::optional<float> distance; // of the first hit along +z from the origin; nullopt: nothing is hit
        bool onTheBody = false;
    };
    const std::vector<Case> cases = {
        {"nothing changes", [](auto&, auto&) {}, 4.0f},
        {"the collider moves",
         [](auto& target, auto&) {
             target.transform().setPosition({0, 0, 8});
         },
         7.0f},
        {"its parent moves",
         [](auto&, auto& holder) {
             // The target keeps its local z of 5 under the holder, so its centre goes to 7 and the
             // hit to 6. In the next case a holder scale of 2 doubles both offset and radius:
             // centre 10, radius 2, hit at 8.
             holder.transform().setPosition({0, 0, 2});
         },
         6.0f},
        {"its parent grows", [](auto&, auto& holder) { holder.transform().setLocalScale(glm::vec3(2.0f)); }, 8.0f},
        {"its radius grows", [](auto& target, auto&) { target.setRadius(3.0f); }, 2.0f},
        {"it leaves the queried layers", [](auto& target, auto&) { target.gameObject().setLayer(5); }, std::nullopt},
        {"it is put under a body",
         [](auto& target, auto&) {
             // The body is created at the origin and the target stays where it was, so the
             // distance is still 4 and only the reported body differs.
             engine::GameObject& body = engine::GameObject::create("Body");
             body.addComponent<engine::Rigidbody>().setIsKinematic(true);
             target.transform().setParent(&body.transform());
         },
         4.0f, true},
    };
    for (const Case& each : cases) {
        engine::GameObject& holder = object(std::string("Holder ") + each.name);
        engine::SphereCollider& target = sphere(std::string("Target ") + each.name, {0, 0, 5}, 1.0f);
        target.transform().setParent(&holder.transform());
        engine::SphereCollider& bystander = sphere("Bystander", {10, 0, 5}, 1.0f);
        physicsSteps(1);
        // This query is part of the setup: it makes the world take in the shape before the change,
        // so the later query has an old entry to refresh.
        ASSERT_TRUE(Physics::raycast({0, 0, 0}, {0, 0, 1}, 100.0f)) << each.name;

        each.change(target, holder);
        physicsSteps(1);
        // The mask holds layer 0 alone, which is what turns the move to layer 5 into a miss.
        const auto hit = Physics::raycast({0, 0, 0}, {0, 0, 1}, 100.0f, engine::LayerMask::of(0));
        ASSERT_EQ(hit.has_value(), each.distance.has_value()) << each.name;
        if (hit) {
            EXPECT_NEAR(hit->distance, *each.distance, 1e-4f) << each.name;
            // The rigidbody handle converts to false when the collider hit has no body.
            EXPECT_EQ(static_cast<bool>(hit->rigidbody), each.onTheBody) << each.name;
        }
        const auto aside = Physics::raycast({10, 0, 0}, {0, 0, 1}, 100.0f);
        ASSERT_TRUE(aside) << each.name;
        EXPECT_NEAR(aside->distance, 4.0f, 1e-4f) << each.name << ": an entry left alone moved";

        // The root is looked up after the change, because the case with a body moves the target
        // out of the holder. There the root is the new body; in the other cases it is the holder
        // itself.
        engine::GameObject& root = target.transform().root().gameObject();
        engine::destroy(root);
        // Destroys the holder separately only when the target no longer hangs under it, so it is
        // not destroyed twice.
        if (&root != &holder) {
            engine::destroy(holder);
        }
        engine::destroy(bystander.gameObject());
        // The next case puts its own target in the same place, where one left over from this case
        // would answer the rays too.
        physicsSteps(1);
    }
}

// The body a hit reports follows bodies enabled, disabled and destroyed above the collider and the collider moving
// to another parent, while the colliders elsewhere keep theirs.
TEST_F(PhysicsCache, TheBodyOfAHitFollowsBodiesAndParentsChanging) {
    struct Case {
        const char* name;
        // Gets both bodies because a case may remove the one above the target, move the target
        // under the other, or do both.
        std::function<void(engine::SphereCollider& target, engine::Rigidbody& parentBody, engine::Rigidbody& otherBody)>
            change;
        const char* expectedBody; // name of the object whose body the hit reports; nullptr: static
    };
    const std::vector<Case> cases = {
        {"nothing changes", [](engine::SphereCollider&, engine::Rigidbody&, engine::Rigidbody&) {}, "Parent"},
        {"the parent's body is disabled",
         [](engine::SphereCollider&, engine::Rigidbody& parentBody, engine::Rigidbody&) {
             parentBody.setEnabled(false);
         },
         nullptr},
        {"the parent's body is destroyed",
         [](engine::SphereCollider&, engine::Rigidbody& parentBody, engine::Rigidbody&) {
             engine::destroy(parentBody);
         },
         nullptr},
        {"a body is enabled on the collider itself",
         [](engine::SphereCollider& target, engine::Rigidbody&, engine::Rigidbody&) {
             // The target now has a body of its own while the parent's is still enabled; the
             // nearest one, on the collider's own object, is reported.
             target.gameObject().addComponent<engine::Rigidbody>().setIsKinematic(true);
         },
         "Target"},
        {"the collider moves under the other body",
         [](engine::SphereCollider& target, engine::Rigidbody&, engine::Rigidbody& otherBody) {
             target.transform().setParent(&otherBody.transform());
         },
         "Other"},
        {"the collider's parent moves under the other body",
         [](engine::SphereCollider& target, engine::Rigidbody& parentBody, engine::Rigidbody& otherBody) {
             // The parent's own body has to go first. It would otherwise remain the nearest body
             // above the target and hide the other one.
             engine::destroy(parentBody);
             // The target's own parent link is untouched here, so the change has to be noticed
             // through an ancestor.
             target.transform().parent()->setParent(&otherBody.transform());
         },
         "Other"},
        {"the collider leaves its parent",
         [](engine::SphereCollider& target, engine::Rigidbody&, engine::Rigidbody&) {
             target.transform().setParent(nullptr);
         },
         nullptr},
    };
    for (const Case& each : cases) {
        engine::GameObject& parent = object("Parent");
        auto& parentBody = parent.addComponent<engine::Rigidbody>();
        parentBody.setIsKinematic(true);
        // Placed behind the ray's start and given no collider, so that it can affect the result
        // only through its body.
        engine::GameObject& other = object("Other", {0, 0, -20});
        auto& otherBody = other.addComponent<engine::Rigidbody>();
        otherBody.setIsKinematic(true);
        engine::SphereCollider& target = sphere("Target", {0, 0, 5}, 1.0f);
        target.transform().setParent(&parent.transform());
        engine::SphereCollider& bystander = sphere("Bystander", {10, 0, 5}, 1.0f);
        // Parenting keeps the world position: the bystander stays at z = 5 though its new parent
        // is at z = -20. With its local position kept it would land at z = -15, behind the ray
        // cast at it below.
        bystander.transform().setParent(&other.transform());
        physicsSteps(1);
        ASSERT_TRUE(Physics::raycast({0, 0, 0}, {0, 0, 1}, 100.0f)) << each.name;

        each.change(target, parentBody, otherBody);
        physicsSteps(1);
        const auto hit = Physics::raycast({0, 0, 0}, {0, 0, 1}, 100.0f);
        ASSERT_TRUE(hit) << each.name;
        // Comparing addresses shows that the ray still meets this case's target, since the same
        // names are used in each case.
        EXPECT_EQ(&hit->collider->gameObject(), &target.gameObject()) << each.name;
        if (each.expectedBody == nullptr) {
            EXPECT_FALSE(hit->rigidbody) << each.name;
        } else {
            ASSERT_TRUE(hit->rigidbody) << each.name;
            EXPECT_EQ(hit->rigidbody->gameObject().name(), each.expectedBody) << each.name;
        }
        const auto aside = Physics::raycast({10, 0, 0}, {0, 0, 1}, 100.0f);
        ASSERT_TRUE(aside && aside->rigidbody) << each.name;
        // The bystander's body must be the other one in each case, even when the target has joined
        // or left that body.
        EXPECT_EQ(&aside->rigidbody->gameObject(), &other) << each.name << ": a collider left alone lost its body";

        // The target is destroyed by itself because some cases take it out of the parent, where
        // destroying the parent would not reach it.
        engine::destroy(target.gameObject());
        engine::destroy(parent);
        engine::destroy(other);
        physicsSteps(1);
    }
}

// Queries list colliders in the order they were enabled; colliders leaving from the middle and joining at the end
// keep that order for the rest, and triggers still meet the ones that stayed.
TEST_F(PhysicsCache, CollidersComingAndGoingKeepTheEnablingOrder) {
    // Lists names in the order the query returns them, without sorting, since that order is what
    // is tested.
    const auto overlapNames = [] {
        std::vector<std::string> names;
        for (const auto& collider : Physics::overlapSphere({0, 0, 0}, 0.5f))
            names.push_back(collider->gameObject().name());
        return names;
    };
    const auto rayNames = [] {
        std::vector<std::string> names;
        for (const auto& hit : Physics::raycastAll({0, 0, -10}, {0, 0, 1}, 100.0f))
            names.push_back(hit.collider->gameObject().name());
        return names;
    };
    // The pointers are kept so that single spheres can be changed by index later: 1 is b and 3 is
    // d.
    std::vector<engine::SphereCollider*> spheres;
    for (const char* name : {"a", "b", "c", "d", "e"})
        spheres.push_back(&sphere(name, {0, 0, 0}, 1.0f));
    physicsSteps(1);
    EXPECT_EQ(overlapNames(), (std::vector<std::string>{"a", "b", "c", "d", "e"}));

    // Two ways of leaving from the middle: b is gone for good and its pointer must not be used
    // again, while d is only disabled and comes back below.
    engine::destroy(spheres[1]->gameObject());
    spheres[3]->setEnabled(false);
    sphere("f", {0, 0, 0}, 1.0f);
    physicsSteps(1);
    EXPECT_EQ(overlapNames(), (std::vector<std::string>{"a", "c", "e", "f"}));
    // The spheres share centre and radius, so the ray enters each of them at 9 and distance cannot
    // decide the order.
    EXPECT_EQ(rayNames(), (std::vector<std::string>{"a", "c", "e", "f"})) << "equal distances keep the order";

    spheres[3]->setEnabled(true); // back at the end, not in its old place
    spheres[0]->setEnabled(false);
    physicsSteps(1);
    EXPECT_EQ(overlapNames(), (std::vector<std::string>{"c", "e", "f", "d"}));

    // A trigger with a body enabled now overlaps every one that is left.
    engine::SphereCollider& zone = sphere("zone", {0, 0, 0}, 0.5f, true);
    zone.gameObject().addComponent<engine::Rigidbody>().setIsKinematic(true);
    physicsSteps(1);
    std::vector<std::string> touched;
    for (const auto& collider : Physics::overlapSphere({0, 0, 0}, 0.5f))
        touched.push_back(collider->gameObject().name());
    // The zone is listed too, and last: triggers count in queries by default, and it was enabled
    // after the rest.
    EXPECT_EQ(touched, (std::vector<std::string>{"c", "e", "f", "d", "zone"}));
    const auto fromZone = Physics::raycast({0, 0, -10}, {0, 0, 1}, 100.0f);
    ASSERT_TRUE(fromZone);
    EXPECT_EQ(fromZone->collider->gameObject().name(), "c") << "the first enabled wins a tie";
}

} // namespace
