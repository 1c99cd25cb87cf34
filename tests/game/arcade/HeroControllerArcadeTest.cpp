#include "ArcadeFixture.h"

#include "engine/Time.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/arcade/ResursController.h"
#include "game/level/InstancedProgressBar.h"

#include <glm/glm.hpp>

namespace sagebrush::test {
namespace {

using game::ResursTypeEnum;
using State = game::HeroControllerArcade::HeroState;
using Tool = game::BlackSmitDataSave::ToolsTypeEnum;

class HeroControllerArcadeTest : public ArcadeFixture {
protected:
    game::ArcadeGameController& visit(bool axe) {
        writeArcade([axe](game::SaveArcade& record) {
            record.FirstLoad = false;
            if (axe) {
                record.ToolsOpen = std::vector<Tool>{Tool::AXE};
            }
        });
        game::ArcadeGameController& controller = enterArcade();
        waitForControls();
        waitForControls(); // the first quest's target is shown first
        return controller;
    }
    [[nodiscard]] static game::ResursController& node(const char* name) {
        return *engine::GameObject::find(name)->getComponent<game::ResursController>();
    }
    // Walks toward a point with the finger on the stick until the hero is within reach of it.
    void walkTo(const glm::vec3& point, float within, int maxFrames = 600) {
        engine::InputSystem* input = engine::InputSystem::current();
        const glm::vec2 press(540.0f, 500.0f);
        input->pressFinger(0, press);
        engine->step();
        for (int frame = 0; frame < maxFrames; ++frame) {
            glm::vec3 to = point - hero().transform().position();
            to.y = 0.0f;
            if (glm::length(to) < within) {
                break;
            }
            to = glm::normalize(to);
            input->moveFinger(0, press + glm::vec2(to.x, to.z) * 120.0f);
            engine->step();
        }
        input->releaseFinger(0);
        engine->step();
    }
};

// The stick moves the hero; standing still grants trading half a second after a stop, and moving takes it away.
TEST_F(HeroControllerArcadeTest, StickMovesAndStandingStillGrantsTrading) {
    visit(false);
    const glm::vec3 start = hero().transform().position();
    EXPECT_FALSE(hero().CanSpendResurs());
    engine::InputSystem* input = engine::InputSystem::current();
    input->pressFinger(0, {540.0f, 500.0f});
    engine->step();
    input->moveFinger(0, {540.0f + 120.0f, 500.0f});
    engine->runFrames(60);
    EXPECT_EQ(hero().State(), State::walk);
    const glm::vec3 moved = hero().transform().position();
    EXPECT_GT(moved.x - start.x, 4.0f) << "about 6 units a second to the right";
    EXPECT_NEAR(moved.z, start.z, 0.05f);
    input->releaseFinger(0);
    engine->step();
    engine->runFrames(3);
    EXPECT_EQ(hero().State(), State::idle);
    EXPECT_FALSE(hero().CanSpendResurs());
    engine->runSeconds(0.55f);
    EXPECT_TRUE(hero().CanSpendResurs());
    EXPECT_NEAR(hero().transform().position().x, moved.x, 0.2f) << "no drift once released";
    holdStick({0.0f, 120.0f}, 10);
    EXPECT_FALSE(hero().CanSpendResurs()) << "moving takes the permission away until the next stop settles";
}

// A touch that starts on a button does not move the hero, and the UI lock keeps the stick from taking touches.
TEST_F(HeroControllerArcadeTest, ButtonsAndTheUiLockKeepTheStickStill) {
    game::ArcadeGameController& controller = visit(false);
    controller.StopAllUiClick();
    const glm::vec3 start = hero().transform().position();
    holdStick({120.0f, 0.0f}, 30);
    EXPECT_NEAR(glm::distance(hero().transform().position(), start), 0.0f, 0.01f);
    controller.StartAllUiClick();
    engine::InputSystem* input = engine::InputSystem::current();
    input->pressFinger(0, {540.0f, 500.0f});
    engine->step();
    input->moveFinger(0, {660.0f, 500.0f});
    engine->runFrames(10);
    EXPECT_EQ(hero().State(), State::walk);
    controller.StopAllUiClick();
    controller.StartAllUiClick();
    engine->runFrames(3);
    EXPECT_EQ(hero().State(), State::idle) << "lifting the lock lets go of a held stick";
    input->releaseFinger(0);
    engine->step();
}

// Without the node's tool the hero stands idle beside it.
TEST_F(HeroControllerArcadeTest, NoToolNoSwing) {
    visit(false);
    const game::ResursController& tree = node("Tree_0");
    walkTo(tree.transform().position(), 2.4f);
    engine->runSeconds(3.0f);
    EXPECT_EQ(hero().State(), State::idle);
    EXPECT_EQ(tree.UnitsLeft(), 5);
}

// With the axe owned the hero chops the tree it stands at; the items it drops fly to the hero and fill the
// backpack, and the first gain is in the arcade file at once.
TEST_F(HeroControllerArcadeTest, ChopsWoodWithTheAxeAndCarriesIt) {
    game::ArcadeGameController& controller = visit(true);
    const game::ResursController& tree = node("Tree_0");
    walkTo(tree.transform().position(), 2.4f);
    engine->runFrames(10);
    EXPECT_EQ(hero().State(), State::extract);
    const engine::GameObject* axe =
        hero().transform().find("Tools/axe") ? &hero().transform().find("Tools/axe")->gameObject() : nullptr;
    ASSERT_NE(axe, nullptr);
    EXPECT_TRUE(axe->activeSelf());
    engine->runSeconds(14.0f);
    EXPECT_TRUE(tree.IsEmpty()) << "15 swings of 1 empty a node of 5 units at 3 per unit";
    engine->runSeconds(3.0f);
    EXPECT_GE(controller.GetResurse(ResursTypeEnum::wood), 3) << "items that landed within reach were picked up";
    EXPECT_GE(readArcade().Wood, 1);
    EXPECT_EQ(hero().State(), State::idle) << "nothing left to chop in reach";
    // The empty node shows its regrow bar filling, and hides it again once regrown.
    engine::GameObject& progress = engine::GameObject::find("Tree_0")->transform().find("Progress")->gameObject();
    const auto* bar = progress.getComponentInChildren<game::InstancedProgressBar>(true);
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(progress.activeSelf());
    EXPECT_GT(bar->GetValue(), 0.0f);
    EXPECT_LT(bar->GetValue(), 1.0f);
    engine->runSeconds(10.0f);
    EXPECT_FALSE(tree.IsEmpty()) << "regrown after 10 s, hero or not";
    EXPECT_FALSE(progress.activeSelf());
    EXPECT_EQ(bar->GetValue(), 0.0f);
}

} // namespace
} // namespace sagebrush::test

namespace sagebrush::test {
namespace {

class ArcadeHeroFaceTest : public ArcadeFixture {};

// The face follows the selected face: a cell of the atlas, nothing drawn for -1, the last cell kept for an id past
// the atlas; it blinks now and then.
TEST_F(ArcadeHeroFaceTest, FaceFollowsTheSelection) {
    writeMain([](game::Save& record) { record.currFace = 2; });
    writeArcade([](game::SaveArcade& record) { record.FirstLoad = false; });
    game::ArcadeGameController& controller = enterArcade();
    waitForControls();
    const auto* face = hero().transform().find("Face")->gameObject().getComponent<engine::MeshRenderer>();
    const auto material = const_cast<engine::MeshRenderer*>(face)->material();
    ASSERT_NE(material, nullptr);
    EXPECT_EQ(material->mainTextureOffset(), glm::vec2(0.25f, 0.25f));
    EXPECT_EQ(material->mainTextureScale(), glm::vec2(0.25f, 0.25f));
    bool blinked = false;
    for (int frame = 0; frame < 6 * 60 && !blinked; ++frame) {
        engine->step();
        blinked = material->mainTextureOffset().y < 0.2f;
    }
    EXPECT_TRUE(blinked);
    controller.SwichFace(-1);
    engine->runFrames(2);
    EXPECT_EQ(material->mainTextureScale(), glm::vec2(0.0f, 0.0f));
    controller.SwichFace(0);
    engine->runFrames(2);
    EXPECT_EQ(material->mainTextureScale(), glm::vec2(0.25f, 0.25f));
    EXPECT_EQ(material->mainTextureOffset(), glm::vec2(0.0f, 0.75f));
}

} // namespace
} // namespace sagebrush::test

namespace sagebrush::test {
namespace {

class ArcadeHeroShootingTest : public ArcadeFixture {};

// A target in range draws the revolvers; the first shot comes half a second later and pushes the target away; a
// target out of range is let go.
TEST_F(ArcadeHeroShootingTest, ShootsATargetInRange) {
    writeArcade([](game::SaveArcade& record) { record.FirstLoad = false; });
    enterArcade();
    waitForControls();
    engine::GameObject* holder = engine::GameObject::find("ShootingTargets");
    ASSERT_NE(holder, nullptr);
    engine::GameObject& target = engine::GameObject::create("Bottle", &holder->transform());
    target.transform().setPosition(hero().transform().position() + glm::vec3(4.0f, 0.0f, 0.0f));
    auto& body = target.addComponent<engine::Rigidbody>();
    body.setUseGravity(false);
    engine->runFrames(2);
    EXPECT_EQ(hero().State(), game::HeroControllerArcade::HeroState::shoot);
    EXPECT_TRUE(hero().transform().find("Revolver_L")->gameObject().activeSelf());
    engine->runSeconds(0.4f);
    EXPECT_NEAR(body.velocity().x, 0.0f, 1e-4f) << "no shot before the pause has run out";
    engine->runSeconds(0.2f);
    EXPECT_GT(body.velocity().x, 0.0f) << "pushed away from the hero";
    target.transform().setPosition(hero().transform().position() + glm::vec3(20.0f, 0.0f, 0.0f));
    body.setVelocity(glm::vec3(0.0f));
    engine->runFrames(3);
    EXPECT_EQ(hero().State(), game::HeroControllerArcade::HeroState::idle);
    EXPECT_FALSE(hero().transform().find("Revolver_L")->gameObject().activeSelf());
}

} // namespace
} // namespace sagebrush::test
