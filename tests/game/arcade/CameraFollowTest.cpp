#include "ArcadeFixture.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "game/arcade/CameraFollow.h"

namespace sagebrush::test {
namespace {

class CameraFollowTest : public ArcadeFixture {
protected:
    void SetUp() override {
        ArcadeFixture::SetUp();
        writeArcade([](game::SaveArcade& record) { record.FirstLoad = false; });
        controller = &enterArcade();
        waitForControls(); // the first quest's target is shown first
        camera = engine::GameObject::find("Main Camera")->getComponent<game::CameraFollow>();
        arrow = engine::GameObject::find("QuestArrows")->transform().find("Arrow_default");
        ASSERT_NE(camera, nullptr);
        ASSERT_NE(arrow, nullptr);
    }
    game::ArcadeGameController* controller = nullptr;
    game::CameraFollow* camera = nullptr;
    engine::Transform* arrow = nullptr;
};

// The camera keeps its authored offset from the hero as the hero walks.
TEST_F(CameraFollowTest, FollowsTheHero) {
    const glm::vec3 offset = camera->transform().position() - hero().transform().position();
    holdStick({120.0f, 0.0f}, 60);
    engine->runSeconds(2.0f);
    EXPECT_NEAR(glm::distance(camera->transform().position() - hero().transform().position(), offset), 0.0f, 0.05f);
}

// A flight stops beside the target keeping the camera's height, locks the UI until it is back, hides the target
// and leaves the shared arrow on it with the target's box; a second flight asked meanwhile is ignored.
TEST_F(CameraFollowTest, FlightLocksTheUiAndIgnoresASecondOne) {
    engine::GameObject& target = engine::GameObject::create("QuestTarget");
    target.transform().setPosition({20.0f, 0.0f, 40.0f});
    auto& box = target.addComponent<engine::BoxCollider>();
    box.setSize({3.0f, 1.0f, 2.0f});
    engine::GameObject& other = engine::GameObject::create("OtherTarget");
    other.transform().setPosition({-30.0f, 0.0f, 5.0f});
    engine->runSeconds(1.0f);
    const glm::vec3 before = camera->transform().localPosition();

    camera->FolowToArraw(&target);
    EXPECT_TRUE(controller->StopAllClickToUi());
    EXPECT_TRUE(arrow->gameObject().activeSelf());
    EXPECT_TRUE(arrow->getComponent<engine::BoxCollider>()->enabled());
    EXPECT_FALSE(arrow->getComponent<engine::SphereCollider>()->enabled());
    EXPECT_EQ(arrow->getComponent<engine::BoxCollider>()->size(), glm::vec3(3.0f, 1.0f, 2.0f));
    engine->runSeconds(0.7f);
    const glm::vec3 there = camera->transform().localPosition();
    EXPECT_NEAR(there.x, 20.0f - 9.25f, 0.01f);
    EXPECT_NEAR(there.z, 40.0f - 28.0f, 0.01f);
    EXPECT_NEAR(there.y, before.y, 0.01f);

    camera->FolowToArraw(&other);
    engine->runSeconds(1.9f);
    EXPECT_TRUE(controller->StopAllClickToUi()) << "the first flight has not returned yet";
    engine->runSeconds(0.7f);
    EXPECT_FALSE(controller->StopAllClickToUi());
    EXPECT_FALSE(target.activeSelf());
    EXPECT_TRUE(other.activeSelf()) << "the ignored flight hid nothing";
    EXPECT_TRUE(arrow->gameObject().activeSelf());
    EXPECT_NEAR(glm::distance(camera->transform().localPosition(), before), 0.0f, 0.3f);
}

// A target without a box gets the sphere trigger.
TEST_F(CameraFollowTest, TargetWithoutBoxGetsTheSphere) {
    engine::GameObject& target = engine::GameObject::create("Spot");
    camera->ShowArraw(target);
    EXPECT_TRUE(arrow->getComponent<engine::SphereCollider>()->enabled());
    EXPECT_FALSE(arrow->getComponent<engine::BoxCollider>()->enabled());
    camera->HideArrow();
    EXPECT_FALSE(arrow->gameObject().activeSelf());
}

} // namespace
} // namespace sagebrush::test
