/*
 * Puts opponents, targets and civilians from their prefabs into a level built in code and checks
 * hit rules, shields, death reports, corpse cleaning, routes, patrols, volleys and reloads. The
 * usual order is level, spawn, field changes, one frame so the figures start, then the alarm or a
 * shot, and finally time run forward until the effect can be read. Some rules depend on the level
 * type, so the tests pick the type first. Shots go through a helper that also waits out the hit
 * guard, which means that each of them moves the game clock.
 */
#include "game/level/LevelFixture.h"

#include "engine/Engine.h"
#include "engine/Resources.h"
#include "engine/anim/Animator.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/ParticleSystem.h"
#include "game/hero/BulletTrailEffect.h"
#include "game/opponents/EnemyHideManager.h"
#include "game/opponents/RagdollController.h"
#include "game/opponents/WaveManager.h"
#include "game/ui/HealthBar.h"

#include <string>

namespace {

using game::GameController;
using game::Human;
using sagebrush::test::LevelFixture;
using Types = game::GameController::GameTypes;

// A level with the opponents' scene contract: the hero's target points, a corpse cleaner and route points.
class HumanTest : public LevelFixture {
protected:
    // Makes the level first, then the objects that figures deal with. The shot targets include a
    // child named collider_wall beside the head and chest points, so the tracer test can tell
    // whether it is left out.
    GameController& level(Types type = Types::Sniper) {
        GameController& controller = makeLevel(type);
        engine::GameObject& targets = engine::GameObject::create("targetForShot");
        engine::GameObject::create("point_head", &targets.transform()).transform().setPosition({0, 1.6f, 0});
        engine::GameObject::create("collider_wall", &targets.transform());
        engine::GameObject::create("point_chest", &targets.transform()).transform().setPosition({0, 1.2f, 0});
        cleaner = &engine::GameObject::create("EnemyHideManager").addComponent<game::EnemyHideManager>();
        points = &engine::GameObject::create("points").transform();
        return controller;
    }

    // An opponent from its content template, placed in the level's opponent folder.
    Human& spawn(const std::string& path, const std::string& name, const glm::vec3& position = glm::vec3(0.0f)) {
        const engine::Prefab* prefab = engine::Resources::load(path);
        EXPECT_NE(prefab, nullptr) << path;
        engine::GameObject& object = engine::instantiate(*prefab, position, glm::quat(1, 0, 0, 0), humans);
        object.setName(name);
        return *object.getComponent<Human>();
    }

    engine::Ref<engine::Transform> point(const std::string& name, const glm::vec3& position) {
        engine::GameObject& object = engine::GameObject::create(name, points);
        object.transform().setPosition(position);
        return engine::Ref<engine::Transform>(object.transform());
    }

    // Takes the struck object itself, not a path, so it also serves objects that belong to no
    // figure.
    static engine::RaycastHit hitOn(engine::GameObject& part) {
        engine::RaycastHit hit;
        hit.gameObject = engine::Ref<engine::GameObject>(part);
        hit.collider = engine::Ref<engine::Collider>(part.getComponent<engine::Collider>());
        hit.rigidbody = engine::Ref<engine::Rigidbody>(part.getComponent<engine::Rigidbody>());
        hit.point = part.transform().position();
        return hit;
    }
    static engine::GameObject& part(Human& human, const std::string& path) {
        engine::Transform* found = human.transform().find(path);
        EXPECT_NE(found, nullptr) << path;
        return found->gameObject();
    }
    // A hit with the hit guard of the previous one run out.
    void shoot(Human& human, const std::string& path, int damage) {
        const engine::RaycastHit hit = hitOn(part(human, path));
        human.addDamage(&hit, glm::vec3(0, 1.6f, -20), damage);
        // The wait follows the hit, so what a test reads after this call is the state a guard time
        // later: figures have moved on, timers have run, and the next shot counts in full.
        engine->runSeconds(Human::kHitGuard + 0.05f);
    }
    // Plays of the muzzle effect stand in for shots fired. A figure without the effect reports 0.
    static int muzzleShots(const Human& human) { return human.effectShot ? human.effectShot->playCount() : 0; }
    [[nodiscard]] int power() const { return hero->GetDamagePower(); }

    game::EnemyHideManager* cleaner = nullptr;
    engine::Transform* points = nullptr;
};

// --- Hit points, head shots, shield ---------------------------------------------------------------------------------

TEST_F(HumanTest, SniperFigureSurvivesOneBodyShotAndFallsToTheSecond) {
    GameController& controller = level(Types::Sniper);
    Human& bandit = spawn("prebaf/Enemies/Bandit_pistol", "bandit");
    engine->step();
    // The product is cut to a whole number. A power of 10 gives 12 points, so one body shot leaves
    // 2 and the second kills; a power of 4 would give 4.8, cut to 4, and one shot would be enough.
    const int hp = static_cast<int>(static_cast<float>(power()) * 1.2f);
    ASSERT_EQ(bandit.MaxHP(), hp);
    ASSERT_GT(hp, power()) << "at any power of 5 or more one body shot is not enough";

    shoot(bandit, "hips", power());
    EXPECT_EQ(bandit.CurrHP(), hp - power());
    EXPECT_FALSE(bandit.IsDead());
    EXPECT_TRUE(bandit.HealthBarObject() != nullptr && bandit.HealthBarObject()->activeSelf()) << "a hit shows the bar";
    shoot(bandit, "hips", power());
    EXPECT_TRUE(bandit.IsDead());
    EXPECT_EQ(controller.CountKillEnemy(), 1);
    EXPECT_EQ(controller.HeadShotCount(), 0);
    // The hit that kills puts the bar away at once instead of leaving it to its timer.
    EXPECT_FALSE(bandit.HealthBarObject()->activeSelf());
    EXPECT_TRUE(bandit.getComponent<game::RagdollController>()->physicsEnabled());
    EXPECT_FALSE(part(bandit, "hips").getComponent<engine::Rigidbody>()->isKinematic());
}

TEST_F(HumanTest, HeadShotRulesByLevelType) {
    struct Case {
        Types type;
        Human::HumanBanditType role;
        bool kills;
    };
    const Case cases[] = {
        {Types::Sniper, Human::HumanBanditType::idleShot, true},  // any non-boss dies
        {Types::Sniper, Human::HumanBanditType::boss, false},     // double damage only
        {Types::SlowBullet, Human::HumanBanditType::boss, true},  // every head shot kills
        {Types::Pistol, Human::HumanBanditType::idleShot, false}, // double damage only
    };
    for (const Case& c : cases) {
        // Names the failing case in one number: level type times ten plus role.
        SCOPED_TRACE(static_cast<int>(c.type) * 10 + static_cast<int>(c.role));
        TearDown(); // a fresh level per case
        SetUp();
        GameController& controller = level(c.type);
        // Set before the spawn, so the figure starts with the raised health.
        controller.maxHPEnemy = 1000; // a pistol figure survives a doubled shot
        Human& figure = spawn(
            c.role == Human::HumanBanditType::boss ? "prebaf/Enemies/Boss" : "prebaf/Enemies/Bandit_pistol", "figure");
        engine->step();
        const int before = figure.CurrHP();
        // The same 30 points are used in each case. They are fatal only where the rule kills
        // outright; elsewhere the figure loses 60 and lives.
        shoot(figure, "head", 30);
        EXPECT_EQ(figure.IsDead(), c.kills);
        if (!c.kills) {
            EXPECT_EQ(figure.CurrHP(), before - 60) << "a head shot deals double";
        }
        // A doubled but survived head shot does not raise the counter, so the counter follows
        // head-shot kills, not hits on the head.
        EXPECT_EQ(controller.HeadShotCount(), c.kills ? 1 : 0) << "the head-shot effect only for a kill";
    }
}

TEST_F(HumanTest, HeadShotHitNames) {
    level();
    Human& target = spawn("prebaf/Enemies/Target", "target");
    engine::GameObject& loose = engine::GameObject::create("loose");
    // Its name begins like a head, but its parent is the top of the hierarchy, so the test has to
    // cope with a chain of parents that ends early.
    engine::GameObject& alone = engine::GameObject::create("head_alone", &loose.transform());
    struct Case {
        engine::GameObject* object;
        bool head;
    };
    const Case cases[] = {
        {&part(target, "head"), true},
        {&part(target, "Targets_hats/hat_2/hat_mesh"), true}, // an alternative hat of the holder
        {&part(target, "hips"), false},
        {&alone, false}, // no grandparent: no head shot
    };
    for (const Case& c : cases) {
        // The check is static and is called here without a frame having run, so it can rest only
        // on the struck object and its place in the hierarchy.
        EXPECT_EQ(Human::IsHeadShotHit(hitOn(*c.object)), c.head) << c.object->name();
    }
}

TEST_F(HumanTest, ShieldHitHalvesHealthFliesOffAndEndsTheShield) {
    level(Types::Pistol);
    Human& bandit = spawn("prebaf/Enemies/Bandit_shield", "bandit");
    engine->step();
    ASSERT_TRUE(bandit.DefenseEnable);
    shoot(bandit, "shield_brake", 10);
    // The 10 points passed in play no part. With 100 points the figure drops to 50, and the
    // 10-point head shot further down then takes 20, leaving 30.
    EXPECT_EQ(bandit.CurrHP(), bandit.MaxHP() / 2) << "whatever the damage";
    EXPECT_FALSE(bandit.DefenseEnable);
    const engine::Rigidbody* shield = part(bandit, "shield_brake").getComponent<engine::Rigidbody>();
    EXPECT_FALSE(shield->isKinematic());
    // The shield has been let go by physics and given a push, and it is still moving after the
    // guard time.
    EXPECT_GT(glm::length(shield->velocity()), 0.0f);

    const int before = bandit.CurrHP();
    shoot(bandit, "head", 10);
    EXPECT_EQ(bandit.CurrHP(), before - 20) << "unshielded rules from now on";
}

// The hit that ends the shield is charged at plain value even on the head: 10 points cost 10, not
// 20. The doubling applies from the next hit on.
TEST_F(HumanTest, FirstHitElsewhereEndsTheShieldWithoutTheHeadShotRule) {
    GameController& controller = level(Types::Pistol);
    Human& bandit = spawn("prebaf/Enemies/Bandit_shield", "bandit");
    engine->step();
    shoot(bandit, "head", 10);
    EXPECT_EQ(bandit.CurrHP(), controller.maxHPEnemy - 10);
    EXPECT_FALSE(bandit.DefenseEnable);
}

TEST_F(HumanTest, HitsWithinTheGuardCountOnce) {
    level(Types::Gatling);
    Human& bandit = spawn("prebaf/Enemies/Bandit_pistol", "bandit");
    engine->step();
    const engine::RaycastHit hit = hitOn(part(bandit, "hips"));
    bandit.addDamage(&hit, glm::vec3(0.0f), 10);
    engine->runSeconds(0.1f);
    // Arrives 0.1 seconds after the first hit, still inside the guard, so it costs nothing.
    bandit.addDamage(&hit, glm::vec3(0.0f), 10);
    EXPECT_EQ(bandit.CurrHP(), bandit.MaxHP() - 10);
    // Now 0.25 seconds have passed since the first hit and the guard is over. Three hits of 10
    // therefore cost 20 in all.
    engine->runSeconds(0.15f);
    bandit.addDamage(&hit, glm::vec3(0.0f), 10);
    EXPECT_EQ(bandit.CurrHP(), bandit.MaxHP() - 20);
}

TEST_F(HumanTest, ExplosionKillsBanditsAndCostsTheBossTwiceThePower) {
    GameController& controller = level(Types::Cannon);
    Human& bandit = spawn("prebaf/Enemies/Bandit_pistol", "bandit");
    Human& boss = spawn("prebaf/Enemies/Boss", "boss");
    engine->step();
    bandit.addDamageExplosuv(false);
    EXPECT_TRUE(bandit.IsDead());
    const int before = boss.CurrHP();
    // Passing false costs the boss a fixed amount that it can survive, while the same call has
    // just killed the bandit outright.
    boss.addDamageExplosuv(false);
    EXPECT_EQ(boss.CurrHP(), before - 2 * power());
    EXPECT_FALSE(boss.IsDead());
    // Outlasts the hit guard, so the second blast cannot be dropped because of the first.
    engine->runSeconds(0.3f);
    boss.addDamageExplosuv(true);
    EXPECT_TRUE(boss.IsDead());
    // The death of a boss is reported to the controller as the death of the target.
    EXPECT_TRUE(controller.TargetDead());
}

TEST_F(HumanTest, HealthBarShowsTheFillAndHidesTwoSecondsAfterTheLastHit) {
    level(Types::Pistol);
    Human& bandit = spawn("prebaf/Enemies/Bandit_pistol", "bandit");
    engine->step();
    engine::GameObject* bar = bandit.HealthBarObject();
    ASSERT_NE(bar, nullptr);
    EXPECT_FALSE(bar->activeSelf()) << "hidden until the first hit";
    EXPECT_NEAR(bar->transform().position().y, 2.4f, 1e-4f);
    shoot(bandit, "hips", 25);
    EXPECT_TRUE(bar->activeSelf());
    // 25 points off 100 leave a fill of 0.75.
    EXPECT_FLOAT_EQ(bar->getComponent<game::HealthBar>()->fill(), 0.75f);
    // The shot helper has already used up the guard time plus 0.05 seconds, so the bar is now a
    // little under two seconds old. The 0.6 seconds further down take it past two.
    engine->runSeconds(1.5f);
    EXPECT_TRUE(bar->activeSelf());
    engine->runSeconds(0.6f);
    EXPECT_FALSE(bar->activeSelf());
}

// --- Death is reported once -----------------------------------------------------------------------------------------

TEST_F(HumanTest, DeathIsReportedOnceWhateverHitsTheBodyAfterwards) {
    GameController& controller = level(Types::Pistol);
    Human& first = spawn("prebaf/Enemies/Bandit_pistol", "first");
    spawn("prebaf/Enemies/Bandit_pistol", "second");
    Human& target = spawn("prebaf/Enemies/Target", "target");
    // A wave manager told of the first figure's death: each notice releases one held pack. Its figures stand
    // outside the opponent folder, so the level's own count stays first, second and the target.
    Human& nextPack = spawn("prebaf/Enemies/Bandit_pistol", "next_pack");
    Human& packAfter = spawn("prebaf/Enemies/Bandit_pistol", "pack_after");
    nextPack.transform().setParent(nullptr);
    packAfter.transform().setParent(nullptr);
    engine::GameObject& wavesObject = engine::GameObject::create("waves");
    // Kept inactive while the packs are added, so the manager already has both when it starts.
    wavesObject.setActive(false);
    game::WaveManager& waves = wavesObject.addComponent<game::WaveManager>();
    waves.hideEnemy = true;
    waves.enemyPacks.emplace_back().enemyGameObject.emplace_back(&nextPack.gameObject());
    waves.enemyPacks.emplace_back().enemyGameObject.emplace_back(&packAfter.gameObject());
    wavesObject.setActive(true);
    // Only this figure knows the manager, so a released pack can be traced to its death alone.
    first.waveManager.emplace_back(waves);
    engine->runFrames(2);
    // Shows that the pack is really held back; without this, finding it active later would prove
    // nothing.
    ASSERT_FALSE(nextPack.gameObject().activeSelf());

    // The first shot kills; the two blasts and the head shot then strike a body and must not
    // report anything.
    shoot(first, "hips", 1000);
    first.addDamageExplosuv(false);
    first.addDamageExplosuv(true);
    shoot(first, "head", 1000);
    // With the target dead, the second bandit is all that stands between the player and a win. A
    // double count for the first figure would reach 2 and end the level here.
    kill(target);
    EXPECT_EQ(controller.CountKillEnemy(), 1);
    EXPECT_TRUE(nextPack.gameObject().activeSelf()) << "the death reached the wave manager";
    EXPECT_FALSE(packAfter.gameObject().activeSelf()) << "a second notice released a second pack";
    engine->runFrames(3);
    EXPECT_FALSE(controller.LevelWIN()) << "a second kill of the same figure cannot fake the last kill";
}

TEST_F(HumanTest, BossWhoseHatWasCleanedAwayStaysKillable) {
    GameController& controller = level(Types::Sniper);
    Human& boss = spawn("prebaf/Enemies/Boss", "boss");
    engine->step();
    shoot(boss, "hips", 10);
    ASSERT_TRUE(boss.hatToThrow);
    // The figure's reference turns empty when the hat is destroyed, so each later use of it has to
    // allow for that.
    engine::destroy(*boss.hatToThrow.get()); // the corpse cleaner took the thrown hat
    engine->step();
    ASSERT_FALSE(boss.hatToThrow);

    shoot(boss, "hips", 10); // a surviving hit pushes the hat
    // Each call waits out the guard, so each 200 points count and the loop ends when the health is
    // used up.
    while (!boss.IsDead()) {
        shoot(boss, "hips", 200);
    }
    EXPECT_TRUE(controller.TargetDead());
}

TEST_F(HumanTest, CorpseOfTheCompletingKillStaysOthersAreQueued) {
    GameController& controller = level(Types::Pistol);
    Human& first = spawn("prebaf/Enemies/Bandit_pistol", "first");
    Human& last = spawn("prebaf/Enemies/Bandit_pistol", "last");
    Human& target = spawn("prebaf/Enemies/Target", "target");
    engine->step();
    kill(first);
    // Killed before the last bandit so that the bandit's death is the one that completes the
    // level. The target does not add to the kill count, which ends at 2 for three deaths.
    kill(target);
    kill(last);
    ASSERT_EQ(controller.CountKillEnemy(), 2);
    EXPECT_TRUE(cleaner->isQueued(first.gameObject()));
    // Body and weapon are queued as separate objects.
    EXPECT_TRUE(first.Weapon() != nullptr && cleaner->isQueued(*first.Weapon()));
    EXPECT_FALSE(cleaner->isQueued(last.gameObject()));
}

// --- Alarm, routes, patrols
// -------------------------------------------------------------------------------------------

TEST_F(HumanTest, RouteRunsToItsEndAndOpensFire) {
    GameController& controller = level();
    Human& bandit = spawn("prebaf/Enemies/Bandit_rifle", "bandit_rifl", {0, 0, 10});
    bandit.stayWaitSecondBandit = 0.5f;
    bandit.wayPointsBandit = {point("p1", {4, 0, 10}), point("p2", {4, 0, 14})};
    engine->step();
    controller.AttamptEnemy();
    // The route is 4 + 4 = 8 units with a half-second stand on the way. One second in, the figure
    // is still travelling and must not be firing yet.
    engine->runSeconds(1.0f);
    EXPECT_FALSE(bandit.IsShotting());
    engine->runSeconds(5.0f);
    EXPECT_TRUE(bandit.IsShotting());
    // The index stays on the last of the two points, 1, and does not run one past the end as a
    // fleeing bystander's does.
    EXPECT_EQ(bandit.WayPointBanditInner(), 1);
    EXPECT_NEAR(glm::distance(bandit.transform().position(), glm::vec3(4, 0, 14)), 0.0f, Human::kArrivalDistance);
    EXPECT_GT(muzzleShots(bandit), 0);
}

TEST_F(HumanTest, HidePointHoldsThePoseUntilARevival) {
    level();
    Human& bandit = spawn("prebaf/Enemies/Bandit_pistol", "bandit", {0, 0, 10});
    bandit.humanBanditType = Human::HumanBanditType::runAndStop;
    bandit.speedWhenGoToShot = 4.0f;
    bandit.wayPointsBandit = {point("cover_H", {2, 0, 10}), point("p2", {2, 0, 14})};
    engine->step();
    GameController::gameController->AttamptEnemy();
    // The cover is only 2 units away, half a second at speed 4, so most of this time is spent
    // holding the pose.
    engine->runSeconds(3.0f);
    // IsShotting is true although the muzzle has not fired: the flag means that the figure has
    // taken up its final stance, not that shots are leaving the gun.
    EXPECT_TRUE(bandit.IsShotting());
    EXPECT_EQ(muzzleShots(bandit), 0) << "a hide point never shoots";
    EXPECT_TRUE(bandit.getComponent<engine::Animator>()->getCurrentStateInfo(0).isName("attempt_aim"));

    // The revival call moves the figure from the held pose to real firing, with no new alarm
    // needed.
    bandit.continueShot();
    engine->runSeconds(1.0f);
    EXPECT_GT(muzzleShots(bandit), 0);
    EXPECT_TRUE(bandit.IsContinueGame());
}

TEST_F(HumanTest, CivilianAtTheRouteEndPlaysItsEscapeAndItsDeathLoses) {
    GameController& controller = level();
    Human& civil = spawn("prebaf/Enemies/Civil", "civil", {0, 0, 10});
    civil.wayPointsBandit = {point("run_away", {3, 0, 10})};
    engine->step();
    controller.AttamptEnemy();
    engine->runSeconds(3.0f);
    // The same flag covers a civilian at the end of its route, where the stance is an escape clip
    // instead of gunfire.
    EXPECT_TRUE(civil.IsShotting());
    EXPECT_TRUE(civil.getComponent<engine::Animator>()->getCurrentStateInfo(0).isName("escape"));
    kill(civil);
    engine->step();
    // Unlike the death of a bystander of the other class, the death of this civilian is reported
    // to the controller.
    EXPECT_TRUE(controller.CivilDead());
}

TEST_F(HumanTest, WalkAndStopStandsAtEachPointWalkNonStopNever) {
    level();
    Human& stopper = spawn("prebaf/Enemies/Civil", "stopper", {0, 0, 10});
    stopper.humanType = Human::HumanType::walkAndStop;
    stopper.speed = 2.0f;
    stopper.stayWaitSecond = 1.0f;
    stopper.wayPoints = {point("a", {0, 0, 12}), point("b", {0, 0, 10})};
    Human& walker = spawn("prebaf/Enemies/Civil", "walker", {5, 0, 10});
    walker.humanType = Human::HumanType::walkNonStop;
    walker.speed = 2.0f;
    walker.stayWaitSecond = 1.0f;
    walker.wayPoints = {point("c", {5, 0, 12}), point("d", {5, 0, 10})};
    engine->step();

    bool stopperStood = false;
    bool walkerStood = false;
    // A leg is 2 units at speed 2, about a second, and a stand lasts another second, so 360 frames
    // give both figures several arrivals.
    for (int frame = 0; frame < 6 * 60; ++frame) {
        engine->step();
        // Collected over all frames, since a stand may begin and end between any two moments that
        // a single check would look at.
        stopperStood |= stopper.IsIdle();
        walkerStood |= walker.IsIdle();
    }
    EXPECT_TRUE(stopperStood);
    EXPECT_FALSE(walkerStood);
    EXPECT_GE(walker.WayPointInner() + stopper.WayPointInner(), 1) << "both go round their loops";
}

TEST_F(HumanTest, ATargetStandingOnItsPatrolWhenTheAlarmComesKeepsItsPlaceWhileItFires) {
    GameController& controller = level();
    Human& target = spawn("prebaf/Enemies/Target", "target", {0, 0, 10});
    target.humanType = Human::HumanType::walkAndStop;
    target.speed = 2.0f;
    target.stayWaitSecond = 2.0f;
    target.wayPoints = {point("a", {0, 0, 12}), point("b", {0, 0, 10})};
    engine->step();
    // Waits for the stand instead of a fixed time, because the alarm has to fall inside it. The
    // limit ends the wait if the figure does not arrive.
    for (int frame = 0; frame < 4 * 60 && !target.IsIdle(); ++frame) {
        engine->step();
    }
    ASSERT_TRUE(target.IsIdle()) << "the target reaches a patrol point and stands";
    controller.AttamptEnemy();
    // Read with no frame in between, so the switch to firing happens while the alarm is being
    // raised.
    ASSERT_TRUE(target.IsShotting());
    const glm::vec3 standing = target.transform().position();
    // Three seconds outlast the 2-second stand, so its timer runs out while the target is already
    // firing. It must not send the figure back to its patrol.
    engine->runSeconds(3.0f);
    EXPECT_TRUE(target.IsShotting());
    EXPECT_LT(glm::distance(target.transform().position(), standing), 0.05f) << "the end of the stand moves nobody";
}

TEST_F(HumanTest, EmptyListsAndAnUnarmedFigureDoNotCrash) {
    GameController& controller = level();
    Human& walker = spawn("prebaf/Enemies/Civil", "walker");
    walker.humanType = Human::HumanType::walkAndStop; // walking, but no patrol points
    Human& runner = spawn("prebaf/Enemies/Bandit_runner", "runner");
    Human& boss = spawn("prebaf/Enemies/Boss", "boss"); // a boss without a route
    Human& unarmed = spawn("prebaf/Enemies/Bandit_pistol", "unarmed");
    // Removed after the spawn and before the first frame, so the figure starts without a muzzle
    // effect.
    unarmed.effectShot.reset();
    engine->step();
    controller.AttamptEnemy();
    // Called directly, because these are the paths that would touch the absent effect.
    unarmed.effectShotPlay();
    unarmed.continueShot();
    engine->runSeconds(8.0f);
    EXPECT_TRUE(boss.IsShotting());
    // A volley is three shots, so more than 3 means that a second volley has begun without a route
    // point to run to.
    EXPECT_GT(muzzleShots(boss), 3) << "the boss fires its next volleys where it stands";
    EXPECT_FALSE(runner.IsShotting());
    EXPECT_EQ(muzzleShots(unarmed), 0);
    kill(unarmed);
    EXPECT_TRUE(unarmed.IsDead());
    EXPECT_FALSE(cleaner->isQueued(unarmed.gameObject())) << "an unarmed body is not cleaned up";
}

TEST_F(HumanTest, HeldFigureIgnoresTheAlarmUntilReleased) {
    GameController& controller = level();
    Human& bandit = spawn("prebaf/Enemies/Bandit_pistol", "bandit");
    game::WaveManager& waves = engine::GameObject::create("waves").addComponent<game::WaveManager>();
    // Passing true holds the figure back by switching its object off, and the alarm raised while
    // it is off passes it by.
    bandit.SetWaveManager(waves, true);
    EXPECT_FALSE(bandit.gameObject().activeSelf());
    engine->step();
    controller.AttamptEnemy();
    EXPECT_FALSE(bandit.IsAttempt());
    // The release makes up for the missed alarm in the same call: no frame runs before the attempt
    // and firing flags are read.
    bandit.EnableEnemyFromWaveManager(true);
    EXPECT_TRUE(bandit.gameObject().activeSelf());
    EXPECT_TRUE(bandit.IsAttempt());
    EXPECT_TRUE(bandit.IsShotting());
}

TEST_F(HumanTest, BossFiresVolleysOfThreeFromEachPointOfItsRouteInTurn) {
    level();
    Human& boss = spawn("prebaf/Enemies/Boss", "boss", {0, 0, 10});
    boss.wayPointsBandit = {point("b1", {3, 0, 10}), point("b2", {-3, 0, 10})};
    engine->step();
    GameController::gameController->AttamptEnemy();
    std::vector<int> volleyPoints;
    bool wasShotting = false;
    int shotsAtPoint = 0;
    for (int frame = 0; frame < 25 * 60 && volleyPoints.size() < 3; ++frame) {
        engine->step();
        // The flag falling from true to false marks the end of a volley. By then the boss has
        // already turned to its next point, so the index recorded is where it is heading, not
        // where it fired: the volley from point 0 records 1, the next records 0, then 1 again.
        if (wasShotting && !boss.IsShotting()) {
            EXPECT_EQ(muzzleShots(boss) - shotsAtPoint, 3) << "a volley is three shots";
            // The muzzle count only grows, so the total at the end of this volley becomes the base
            // for counting the next.
            shotsAtPoint = muzzleShots(boss);
            volleyPoints.push_back(boss.WayPointBanditInner());
        }
        wasShotting = boss.IsShotting();
    }
    // After each volley the boss runs on to the next point, wrapping round.
    EXPECT_EQ(volleyPoints, (std::vector<int>{1, 0, 1}));
}

// --- Shooting loop --------------------------------------------------------------------------------------------------

TEST_F(HumanTest, RiflemanReloadsAfterFiveShotsAndFiresAgainPistolNever) {
    level();
    Human& rifleman = spawn("prebaf/Enemies/Bandit_rifle", "bandit_rifl", {0, 0, 10});
    // Makes the rifleman fire where it stands, so no running time comes between the shots.
    rifleman.humanBanditType = Human::HumanBanditType::idleShot;
    Human& pistol = spawn("prebaf/Enemies/Bandit_pistol", "bandit", {3, 0, 10});
    engine->step();
    GameController::gameController->AttamptEnemy();

    engine::Animator& animator = *rifleman.getComponent<engine::Animator>();
    // -1 means that no reload has been seen yet, and it keeps the loop going until the first one
    // or the frame limit.
    int shotsBeforeReload = -1;
    bool pistolReloaded = false;
    for (int frame = 0; frame < 20 * 60 && shotsBeforeReload < 0; ++frame) {
        engine->step();
        if (animator.getCurrentStateInfo(0).isName("reload")) {
            // Read on the first frame in the reload state, when the total is exactly the number of
            // shots before it.
            shotsBeforeReload = muzzleShots(rifleman);
        }
        pistolReloaded |= pistol.getComponent<engine::Animator>()->getCurrentStateInfo(0).isName("reload");
    }
    EXPECT_EQ(shotsBeforeReload, 5);
    EXPECT_FALSE(pistolReloaded);
    engine->runSeconds(2.5f);
    EXPECT_GT(muzzleShots(rifleman), 5) << "the reload ends in the next shot";
    // The pistol has passed the count at which the rifle reloads, so the absence of a reload was
    // not for lack of shots.
    EXPECT_GT(muzzleShots(pistol), 5);
}

TEST_F(HumanTest, ShotSendsATracerAtAHeroPointButNotAtColliders) {
    level();
    Human& bandit = spawn("prebaf/Enemies/Bandit_pistol", "bandit", {0, 0, 10});
    engine->step();
    // No frame runs between the calls, so all twenty tracers still exist when they are counted,
    // and twenty shots give a wrong choice of target plenty of chances to show.
    for (int i = 0; i < 20; ++i) {
        bandit.effectShotPlay();
    }
    int tracers = 0;
    for (game::BulletTrailEffect* trail : engine::findObjectsOfType<game::BulletTrailEffect>()) {
        ++tracers;
        ASSERT_NE(trail->Target(), nullptr);
        EXPECT_EQ(trail->Target()->name().find("collider"), std::string::npos);
    }
    EXPECT_EQ(tracers, 20);
    // The counter runs for an ordinary bandit too, despite its name.
    EXPECT_EQ(bandit.BossShotCount(), 20);
}

TEST_F(HumanTest, PauseStopsTheFigureAndRestoresItsSpeed) {
    GameController& controller = level();
    Human& bandit = spawn("prebaf/Enemies/Bandit_rifle", "bandit", {0, 0, 10});
    // The point is 30 units away, so the figure is still running when the pause begins.
    bandit.wayPointsBandit = {point("far", {0, 0, 40})};
    engine->step();
    controller.AttamptEnemy();
    engine->runSeconds(0.5f);
    engine::NavMeshAgent& agent = *bandit.getComponent<engine::NavMeshAgent>();
    // Sampled while running, because the speed comes from the prefab and is not set in this test.
    const float running = agent.speed;
    ASSERT_GT(running, 0.0f);

    controller.pause = true;
    engine->step();
    const glm::vec3 stopped = bandit.transform().position();
    engine->runSeconds(1.0f);
    // Compared exactly, with no tolerance: a held figure must not drift at all.
    EXPECT_EQ(bandit.transform().position(), stopped);
    EXPECT_FLOAT_EQ(bandit.getComponent<engine::Animator>()->speed, 0.0f);
    controller.pause = false;
    engine->step();
    EXPECT_FLOAT_EQ(agent.speed, running);
    EXPECT_FLOAT_EQ(bandit.getComponent<engine::Animator>()->speed, 1.0f);
}

TEST_F(HumanTest, AfterARevivalAStandNoLongerRestartsMovement) {
    level();
    Human& bandit = spawn("prebaf/Enemies/Bandit_rifle", "bandit", {0, 0, 10});
    // The first point is 1 unit away, so the figure soon stands there with a 2-second timer, and
    // the second point gives it somewhere to go when the timer ends.
    bandit.stayWaitSecondBandit = 2.0f;
    bandit.wayPointsBandit = {point("p1", {0, 0, 11}), point("p2", {0, 0, 20})};
    engine->step();
    GameController::gameController->AttamptEnemy();
    for (int frame = 0; frame < 3 * 60 && !bandit.IsIdle(); ++frame) {
        engine->step();
    }
    ASSERT_TRUE(bandit.IsIdle());
    // The revival comes in the middle of the stand, while its timer is still running.
    bandit.continueShot();
    // Runs past the end of the 2-second stand. An agent speed of 0 then shows that the old timer
    // did not set the figure moving towards the second point.
    engine->runSeconds(3.0f);
    EXPECT_FLOAT_EQ(bandit.getComponent<engine::NavMeshAgent>()->speed, 0.0f);
    EXPECT_TRUE(bandit.IsShotting());
}

} // namespace
