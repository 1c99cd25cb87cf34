#include "../hero/CameraRigFixture.h"

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/hazards/TwistObject.h"
#include "game/hero/BulletTrailEffectSniper.h"
#include "game/opponents/EnemyHideManager.h"
#include "game/opponents/GrenadeLogic.h"
#include "game/opponents/Human_v2.h"
#include "game/opponents/MeshConteiner.h"
#include "game/ui/GrenadeWaitBar.h"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

using game::Human_v2;
using sagebrush::test::CameraRigFixture;

// The bundled levels of the newer opponents, played through the shot button: the water tower's snipers, the
// quarry's grenadiers and the prairie's horsemen.
class VariantScenesTest : public CameraRigFixture {
protected:
    static constexpr const char* kQuarry = "level_16";
    static constexpr const char* kWaterTower = "level_29";
    static constexpr const char* kPrairie = "level_37";

    // A shot into the sky raises the alarm and hurts no one; the hero is back in cover afterwards.
    void raiseAlarm() {
        pressShotButton();
        engine->runSeconds(0.5f);
        aimAt(rig->MainCamera()->transform().position() + glm::vec3(0.0f, 40.0f, 30.0f));
        lift();
        engine->runSeconds(1.0f);
    }
    void fireAt(const glm::vec3& point) {
        pressShotButton();
        engine->runSeconds(0.5f);
        aimAt(point);
        lift();
    }
    static Human_v2* variant(const std::string& name) { return dynamic_cast<Human_v2*>(human(name)); }
    static glm::vec3 partOf(const game::Human& figure, const std::string& path) {
        const engine::Transform* part = figure.transform().find(path);
        EXPECT_NE(part, nullptr) << path;
        return part != nullptr ? part->position() : figure.transform().position();
    }
    [[nodiscard]] float heroBarWidth() const {
        const engine::Transform* base = ui->transform().find("ShotWindows/Health/bar_base");
        const auto* rect = base != nullptr ? base->gameObject().getComponent<engine::RectTransform>() : nullptr;
        return rect != nullptr ? rect->sizeDelta().x : -1.0f;
    }
    static game::GrenadeLogic* grenadeInFlight() {
        for (game::GrenadeLogic* grenade : engine::findObjectsOfType<game::GrenadeLogic>()) {
            if (!grenade->IsDone()) {
                return grenade;
            }
        }
        return nullptr;
    }
};

// Hidden, the hero draws only harmless shots; out in the open he is hit firstShot seconds into the exposure,
// before the ordinary fire may hurt him, and the bar shows it.
TEST_F(VariantScenesTest, ASniperHitsOnlyTheExposedHero) {
    loadLevel(kWaterTower);
    Human_v2* sniper = variant("sniper_rifl_tower");
    ASSERT_NE(sniper, nullptr);
    raiseAlarm();
    const int full = hero->MaxHP();
    engine->runSeconds(2.0f * sniper->coverShot + 1.0f);
    EXPECT_GE(sniper->effectShot->playCount(), 2) << "a shot at the cover every coverShot seconds";
    EXPECT_EQ(hero->CurrHP(), full);
    EXPECT_EQ(heroBarWidth(), 500.0f);

    pressShotButton();
    ASSERT_TRUE(runUntil([&] { return hero->CurrHP() < full; }, sniper->firstShot + 1.5f))
        << "the sniper's shot lands while the hero aims";
    EXPECT_GT(hero->TimerToDamageHeroInner(), 0.0f) << "before any ordinary shot could count";
    EXPECT_EQ(heroBarWidth(), 450.0f) << "one step down the bar";
    lift();
}

// The sniper's tracers show where his shots go: the hidden hero's cover points, then a near miss around the
// exposed hero's chest mark.
TEST_F(VariantScenesTest, TheSnipersTracersStrikeTheCoverThenFlyAtTheExposedHero) {
    loadLevel(kWaterTower);
    Human_v2* sniper = variant("sniper_rifl_tower");
    ASSERT_NE(sniper, nullptr);
    const engine::Transform* chest = hero->transform().find("forShot");
    ASSERT_NE(chest, nullptr);
    // Tracers alive in the last frame looked at: one missing from it is a new shot (a spent tracer's memory may be
    // reused by a later one).
    std::vector<const game::BulletTrailEffectSniper*> seen;
    std::vector<glm::vec3> aims;
    const auto watch = [&] {
        std::vector<const game::BulletTrailEffectSniper*> now;
        for (const game::BulletTrailEffectSniper* trail : engine::findObjectsOfType<game::BulletTrailEffectSniper>()) {
            if (!trail->IsStart() && !trail->OnHitWall()) {
                continue;
            }
            now.push_back(trail);
            if (std::find(seen.begin(), seen.end(), trail) == seen.end()) {
                aims.push_back(trail->TargetForEffect());
            }
        }
        seen = now;
        return false;
    };
    raiseAlarm();
    runUntil(watch, 2.0f * sniper->coverShot + 1.0f);
    ASSERT_FALSE(aims.empty()) << "a tracer for every shot at the cover";
    const engine::GameObject* covers = engine::GameObject::find("targetForShot");
    ASSERT_NE(covers, nullptr);
    for (const glm::vec3& aim : aims) {
        const auto& points = covers->transform().children();
        EXPECT_TRUE(std::any_of(points.begin(), points.end(), [&](const engine::Transform* p) {
            return glm::distance(p->position(), aim) < 0.01f;
        })) << "a cover shot flies at one of the cover points";
    }

    aims.clear();
    const int full = hero->CurrHP();
    pressShotButton();
    ASSERT_TRUE(runUntil([&] { return watch() || hero->CurrHP() < full; }, sniper->firstShot + 1.5f));
    lift();
    watch();
    ASSERT_FALSE(aims.empty());
    const glm::vec3 aimed = aims.back();
    const glm::vec3 mark = chest->position();
    EXPECT_LE(std::abs(aimed.x - mark.x), 1.5f);
    EXPECT_LE(std::abs(aimed.y - mark.y), 1.5f);
    EXPECT_FLOAT_EQ(aimed.z, mark.z) << "the near miss is sideways and up or down only";
}

// The runner by the door waits for the tower's sniper to fall; the sniper's scope glint goes with him.
TEST_F(VariantScenesTest, KillingTheTowerSniperSendsTheDoorBanditOut) {
    loadLevel(kWaterTower);
    Human_v2* sniper = variant("sniper_rifl_tower");
    Human_v2* door = variant("bandit_door");
    ASSERT_TRUE(sniper != nullptr && door != nullptr);
    ASSERT_TRUE(sniper->scopeEffect);
    raiseAlarm();
    engine->runSeconds(3.0f);
    EXPECT_FALSE(door->IsAttempt());

    fireAt(partOf(*sniper, "head"));
    EXPECT_TRUE(sniper->IsDead());
    engine->runSeconds(1.0f);
    EXPECT_FALSE(sniper->scopeEffect) << "the glint is gone";
    EXPECT_TRUE(door->IsAttempt());
}

// A grenade shot in flight bursts and spares the hero; one that lands beside the exposed hero hurts him.
TEST_F(VariantScenesTest, AGrenadeShotDownSparesTheHeroAndOneThatLandsHurts) {
    loadLevel(kQuarry);
    Human_v2* grenadier = variant("grenadier_2");
    ASSERT_NE(grenadier, nullptr);
    raiseAlarm();
    ASSERT_TRUE(runUntil([&] { return grenadier->WaitBarAttackObject->gameObject().activeSelf(); }, 10.0f))
        << "the grenadier's countdown shows over his head";
    ASSERT_TRUE(runUntil([] { return grenadeInFlight() != nullptr; }, 6.0f));
    const int full = hero->MaxHP();

    pressShotButton();
    engine->runSeconds(0.4f);
    game::GrenadeLogic* grenade = grenadeInFlight();
    ASSERT_NE(grenade, nullptr) << "still in the air";
    const engine::Ref<game::GrenadeLogic> shot(grenade);
    aimAt(grenade->transform().position());
    lift();
    ASSERT_TRUE(shot);
    EXPECT_TRUE(shot->ShotDown());
    engine->runSeconds(3.0f);
    EXPECT_FALSE(shot) << "gone after its burst";
    EXPECT_EQ(hero->CurrHP(), full);

    // Out in the open for the next one, looking away from it.
    ASSERT_TRUE(runUntil([] { return grenadeInFlight() != nullptr; }, 15.0f));
    const engine::Ref<game::GrenadeLogic> landing(grenadeInFlight());
    pressShotButton();
    aimAt(rig->MainCamera()->transform().position() + glm::vec3(0.0f, 40.0f, 30.0f));
    ASSERT_TRUE(runUntil([&] { return !landing || landing->IsDone(); }, 6.0f));
    engine->step();
    EXPECT_LT(hero->CurrHP(), full) << "the landed grenade hurts the exposed hero";
    lift();
}

// The horseman waits his start delay, rides in, opens fire at his first shooting point and keeps riding and
// shooting through a pause; killed, his rider drops off and the horse rides its exit line and is gone.
TEST_F(VariantScenesTest, AHorsemanRidesThroughThePauseAndHisHorseLeavesWithoutHim) {
    loadLevel(kPrairie);
    Human_v2* horseman = variant("horseman_left");
    ASSERT_NE(horseman, nullptr);
    const engine::Ref<engine::GameObject> horse(horseman->gameObject());
    const glm::vec3 start = horseman->transform().position();
    raiseAlarm();
    EXPECT_LT(glm::distance(horseman->transform().position(), start), 1.0f) << "still waiting out his start delay";
    ASSERT_TRUE(runUntil([&] { return horseman->HorseShootingEnabled(); }, 10.0f));
    ASSERT_TRUE(runUntil([&] { return horseman->effectShot->playCount() > 0; }, 5.0f));

    controller->pause = true;
    const glm::vec3 pausedAt = horseman->transform().position();
    const int shotsBefore = horseman->effectShot->playCount();
    engine->runSeconds(6.0f);
    EXPECT_GT(glm::distance(horseman->transform().position(), pausedAt), 1.0f) << "the horse keeps riding";
    EXPECT_GT(horseman->effectShot->playCount(), shotsBefore) << "and its rider keeps shooting";
    controller->pause = false;

    engine::Transform* rider = horseman->transform().find("rider");
    ASSERT_NE(rider, nullptr);
    const engine::Ref<engine::GameObject> riderObject(rider->gameObject());
    horseman->addDamageExplosuv(true);
    engine->step();
    EXPECT_TRUE(horseman->IsDead());
    EXPECT_FALSE(riderObject->transform().isChildOf(horseman->transform())) << "the rider left the horse";
    EXPECT_FALSE(riderObject->transform().find("hips")->gameObject().getComponent<engine::Rigidbody>()->isKinematic());
    // Queued for clean-up and destroyed at the end of its exit ride: whichever comes first, nothing breaks.
    ASSERT_TRUE(runUntil([&] { return !horse; }, 20.0f)) << "the horse rides off and is gone";
    engine->runSeconds(8.0f);
    EXPECT_TRUE(riderObject) << "the rider's body stays where he fell";
}

// Early bodies are cleared after their time; the body of the kill that completes the level stays.
TEST_F(VariantScenesTest, BodiesAreClearedAndTheLastKillsBodyStays) {
    loadLevel(kPrairie);
    auto* cleaner = engine::findObjectOfType<game::EnemyHideManager>();
    ASSERT_NE(cleaner, nullptr);
    game::Human* wagon = human("bandit_wagon");
    const engine::Ref<engine::GameObject> wagonBody(wagon->gameObject());
    wagon->addDamageExplosuv(true);
    engine->runSeconds(cleaner->hideTimeOut + cleaner->hideTime + 0.5f);
    EXPECT_FALSE(wagonBody) << "cleared after its time";

    human("horseman_left")->addDamageExplosuv(true);
    human("horseman_right")->addDamageExplosuv(true);
    game::Human* target = human("target");
    const engine::Ref<engine::GameObject> lastBody(target->gameObject());
    target->addDamageExplosuv(true);
    EXPECT_TRUE(controller->LevelWIN() || controller->TargetDead());
    engine->runSeconds(cleaner->hideTimeOut + cleaner->hideTime + 1.0f);
    EXPECT_TRUE(lastBody) << "the completing kill's body stays";
}

TEST_F(VariantScenesTest, TheWindmillTurnsItsSailsEveryFrame) {
    loadLevel(kQuarry);
    engine::GameObject* windmill = engine::GameObject::find("Level_stuff/hazards/windmill");
    ASSERT_NE(windmill, nullptr);
    const auto* twist = windmill->getComponent<game::TwistObject>();
    ASSERT_NE(twist, nullptr);
    const glm::quat before = windmill->transform().localRotation();
    engine->runFrames(10);
    const float turned = glm::degrees(glm::angle(glm::inverse(before) * windmill->transform().localRotation()));
    EXPECT_NEAR(turned, 10.0f * twist->_speedRotation, 0.1f);
}

// The registry's corpse cleaner and the mesh store belong to their scene: after the next scene they read as gone,
// and a death in a scene without them still goes through.
TEST_F(VariantScenesTest, TheCleanerAndTheMeshStoreOfAFinishedSceneReadAsGone) {
    loadLevel(kPrairie);
    ASSERT_TRUE(game::EntitiesLocator::Instance().enemyHideManager);
    ASSERT_TRUE(game::MeshConteiner::meshCont);
    const engine::Ref<game::MeshConteiner> oldStore = game::MeshConteiner::meshCont;
    loadLevel("level_1");
    EXPECT_FALSE(game::EntitiesLocator::Instance().enemyHideManager) << "level_1 has no corpse cleaner";
    EXPECT_FALSE(oldStore);
    EXPECT_TRUE(game::MeshConteiner::meshCont) << "the new scene's own store";
    game::Human* bandit = human("bandit_1");
    ASSERT_NE(bandit, nullptr);
    bandit->addDamageExplosuv(true);
    engine->runSeconds(1.0f);
    EXPECT_TRUE(bandit->IsDead());
}

} // namespace
