/*
 * Plays levels 6, 13 and 26 and checks their revolvers, gatling gun and cannon by pressing and
 * lifting a finger on the shot button. A test loads its level first, because that fills the weapon
 * pointer, then aims if it needs a target, presses, and steps the engine by frames or seconds.
 * Results are read back from the gun's state, the rig's state and the scene: the bullet bar, the
 * hero model, tracers and balls. The waits are chosen to fall on a known side of a gun's own
 * timings, so a changed timing can break a test.
 */
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/anim/Animator.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/hero/BulletTrailEffect.h"
#include "game/hero/CameraControll.h"
#include "game/hero/HeroController.h"
#include "game/level/EntitiesLocator.h"
#include "game/level/GameController.h"
#include "game/opponents/Human.h"
#include "game/ui/AimUI.h"
#include "game/ui/MainUI.h"
#include "game/weapons/CannonBullet.h"
#include "game/weapons/IWeapon.h"
#include "game/weapons/PistolsWeapon.h"

#include "game/hero/CameraRigFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace sagebrush::test {
namespace {

using Types = game::GameController::GameTypes;
using GunStates = game::IWeapon::GunStates;

// A bundled gun level played through the shot button, as a player holds and lifts the finger.
class GunLevelsTest : public CameraRigFixture {
protected:
    void loadGunLevel(int level, Types type) {
        loadLevel("level_" + std::to_string(level));
        ASSERT_EQ(controller->gameType, type) << "the build list's gun level moved";
        weapon = hero->Weapone();
        ASSERT_NE(weapon, nullptr) << "the hero found the weapon beside it";
    }
    // The crosshair's bullet bar, in bullets of 60 units.
    [[nodiscard]] int bulletsShown() const {
        // Adding 0.5 before the cast rounds to the nearest bullet: a bar 300 wide gives 5.5 and so
        // 5. A missing crosshair or bar gives -1, which cannot be mistaken for an empty magazine.
        const game::AimUI* aim = ui->mainAim.get();
        const engine::RectTransform* bar = aim != nullptr ? aim->BulletsRect() : nullptr;
        return bar != nullptr ? static_cast<int>(bar->sizeDelta().x / 60.0f + 0.5f) : -1;
    }
    [[nodiscard]] static bool active(const char* name) {
        // A name that finds no object gives false as well, so a false result does not prove that
        // the object exists.
        const engine::GameObject* object = engine::GameObject::find(name);
        return object != nullptr && object->activeInHierarchy();
    }
    [[nodiscard]] bool heroShown() const {
        // Reads the flag of the hero's first child itself, whatever the state of its parents; a
        // hero without children counts as hidden.
        const engine::Transform* model = hero->transform().child(0);
        return model != nullptr && model->gameObject().activeSelf();
    }
    [[nodiscard]] static int balls() {
        return static_cast<int>(engine::findObjectsOfType<game::CannonBullet>().size());
    }
    // Holds the aim at a figure's body from before the press, so the drag keeps it there.
    void aimAtBody(const std::string& name) {
        game::Human* figure = human(name);
        ASSERT_NE(figure, nullptr) << name;
        // The position is read once, so the aim does not follow a figure that walks on; aim again
        // after a long wait.
        aimAt(figure->transform().position() + glm::vec3(0.0f, 1.1f, 0.0f));
    }

    // Borrowed from the hero by loadGunLevel, and null until that has run.
    game::IWeapon* weapon = nullptr;
};

// The finger goes down once and is not lifted in this test, so the return to cover comes from the
// empty magazine and not from a release.
TEST_F(GunLevelsTest, TheRevolversFireWhileTheFingerIsHeldAndTheEmptyMagazineReloadsInCover) {
    loadGunLevel(6, Types::Pistol);
    pressShotButton();
    EXPECT_NE(weapon->GunState(), GunStates::Fire) << "the revolvers swing in first";
    engine->runSeconds(0.3f);
    ASSERT_EQ(weapon->GunState(), GunStates::Fire) << "the swing into aim completed";
    EXPECT_FALSE(heroShown()) << "the hero model is hidden while the revolvers aim";
    EXPECT_TRUE(active("CameraRig/Revolvers/revolver_main/revolver_hands"));

    // Six bullets, two per firing cycle of 0.4 s: the last one falls within 1.2 s of holding.
    std::vector<int> shown;
    // The 90 frames are a cap; the loop normally ends when the reload starts. A count is stored
    // when it differs from the last one, so the list starting at 5 means the first bullet has left
    // by the first step here, and two bullets lost in one frame would leave a gap.
    for (int frame = 0; frame < 90 && !rig->IsReloadAmo(); ++frame) {
        engine->step();
        if (shown.empty() || shown.back() != bulletsShown()) {
            shown.push_back(bulletsShown());
        }
    }
    ASSERT_TRUE(rig->IsReloadAmo()) << "the last bullet started the reload";
    EXPECT_EQ(shown, (std::vector<int>{5, 4, 3, 2, 1, 0})) << "the crosshair's bar counted each shot";
    EXPECT_EQ(weapon->GunState(), GunStates::Reload);
    EXPECT_TRUE(ui->reloadBar->activeSelf());
    EXPECT_FALSE(active("HELPER"));
    EXPECT_NE(rig->OperState(), game::CameraControll::StateOperType::aiming) << "back to cover for the reload";

    // The two waits bracket the reload: still running at 1.0 s, over by 1.6 s.
    engine->runSeconds(1.0f);
    EXPECT_TRUE(rig->IsReloadAmo()) << "the reload takes 1.5 s";
    engine->runSeconds(0.6f);
    EXPECT_FALSE(rig->IsReloadAmo());
    EXPECT_EQ(weapon->GunState(), GunStates::Idle);
    EXPECT_EQ(bulletsShown(), 6) << "the full magazine shows at once";
    EXPECT_FALSE(ui->reloadBar->activeSelf());
    EXPECT_TRUE(active("HELPER"));
    EXPECT_TRUE(heroShown());
}

TEST_F(GunLevelsTest, LiftingTheFingerStopsTheRevolversAndTheRigReturnsToCover) {
    loadGunLevel(6, Types::Pistol);
    pressShotButton();
    // Half a second outlasts the swing, done within 0.3 s, but not the 1.2 s that six bullets
    // last, so the state is Fire and not yet Reload.
    engine->runSeconds(0.5f);
    ASSERT_EQ(weapon->GunState(), GunStates::Fire);
    lift();
    // Counted after the lift, so shots fired during the hold do not matter.
    const int left = bulletsShown();
    engine->runSeconds(1.0f);
    EXPECT_EQ(bulletsShown(), left) << "no shot after the finger is up";
    EXPECT_EQ(weapon->GunState(), GunStates::ToIdle);
    EXPECT_EQ(rig->OperState(), game::CameraControll::StateOperType::idle);
    EXPECT_TRUE(heroShown());
}

TEST_F(GunLevelsTest, AnAimCutShortDuringTheSwingNeverArmsTheGunInCover) {
    loadGunLevel(6, Types::Pistol);
    // The cast reaches the timings of the concrete gun, and stops the test if the level carries
    // another weapon.
    auto* revolvers = dynamic_cast<game::PistolsWeapon*>(weapon);
    ASSERT_NE(revolvers, nullptr);
    // A long pause before the swing back, so the swing into aim would complete inside it.
    revolvers->times.handPause = 0.6f;
    pressShotButton();
    ASSERT_EQ(weapon->GunState(), GunStates::ToAim);
    killOpponents(); // the win sends the rig back to cover mid-swing
    // Gives the level a frame to react to the deaths before the win is read.
    engine->step();
    ASSERT_TRUE(controller->LevelWIN());
    EXPECT_EQ(weapon->GunState(), GunStates::ToIdle);
    // Longer than the swing into aim, shorter than the 0.6 s pause: a swing left running would
    // show up here as Fire.
    engine->runSeconds(0.5f);
    EXPECT_EQ(weapon->GunState(), GunStates::ToIdle) << "the cut-short swing did not arm the revolvers in cover";
    const int left = bulletsShown();
    // Carries the check to about 1 s, past the end of the pause, where a wrongly armed gun would
    // have spent bullets.
    engine->runSeconds(0.5f);
    EXPECT_EQ(bulletsShown(), left);
}

TEST_F(GunLevelsTest, TheGatlingGunFiresAtItsOwnPaceWhileHeldAndStopsInCover) {
    loadGunLevel(13, Types::Gatling);
    aimAtBody("boss");
    pressShotButton();
    // Each shot sends a tracer from the muzzle (the opponents' tracers come from far away).
    const engine::GameObject* muzzle =
        engine::GameObject::find("CameraRig/Gatling/gatling_base/gatling_top/gatling_muzzle");
    ASSERT_NE(muzzle, nullptr);
    std::vector<engine::Ref<game::BulletTrailEffect>> seen;
    std::vector<float> shotTimes;
    auto watch = [&] {
        for (game::BulletTrailEffect* tracer : engine::findObjectsOfType<game::BulletTrailEffect>()) {
            const engine::Ref<game::BulletTrailEffect> ref(tracer);
            // A tracer is judged by its place on the frame it is first seen, then remembered
            // whether near or far. Testing it again later could count an opponent's tracer as it
            // flies past the muzzle.
            if (std::find(seen.begin(), seen.end(), ref) == seen.end()) {
                seen.push_back(ref);
                if (glm::distance(tracer->transform().position(), muzzle->transform().position()) < 5.0f) {
                    shotTimes.push_back(engine::Time::time());
                }
            }
        }
    };
    for (int frame = 0; frame < 60; ++frame) {
        engine->step();
        watch();
    }
    // A delay of 0.12 s allows about eight shots in the 60 frames, less the swing, so four is a
    // loose lower bound.
    ASSERT_GE(shotTimes.size(), 4u) << "the held finger kept the gun firing";
    for (std::size_t i = 1; i < shotTimes.size(); ++i) {
        // Shots fall on whole frames, so one frame of slack is given: the limit is about 0.103 s.
        // A gap of 7 frames (0.117 s) passes, 6 frames (0.1 s) fails.
        EXPECT_GE(shotTimes[i] - shotTimes[i - 1], 0.12f - 1.0f / 60.0f) << "no faster than its fire delay";
    }
    lift();
    engine->runSeconds(1.0f);
    EXPECT_EQ(rig->OperState(), game::CameraControll::StateOperType::idle) << "back in cover after the release";
    const std::size_t fired = shotTimes.size();
    for (int frame = 0; frame < 30; ++frame) {
        engine->step();
        watch();
    }
    EXPECT_EQ(shotTimes.size(), fired) << "no shots from cover";
}

TEST_F(GunLevelsTest, TheGatlingGunSwingsInSpinsItsCrankWhileMannedAndParksItAfterTheAim) {
    loadGunLevel(13, Types::Gatling);
    const engine::GameObject* crankObject =
        engine::GameObject::find("CameraRig/Gatling/gatling_base/gatling_top/gatling_crank");
    ASSERT_NE(crankObject, nullptr);
    const engine::Transform* crank = &crankObject->transform();
    // Whether the crank turned over the next frame.
    auto turning = [&] {
        // Each call advances the game by one frame. The dot product of two unit quaternions is the
        // cosine of half the angle between them, and its sign carries no meaning, hence the abs.
        // The threshold makes a turn of more than about 0.16 degrees in a frame count as turning.
        const glm::quat before = crank->localRotation();
        engine->step();
        return glm::abs(glm::dot(before, crank->localRotation())) < 0.999999f;
    };
    EXPECT_FALSE(turning()) << "the crank rests in cover";
    // Shots into the sky kill nobody; a win would send the rig to cover and cut the aim short.
    aimAt(rig->MainCamera()->transform().position() + glm::vec3(0.0f, 40.0f, 10.0f)); // over every head
    pressShotButton();
    EXPECT_EQ(weapon->GunState(), GunStates::ToAim);
    EXPECT_TRUE(heroShown()) << "the hero stays in sight at the start of the swing";
    ASSERT_TRUE(runUntil([&] { return weapon->GunState() == GunStates::Fire; }, 1.0f)) << "the swing ends in aim";
    EXPECT_FALSE(heroShown()) << "the gunner's body is hidden behind the gun";
    engine->runSeconds(0.4f); // the crank is up to speed a third of a second into the aim
    EXPECT_TRUE(turning()) << "the held finger turns the crank";
    lift();
    ASSERT_TRUE(runUntil([&] { return rig->OperState() == game::CameraControll::StateOperType::idle; }, 1.5f));
    // The gun still reports ToIdle once the rig itself is idle, so the two states have to be
    // checked separately.
    EXPECT_EQ(weapon->GunState(), GunStates::ToIdle);
    EXPECT_TRUE(runUntil([&] { return heroShown(); }, 1.0f)) << "the gunner's body is back once the gun swung away";
    ASSERT_TRUE(runUntil([&] { return !turning(); }, 5.0f)) << "the crank parks once the aim is over";
    // A second look tells a parked crank from one that merely turned too little in a single frame.
    engine->runSeconds(0.5f);
    EXPECT_FALSE(turning()) << "and stays parked";
}

TEST_F(GunLevelsTest, TheCannonFiresOnReleaseOnlyOnceAimedAndTheBallBlastsWhatItReaches) {
    loadGunLevel(26, Types::Cannon);
    aimAtBody("bandit_3");
    pressShotButton();
    lift(); // before the swing into aim has completed
    engine->step();
    EXPECT_EQ(balls(), 0) << "a release during the swing fires nothing";
    // Lets the rig settle after the short press, so that the second press starts a new swing.
    engine->runSeconds(1.0f);

    game::Human* bandit = human("bandit_3");
    ASSERT_NE(bandit, nullptr);
    // The bandit may have moved during that second, and the earlier aim was at a fixed point.
    aimAtBody("bandit_3");
    pressShotButton();
    engine->runSeconds(0.4f);
    ASSERT_EQ(weapon->GunState(), GunStates::Fire);
    lift();
    EXPECT_EQ(balls(), 1) << "one ball per release";
    ASSERT_TRUE(runUntil([&] { return bandit->IsDead(); }, 1.5f)) << "the ball's blast killed the bandit";
    // The ball was launched before the kill, so two more seconds put it past its lifetime however
    // quickly the bandit died.
    engine->runSeconds(2.0f);
    EXPECT_EQ(balls(), 0) << "a ball lives 2 s";
}

} // namespace
} // namespace sagebrush::test
