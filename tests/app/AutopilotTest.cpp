/*
 * Lets the autopilot play the first level in a headless engine and checks its behaviour from
 * outside, through touches, the rig's shot count and the level controller. Every loop lets the
 * pilot act and then steps the engine, so what is read afterwards is the result of that frame's
 * input. One test plays until the next scene loads; the other moves a bystander in front of a
 * bandit and watches that neither is shot.
 */
#include "app/Autopilot.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/SceneManager.h"
#include "engine/Transform.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/PointerActions.h"
#include "game/hero/CameraControll.h"
#include "game/level/GameController.h"
#include "game/opponents/Human.h"
#include "game/services/TimerForAds.h"
#include "game/ui/ButtonToShotUI.h"
#include "support/HeadlessEngine.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

using sagebrush::test::TempDir;

// The first rifle level from its bundled scene, the autopilot as the only player, no ads (the silent ad SDK).
class AutopilotTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::setEcho(false);
        engine = sagebrush::test::startHeadlessEngine(sagebrush::test::contentDir(), data.path(), true);
        // Loaded by build index, the same number scene() returns, so the loops run while it is 1
        // and a win shows as 2.
        engine::SceneManager::loadScene(1);
    }
    void TearDown() override { engine.reset(); }

    [[nodiscard]] static int scene() { return engine::SceneManager::activeScene().buildIndex; }

    TempDir data;
    std::unique_ptr<engine::Engine> engine;
};

TEST_F(AutopilotTest, WinsLevelOneWithTheShotButtonADragAndTheClaimButton) {
    app::Autopilot pilot(app::Autopilot::Style{});
    std::optional<glm::vec2> firstPress;
    std::optional<glm::vec2> shotButton;
    int rigShots = 0;
    bool dragged = false;
    // At most 3,600 frames; leaving the scene ends the loop early, and the assertion after it
    // tells the two endings apart.
    for (int frame = 0; frame < 60 * 60 && scene() == 1; ++frame) {
        pilot.act();
        engine->step();
        for (const engine::Touch& touch : engine::InputSystem::current()->touches()) {
            // Only the first press is kept, and the button's screen point is taken in the same
            // frame, so the exact comparison below is not upset by later movement of the
            // interface.
            if (touch.phase == engine::TouchPhase::Began && !firstPress) {
                firstPress = touch.position;
                shotButton = engine::ui::screenPoint(
                    app::Autopilot::pathOf(engine::findObjectOfType<game::ButtonToShotUI>()->gameObject()));
            }
            dragged = dragged || touch.phase == engine::TouchPhase::Moved;
        }
        if (const game::CameraControll* rig = engine::findObjectOfType<game::CameraControll>()) {
            // The maximum is kept because the rig of the next level may already be the one found
            // after the last step, with a count that starts over.
            rigShots = std::max(rigShots, rig->ShotCount());
        }
    }
    ASSERT_EQ(scene(), 2) << "level 1 won, claimed, and the next level loaded";
    ASSERT_TRUE(firstPress && shotButton);
    EXPECT_EQ(*firstPress, *shotButton) << "the finger went down on the shot button";
    EXPECT_TRUE(dragged);
    EXPECT_GT(rigShots, 0);
    // Compares two independent counts: shots seen by the rig and finger lifts counted by the
    // pilot.
    EXPECT_EQ(rigShots, pilot.shotsReleased()) << "every shot came from a lifted finger";
    ASSERT_FALSE(pilot.taps().empty());
    EXPECT_EQ(pilot.taps().back(), "UI/Canvas/VICTORY_window/CLAIM_NO_AD_Button")
        << "with no ad ready the plain claim is taken";
}

TEST_F(AutopilotTest, HoldsFireWhileABystanderStandsInTheLineOfFire) {
    // One frame passes before objects are looked up by path in the newly loaded scene.
    engine->step();
    engine::GameObject* civil = engine::GameObject::find("Level_stuff/human/civil");
    engine::GameObject* bandit = engine::GameObject::find("Level_stuff/human/bandit_1");
    ASSERT_NE(civil, nullptr);
    ASSERT_NE(bandit, nullptr);
    // Halfway between the hero and the nearest bandit, covering head and body alike.
    const glm::vec3 eye = engine::findObjectOfType<game::CameraControll>()->MainCamera()->transform().position();
    const glm::vec3 far = bandit->transform().position();
    // Only x and z are averaged; the height is the bandit's own. With the eye at x 0 and the
    // bandit at x 10, the bystander stands at x 5.
    civil->transform().setPosition({(eye.x + far.x) / 2.0f, far.y, (eye.z + far.z) / 2.0f});

    app::Autopilot pilot(app::Autopilot::Style{});
    const engine::Ref<game::Human> bystander(civil->getComponent<game::Human>());
    const engine::Ref<game::Human> covered(bandit->getComponent<game::Human>());
    int kills = 0;
    for (int frame = 0; frame < 20 * 60 && scene() == 1; ++frame) {
        pilot.act();
        engine->step();
        const game::GameController* controller = game::GameController::gameController.get();
        ASSERT_NE(controller, nullptr);
        // Checked every frame, so a failure names the first frame in which the bystander was dead.
        ASSERT_FALSE(controller->CivilDead()) << "frame " << frame;
        ASSERT_TRUE(bystander && !bystander->IsDead());
        kills = controller->CountKillEnemy();
    }
    // A pilot that never fired would pass the checks on the bystander and the covered bandit, so
    // shots and kills elsewhere are required too.
    EXPECT_GT(pilot.shotsReleased(), 0);
    EXPECT_GT(kills, 0) << "the bandits in the open were shot";
    EXPECT_FALSE(covered->IsDead()) << "the covered one was left alone";
}

} // namespace
