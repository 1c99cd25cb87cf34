/*
 * Checks that scene files written as JSON set up physics components, layer masks included. A test
 * writes a level into the content folder, loads it by name and steps the engine once before it
 * looks anything up. It then reads the fields back from the components, and the first test also
 * casts a ray to show that the loaded colliders take part in queries. Layer names are static state
 * shared by the tests, so the fixture resets them after each one.
 */
#include "../EngineFixture.h"

#include "engine/ComponentRegistry.h"
#include "engine/SceneManager.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

#include <gtest/gtest.h>

namespace {

using engine::GameObject;
using engine::LayerMask;
using engine::Physics;

// A game-style component with an authored layer mask.
class Aimer final : public engine::Component {
public:
    // The descriptor ties the JSON key to the member. A scene can then give the mask as a list of
    // layer names or as a plain number, and both forms are loaded below.
    static void describe(engine::ComponentDescriptor& d) { d.field("layerMask", &Aimer::layerMask); }
    LayerMask layerMask{Physics::DefaultRaycastLayers};
};
REGISTER_COMPONENT(Aimer);

class AuthoredPhysics : public sagebrush::test::EngineTest {
protected:
    void TearDown() override { LayerMask::resetLayerNames(); }
    static void load(const std::string& scene) { engine::SceneManager::loadScene(scene); }
};

TEST_F(AuthoredPhysics, SceneFilesSetColliderAndBodyFields) {
    // The name has to exist before the load, because the gun's mask refers to it by name.
    ASSERT_TRUE(LayerMask::defineLayer(8, "Hero"));
    writeContent("scenes/Level.json", R"({"objects": [
        {"name": "zone", "position": [0, 0, 10],
         "components": [{"type": "SphereCollider", "radius": 2, "center": [0, 1, 0], "isTrigger": true}]},
        {"name": "wall", "position": [0, 0, 20], "components": [{"type": "BoxCollider", "size": [2, 4, 2]}]},
        {"name": "pill", "components": [{"type": "CapsuleCollider", "radius": 0.25, "height": 3, "direction": 2}]},
        {"name": "crate", "position": [5, 3, 0],
         "components": [{"type": "Rigidbody", "mass": 3, "useGravity": false, "isKinematic": true, "drag": 0.5}]},
        {"name": "gun", "components": [{"type": "Aimer", "layerMask": ["Default", "Hero"]}]},
        {"name": "gun2", "components": [{"type": "Aimer", "layerMask": -257}]}]})");
    load("Level");
    engine().step(0.02f);

    const auto& zone = *GameObject::find("zone")->getComponent<engine::SphereCollider>();
    EXPECT_FLOAT_EQ(2.0f, zone.radius());
    EXPECT_EQ(glm::vec3(0, 1, 0), zone.center());
    EXPECT_TRUE(zone.isTrigger());
    EXPECT_EQ(glm::vec3(2, 4, 2), GameObject::find("wall")->getComponent<engine::BoxCollider>()->size());
    const auto& pill = *GameObject::find("pill")->getComponent<engine::CapsuleCollider>();
    EXPECT_FLOAT_EQ(0.25f, pill.radius());
    EXPECT_FLOAT_EQ(3.0f, pill.height());
    EXPECT_EQ(2, pill.direction());
    const auto& crate = *GameObject::find("crate")->getComponent<engine::Rigidbody>();
    EXPECT_FLOAT_EQ(3.0f, crate.mass());
    EXPECT_FALSE(crate.useGravity());
    EXPECT_TRUE(crate.isKinematic());
    EXPECT_FLOAT_EQ(0.5f, crate.drag());
    EXPECT_EQ(glm::vec3(5, 3, 0), crate.position()) << "authored kinematic, so it stays put";
    // Names turn into bits: Default is layer 0 and Hero is layer 8, so the mask is 1 + 256 = 257.
    EXPECT_EQ((1 << 0) | (1 << 8), GameObject::find("gun")->getComponent<Aimer>()->layerMask.value);
    // A number is taken as the bit mask itself: -257 is ~(1 << 8), with every bit set but bit 8.
    EXPECT_EQ(-257, GameObject::find("gun2")->getComponent<Aimer>()->layerMask.value);

    // The authored shapes are live: the ray meets the zone's sphere (centre lifted to y = 1), then the wall.
    const auto hits = Physics::raycastAll({0, 1, 0}, {0, 0, 1}, 100.0f);
    // The sphere's centre is at z = 10 and its radius is 2, so the ray enters it at 8. The wall is
    // 4 high and reaches y = 2, so the ray at y = 1 meets its face at z = 19.
    ASSERT_EQ(2u, hits.size());
    EXPECT_EQ("zone", hits[0].gameObject->name());
    EXPECT_FLOAT_EQ(8.0f, hits[0].distance);
    EXPECT_EQ("wall", hits[1].gameObject->name());
}

TEST_F(AuthoredPhysics, UnknownLayerNameInAMaskIsAContentError) {
    writeContent("scenes/Level.json", R"({"objects": [
        {"name": "gun", "components": [{"type": "Aimer", "layerMask": ["Default", "NoSuchLayer"]}]}]})");
    // The capture has to be in place before the load to record what the load logs.
    engine::Log::Capture log;
    load("Level");
    engine().step(0.02f);
    // One unknown name costs the scene the whole object, not just the mask.
    EXPECT_EQ(nullptr, GameObject::find("gun"));
    EXPECT_TRUE(log.contains("NoSuchLayer"));
}

TEST_F(AuthoredPhysics, EverySceneLoadStartsWithTheGroundOn) {
    writeContent("scenes/Level.json", R"({"objects": []})");
    // Both values differ from the ones checked below, so the test passes only if loading puts them
    // back.
    Physics::setGroundPlane(false, 3.0f);
    load("Level");
    engine().step(0.02f);
    EXPECT_TRUE(Physics::groundPlaneEnabled());
    EXPECT_EQ(0.0f, Physics::groundHeight());
}

} // namespace
