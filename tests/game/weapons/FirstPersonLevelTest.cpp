/*
 * Plays the bundled bonus level with simulated fingers and checks firing, reloading, the reload
 * sounds and the limits of the aim. load() brings in the scene and collects the controller, the
 * camera control, the UI and the head. The tests press, move or lift fingers and then step the
 * engine, since input takes effect on a frame. Firing is read from a flag on each hand's animator,
 * and shots are counted by the icons left in the bullet row. Nothing here may use the collected
 * pointers before load() has run.
 */
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/Transform.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioRecord.h"
#include "engine/audio/AudioSource.h"
#include "engine/input/InputSystem.h"
#include "game/hero/CameraControllFps.h"
#include "game/level/EntitiesLocator.h"
#include "game/level/GameController.h"
#include "game/ui/MainUI.h"

#include "support/GameFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace sagebrush::test {
namespace {

using Types = game::GameController::GameTypes;

// The bundled first-person level: a finger anywhere on the scene turns the head and keeps both revolvers firing.
class FirstPersonLevelTest : public GameFixture {
protected:
    // The index given to loadScene; the scene behind it is named "level_19(b)".
    static constexpr int kBonusLevel = 19;

    // Loads the scene over two steps. The first makes its objects available, so the rig can be
    // turned before the second step lets the head record its starting direction; turning it later
    // would test a different start.
    void load(const glm::vec3& rigTurn = glm::vec3(0.0f)) {
        engine::SceneManager::loadScene(kBonusLevel);
        engine->step();
        if (rigTurn != glm::vec3(0.0f)) {
            // Turned in the scene data, before anything reads the head's start.
            engine::GameObject* rig = engine::GameObject::find("FpsRig");
            ASSERT_NE(rig, nullptr);
            rig->transform().setLocalEulerAngles(rigTurn);
        }
        engine->step();
        // Fetched after the second step, when the level's objects have registered themselves.
        controller = game::GameController::gameController.get();
        ASSERT_NE(controller, nullptr);
        ASSERT_EQ(controller->gameType, Types::Bonus);
        fps = game::EntitiesLocator::Instance().cameraControllFps.get();
        ASSERT_NE(fps, nullptr);
        ui = game::EntitiesLocator::Instance().mainUI.get();
        ASSERT_NE(ui, nullptr);
        head = engine::GameObject::find("FpsRig/FPS_char");
        ASSERT_NE(head, nullptr);
    }
    static engine::InputSystem& input() { return *engine::InputSystem::current(); }
    // Turns a position given as fractions of the screen into pixels, so the tests do not depend on
    // the configured size. On a 1000 by 2000 screen {0.5, 0.6} becomes {500, 1200}.
    [[nodiscard]] glm::vec2 screen(glm::vec2 viewport) const {
        const engine::EngineConfig& config = engine->config();
        return viewport * glm::vec2(static_cast<float>(config.screenWidth), static_cast<float>(config.screenHeight));
    }
    // Bullet icons still shown in the revolver row.
    [[nodiscard]] int iconsShown() const {
        // Each icon's own active flag is counted, whether or not the row itself is shown. A
        // missing row counts as zero.
        const engine::GameObject* row = ui->PistolBullCount();
        int shown = 0;
        if (row != nullptr) {
            for (const engine::Transform* icon : row->transform().children()) {
                shown += icon->gameObject().activeSelf() ? 1 : 0;
            }
        }
        return shown;
    }
    // The parameter name has to match the animator's spelling exactly. A missing hand or animator
    // reads as not firing, so a false result says something only where the hand is known to exist.
    [[nodiscard]] static bool handFiring(const char* hand) {
        const engine::GameObject* object = engine::GameObject::find(std::string("FpsRig/FPS_char/") + hand);
        const engine::Animator* animator = object != nullptr ? object->getComponent<engine::Animator>() : nullptr;
        return animator != nullptr && animator->getBool("shoting");
    }

    // Filled by load() and owned by the scene, so these pointers are valid only while that scene
    // is loaded.
    game::GameController* controller = nullptr;
    game::CameraControllFps* fps = nullptr;
    game::MainUI* ui = nullptr;
    engine::GameObject* head = nullptr;
};

TEST_F(FirstPersonLevelTest, AHeldFingerFiresBothHandsInTurnUntilTheMagazineEmptiesThenTheHandsReload) {
    load();
    EXPECT_EQ(controller->CountAmo(), 6) << "the magazine is the canvas's bullet row";
    input().pressFinger(0, screen({0.5f, 0.6f}));
    engine->step();
    EXPECT_TRUE(ui->PistolBullCount()->activeSelf()) << "the first touch shows the bullet row";
    EXPECT_TRUE(handFiring("R_hand"));
    // Both hands draw on the same magazine and take turns, so the left one starts a moment after
    // the right.
    ASSERT_TRUE(runUntil([&] { return handFiring("L_hand"); }, 0.5f)) << "the right hand hands over to the left";
    ASSERT_TRUE(runUntil([&] { return fps->IsReloadAmo(); }, 3.0f)) << "the sixth shot empties the magazine";
    // An empty row, two still hands and a visible reload bar together mark the reload, although
    // the finger is still down.
    EXPECT_EQ(iconsShown(), 0);
    EXPECT_FALSE(handFiring("R_hand"));
    EXPECT_FALSE(handFiring("L_hand"));
    EXPECT_TRUE(ui->reloadBar->activeSelf());
    // The reload clip ends the reload; the finger still down fires again.
    ASSERT_TRUE(runUntil([&] { return !fps->IsReloadAmo(); }, 2.0f));
    // The row is full again at the moment the reload ends, before the held finger fires the next
    // shot.
    EXPECT_EQ(iconsShown(), 6);
    EXPECT_TRUE(runUntil([&] { return iconsShown() < 6; }, 1.0f)) << "firing resumed with the finger down";
    input().releaseFinger(0);
    engine->step();
    EXPECT_FALSE(handFiring("R_hand"));
    EXPECT_FALSE(handFiring("L_hand"));
    // A held finger spent a bullet within 1 s above, so the same time without a change shows that
    // firing has stopped.
    const int left = iconsShown();
    engine->runSeconds(1.0f);
    EXPECT_EQ(iconsShown(), left) << "nothing fires with the finger up";
}

// The bonus scenes carry "(b)" in their names: the hands' reload sounds play there, and the analytics name the
// level without it.
TEST_F(FirstPersonLevelTest, TheReloadTurnsTheCylindersWithALoopAndClosesThemWithAClick) {
    load();
    EXPECT_EQ(engine::SceneManager::activeScene().name, "level_19(b)");
    engine::GameObject* hand = engine::GameObject::find("FpsRig/FPS_char/R_hand");
    ASSERT_NE(hand, nullptr);
    // Searches the hand's audio sources afresh on every call, because they come and go with the
    // reload. The loop flag and the clip path tell the turning cylinders from the closing click.
    auto loopPlaying = [hand] {
        for (const engine::AudioSource* source : hand->getComponents<engine::AudioSource>()) {
            if (source->loop && source->isPlaying() && source->clip() != nullptr &&
                source->clip()->path() == "sound/Hero_pistol/Revolver_reload") {
                return true;
            }
        }
        return false;
    };
    input().pressFinger(0, screen({0.5f, 0.6f}));
    engine->step();
    // Firing alone must not start the reload loop.
    EXPECT_FALSE(loopPlaying());
    ASSERT_TRUE(runUntil([&] { return fps->IsReloadAmo(); }, 3.0f));
    const auto start = analytics.named("level_start");
    ASSERT_EQ(start.size(), 1u);
    const auto fields = RecordingAnalytics::texts(start[0]);
    // Looked up by name, so the position of level_name among the fields does not matter.
    const auto name = std::find_if(fields.begin(), fields.end(), [](const auto& f) { return f.first == "level_name"; });
    ASSERT_NE(name, fields.end());
    EXPECT_EQ(name->second, "level_19");
    // Lifted during the reload, so the hands do not fire again afterwards and a second reload
    // cannot add to the sound counts below.
    input().releaseFinger(0);
    ASSERT_TRUE(runUntil(loopPlaying, 0.2f)) << "the cylinders turn as the reload clip starts";
    // The click belongs to the end of the reload, so it must not have played while the cylinders
    // are still turning.
    EXPECT_EQ(engine::AudioRecord::count("sound/Hero_pistol/Revolvers_close"), 0);
    ASSERT_TRUE(runUntil([&] { return !fps->IsReloadAmo(); }, 2.0f));
    EXPECT_FALSE(loopPlaying());
    EXPECT_EQ(engine::AudioRecord::count("sound/Hero_pistol/Revolver_reload"), 1);
    EXPECT_EQ(engine::AudioRecord::count("sound/Hero_pistol/Revolvers_close"), 1);
    engine->runSeconds(1.0f);
    EXPECT_TRUE(hand->getComponents<engine::AudioSource>().empty()) << "both sources go once they have played";
}

TEST_F(FirstPersonLevelTest, AFingerTakingOverTheTouchStopsTheHandsAndTheyStayStoppedOnceItLifts) {
    load();
    input().pressFinger(0, screen({0.5f, 0.6f}));
    engine->runFrames(10);
    ASSERT_TRUE(handFiring("R_hand"));
    // The second finger goes down while the first still holds, so lifting the first leaves a touch
    // that did not begin the drag.
    input().pressFinger(1, screen({0.3f, 0.6f}));
    engine->step();
    input().releaseFinger(0);
    engine->step(); // finger 1 is touch 0 now: the drag ends
    input().releaseFinger(1);
    engine->step();
    // Lifting the last finger must not set the hands going again after the takeover stopped them.
    EXPECT_FALSE(handFiring("R_hand"));
    EXPECT_FALSE(handFiring("L_hand"));
    const int left = iconsShown();
    engine->runSeconds(1.5f);
    EXPECT_EQ(iconsShown(), left) << "no finger is down, so nothing fires";
    // A magazine emptied unseen would have started a reload, so this backs up the icon count.
    EXPECT_FALSE(fps->IsReloadAmo());
}

TEST_F(FirstPersonLevelTest, TheAimLimitsHoldAroundTheHeadsStartUnderATurnedParent) {
    // The parent is pitched by 10 and turned by 40 degrees, so limits measured in world space
    // would give other numbers than those expected below.
    load({10.0f, 40.0f, 0.0f});
    // The head's local pitch before any drag; the upper limit is measured from it.
    const float startPitch = engine::Transform::toEuler(head->transform().localRotation()).x;
    // Two long drags up and to the right: past both limits.
    for (int drag = 0; drag < 2; ++drag) {
        // Each drag covers 60 % of the screen both ways, and the second after it lets the aim
        // settle against the limits.
        input().pressFinger(0, screen({0.3f, 0.3f}));
        engine->step();
        input().moveFinger(0, screen({0.9f, 0.9f}));
        engine->runSeconds(1.0f);
        // Lifting the finger between the drags makes the second a new drag. After the last one it
        // stays down until the aim has been read.
        if (drag == 0) {
            input().releaseFinger(0);
            engine->step();
        }
    }
    const glm::vec3 aim = engine::Transform::toEuler(fps->LerpOperator());
    // Brings an angle above 180 into the negative range, so that a pitch of 350 compares as -10.
    auto wrap = [](float degrees) { return degrees > 180.0f ? degrees - 360.0f : degrees; };
    EXPECT_NEAR(wrap(aim.x), startPitch - 10.0f, 0.01f) << "up to 10 degrees above the start pitch";
    // The 32 degrees are local to the parent; its own 40 degrees are not added, which would give
    // 72.
    EXPECT_NEAR(wrap(aim.y), 32.0f, 0.01f) << "32 degrees right of the start";
    input().releaseFinger(0);
    engine->step();
}

} // namespace
} // namespace sagebrush::test
