#include "ArcadeFixture.h"

#include "engine/physics/CapsuleCollider.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "game/arcade/ArcadeSetting.h"
#include "game/arcade/ResourceParticleMovingBeh.h"
#include "game/arcade/ResursController.h"
#include "game/arcade/ResursPart.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace sagebrush::test {
namespace {

using game::ResursTypeEnum;

class ResursControllerTest : public ArcadeFixture {
protected:
    void SetUp() override {
        ArcadeFixture::SetUp();
        writeArcade([](game::SaveArcade& record) { record.FirstLoad = false; });
        enterArcade();
    }
    [[nodiscard]] static game::ResursController& node(const char* name) {
        return *engine::GameObject::find(name)->getComponent<game::ResursController>();
    }
    [[nodiscard]] static std::string shownMesh(const game::ResursController& node) {
        const auto* filter = node.transform().find("Resourse/s_1")->gameObject().getComponent<engine::MeshFilter>();
        return filter->sharedMesh() ? filter->sharedMesh()->name() : std::string();
    }
    // Dropped items not yet picked up.
    [[nodiscard]] static int itemsOut() {
        int out = 0;
        for (const game::ResursPart* part : engine::findObjectsOfType<game::ResursPart>()) {
            out += part->isDestroyPending() ? 0 : 1;
        }
        return out;
    }
};

// Every third swing of 1 breaks a unit off; the shown mesh follows the units left, and an empty node has no
// blocking collider.
TEST_F(ResursControllerTest, SwingsUnitsAndMeshSteps) {
    game::ResursController& tree = node("Tree_1");
    EXPECT_EQ(shownMesh(tree), "tree_0");
    const char* expected[] = {"tree_1", "tree_2", "tree_3", "tree_4", "tree_5"};
    for (int unit = 0; unit < 5; ++unit) {
        tree.ExtractOne(1);
        tree.ExtractOne(1);
        EXPECT_EQ(tree.UnitsLeft(), 5 - unit);
        tree.ExtractOne(1);
        EXPECT_EQ(tree.UnitsLeft(), 4 - unit);
        EXPECT_EQ(shownMesh(tree), expected[unit]);
    }
    EXPECT_TRUE(tree.IsEmpty());
    EXPECT_FALSE(tree.getComponent<engine::CapsuleCollider>()->enabled());
    EXPECT_EQ(itemsOut(), 5);
    tree.ExtractOne(10);
    EXPECT_EQ(itemsOut(), 5) << "an empty node ignores swings";
    EXPECT_TRUE(tree.transform().find("Progress")->gameObject().activeSelf());
    engine->runSeconds(10.2f);
    EXPECT_EQ(tree.UnitsLeft(), 5);
    EXPECT_EQ(shownMesh(tree), "tree_0");
    EXPECT_FALSE(tree.transform().find("Progress")->gameObject().activeSelf());
}

// A swing of 5 breaks one unit; the surplus is lost.
TEST_F(ResursControllerTest, SurplusDamageIsLost) {
    game::ResursController& rock = node("Rock_0");
    rock.ExtractOne(5);
    EXPECT_EQ(rock.UnitsLeft(), 4);
    rock.ExtractOne(5);
    EXPECT_EQ(rock.UnitsLeft(), 3);
}

// A node authored with no units is reported by name and gives nothing, rather than dividing by zero.
TEST_F(ResursControllerTest, NodeWithoutUnitsIsAContentError) {
    engine::GameObject& broken = engine::GameObject::create("Broken_tree");
    auto& controller = broken.addComponent<game::ResursController>();
    controller._countResurs = 0;
    engine->step();
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "\"Broken_tree\" has _countResurs 0"));
    controller.ExtractOne(3);
    EXPECT_TRUE(controller.IsEmpty());
}

// A dropped item lands, then flies to the hero when touched and is counted; a full backpack keeps it lying,
// but money never waits.
TEST_F(ResursControllerTest, ItemsWaitForRoomExceptMoney) {
    game::ArcadeGameController& controller = *game::ArcadeGameController::Instance.get();
    controller.SetResurse(ResursTypeEnum::wood, 200, false);
    ASSERT_TRUE(controller.BackPackIsFull());
    game::ResursController& tree = node("Tree_0");
    hero().transform().setPosition(tree.transform().find("dropPoint")->position());
    tree.ExtractOne(3);
    engine->runSeconds(2.0f);
    EXPECT_EQ(controller.GetResurse(ResursTypeEnum::wood), 200);
    EXPECT_EQ(itemsOut(), 1) << "lies where it fell";
    controller.SpendResurse(ResursTypeEnum::wood, 10, false, false);
    engine->runSeconds(1.0f);
    EXPECT_EQ(controller.GetResurse(ResursTypeEnum::wood), 191);
    EXPECT_EQ(itemsOut(), 0) << "back in its pool";
}

// An arc flight that starts straight above its target drops onto it and ends.
TEST_F(ResursControllerTest, ArcFlightFromStraightAboveEnds) {
    engine::GameObject& target = engine::GameObject::create("target");
    target.transform().setPosition({3.0f, 0.0f, 3.0f});
    engine::GameObject& start = engine::GameObject::create("start");
    start.transform().setPosition({3.0f, 5.0f, 3.0f});
    engine::GameObject& part = engine::GameObject::create("part");
    bool arrived = false;
    game::ArcadeSetting::Instanse->MyDoJump(part, target.transform(), [&] { arrived = true; });
    part.getComponent<game::ResourceParticleMovingBeh>()->Init(
        start.transform(), target.transform(), [&] { arrived = true; }, true);
    engine->runSeconds(2.0f);
    EXPECT_TRUE(arrived);
    EXPECT_NEAR(part.transform().position().y, 0.0f, 0.11f);
    EXPECT_FALSE(std::isnan(part.transform().position().x));

    // An ordinary flight rises above both ends and lands.
    arrived = false;
    start.transform().setPosition({-5.0f, 0.0f, 3.0f});
    part.getComponent<game::ResourceParticleMovingBeh>()->Init(
        start.transform(), target.transform(), [&] { arrived = true; }, false);
    float highest = 0.0f;
    for (int frame = 0; frame < 120 && !arrived; ++frame) {
        engine->step();
        highest = std::max(highest, part.transform().position().y);
    }
    EXPECT_TRUE(arrived);
    EXPECT_GT(highest, 1.0f);
}

} // namespace
} // namespace sagebrush::test
