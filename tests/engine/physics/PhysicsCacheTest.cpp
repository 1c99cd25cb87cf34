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
             holder.transform().setPosition({0, 0, 2});
         },
         6.0f},
        {"its parent grows", [](auto&, auto& holder) { holder.transform().setLocalScale(glm::vec3(2.0f)); }, 8.0f},
        {"its radius grows", [](auto& target, auto&) { target.setRadius(3.0f); }, 2.0f},
        {"it leaves the queried layers", [](auto& target, auto&) { target.gameObject().setLayer(5); }, std::nullopt},
        {"it is put under a body",
         [](auto& target, auto&) {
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
        ASSERT_TRUE(Physics::raycast({0, 0, 0}, {0, 0, 1}, 100.0f)) << each.name;

        each.change(target, holder);
        physicsSteps(1);
        const auto hit = Physics::raycast({0, 0, 0}, {0, 0, 1}, 100.0f, engine::LayerMask::of(0));
        ASSERT_EQ(hit.has_value(), each.distance.has_value()) << each.name;
        if (hit) {
            EXPECT_NEAR(hit->distance, *each.distance, 1e-4f) << each.name;
            EXPECT_EQ(static_cast<bool>(hit->rigidbody), each.onTheBody) << each.name;
        }
        const auto aside = Physics::raycast({10, 0, 0}, {0, 0, 1}, 100.0f);
        ASSERT_TRUE(aside) << each.name;
        EXPECT_NEAR(aside->distance, 4.0f, 1e-4f) << each.name << ": an entry left alone moved";

        engine::GameObject& root = target.transform().root().gameObject();
        engine::destroy(root);
        if (&root != &holder) {
            engine::destroy(holder);
        }
        engine::destroy(bystander.gameObject());
        physicsSteps(1);
    }
}

} // namespace
