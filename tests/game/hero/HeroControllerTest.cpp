/*
 * Checks the hero on a small level built by hand: how the stats follow from rifle, upgrades and
 * level type, which hits count, how the magazine refills, and what a fall and a revival change. A
 * test builds the level, sets values on the controller, lets the hero derive his stats from them,
 * and then sends hits or runs frames. The exposure timer, the refill gap and the animator move
 * with time, so their waits are chosen just short of or just past a limit. Tests that loop over
 * cases tear the engine down and set it up again between them, so no case inherits state from the
 * one before.
 */
#include "../level/LevelFixture.h"

#include "engine/Resources.h"
#include "engine/anim/Animator.h"
#include "game/hero/HeroController.h"
#include "game/hero/RecoilTemplates.h"
#include "game/hero/RiflesTemplates.h"
#include "game/opponents/RagdollController.h"

#include <string>

namespace {

using game::GameController;
using game::HeroController;
using game::HeroRifles;
using game::RecoilType;
using game::RiflesTemplates;
using sagebrush::test::LevelFixture;
using Types = game::GameController::GameTypes;

// A shooting level with the controller, the level's rifle and recoil tables, the hero from its template standing
// beside the aiming head, the level canvas and, when asked, the aim rig. Driven through the frame loop.
class HeroControllerTest : public LevelFixture {
protected:
    // Builds the scene in a fixed order: controller, tables, hero, canvas, then the rig if asked
    // for. Two frames at the end let the new components start before a test touches them. The
    // returned reference and the pointers stored in the fixture are good only until the engine is
    // reset.
    HeroController& level(Types type = Types::Sniper, bool withRig = false) {
        GameController& controller = makeController(type);
        gc = &controller;
        tables = &engine::instantiate(*engine::Resources::load("prebaf/Hero/RifleTables"));
        engine::GameObject& stand = engine::GameObject::create("HeroStand");
        engine::GameObject::create("Operator", &stand.transform());
        const engine::Prefab* prefab = engine::Resources::load("prebaf/Hero/Hero");
        EXPECT_NE(prefab, nullptr);
        heroObject = &engine::instantiate(*prefab, &stand.transform());
        hero = heroObject->getComponent<HeroController>();
        controller.hero = engine::Ref<engine::GameObject>(*heroObject);
        ui = &engine::GameObject::create("Canvas").addComponent<game::MainUI>();
        if (withRig) {
            camera = &engine::GameObject::create("CameraRig").addComponent<game::CameraControll>();
        }
        engine->runFrames(2);
        return *hero;
    }

    [[nodiscard]] std::string heroState() const {
        return heroObject->getComponent<engine::Animator>()->getCurrentStateInfo(0).name;
    }
    // The last two arguments of setDamage mark a grenade and an enemy rifle shot. The 20 passed
    // here is not what the hero loses: a counted hit costs 12 at 100 health, and so does a grenade
    // that passes 0.
    void sniperShot() { hero->setDamage(20, {0, 1, 30}, false, true); }
    void bullet() { hero->setDamage(20, {0, 1, 30}, false, false); }
    void grenade() { hero->setDamage(0, {0, 0, 5}, true, false); }

    GameController* gc = nullptr;
    engine::GameObject* tables = nullptr;
    engine::GameObject* heroObject = nullptr;
};

TEST_F(HeroControllerTest, StatsFollowTheUpgradesAndTheSelectedRifle) {
    // The fields up to aim are inputs; those from health on are the results expected after
    // UpdateHeroParams.
    struct Case {
        Types type;
        HeroRifles rifle;
        int healthLevel, damageLevel, bullets;
        float reload, aim;
        int health, damage;
        float reloadSpeed, fovSpeed;
        int ammo;
    };
    HeroRifles plain;
    plain.damage = 12.5f;
    plain.reloadSpeed = 1.2f;
    plain.aimSpeed = 28.0f;
    plain.ammo = 5;
    HeroRifles big = plain;
    big.ammo = 10;
    HeroRifles none = plain;
    none.ammo = 0;
    HeroRifles even = plain;
    even.damage = 10.5f;
    // The expected values treat upgrades as offsets from 1.0 reload, 30 aim and 4 bullets. First
    // row: reload 1.2 + 0.5 = 1.7, aim 28 - 5 = 23, magazine 5 + 2 = 7. The third row would give
    // 10 + 8 = 18 and is cut to 12; the fourth would give 0 - 3 and is raised to 0. Rifle damage
    // of 12.5 without an upgrade rounds to 12, the even neighbour.
    const Case cases[] = {
        // Sniper levels: upgrades on top of the rifle; damage rounds half to even (27.5 -> 28, 10.5 -> 10).
        {Types::Sniper, plain, 3, 2, 6, 1.5f, 25.0f, 120, 28, 1.7f, 23.0f, 7},
        {Types::Sniper, even, 1, 1, 4, 1.0f, 30.0f, 100, 10, 1.2f, 28.0f, 5},
        // The magazine never leaves 0..12.
        {Types::Sniper, big, 1, 1, 12, 1.0f, 30.0f, 100, 12, 1.2f, 28.0f, 12},
        {Types::Sniper, none, 1, 1, 1, 1.0f, 30.0f, 100, 12, 1.2f, 28.0f, 0},
        // Curved-bullet levels: rifle damage and magazine, the level's health, plain reload and aim.
        {Types::SlowBullet, plain, 3, 2, 6, 1.5f, 25.0f, 100, 28, 1.5f, 25.0f, 7},
        // Gun levels: the scene's values.
        {Types::Gatling, plain, 3, 2, 6, 1.5f, 25.0f, 100, 80, 1.5f, 25.0f, 6},
    };
    for (const Case& c : cases) {
        HeroController& h = level(c.type);
        RiflesTemplates::Instance->heroRifles[0] = c.rifle;
        gc->CurrSkinRiffle(0);
        gc->HeroHealthLevel(c.healthLevel);
        gc->HeroDamageLevel(c.damageLevel);
        gc->BulletRifl(c.bullets);
        gc->ReloadSpeed(c.reload);
        gc->AimSpeed(c.aim);
        // The setters above change the controller; this call derives the hero's stats from it, so
        // it must come after all of them.
        h.UpdateHeroParams();
        const std::string label = "type " + std::to_string(static_cast<int>(c.type)) + " rifle damage " +
                                  std::to_string(c.rifle.damage) + " ammo " + std::to_string(c.rifle.ammo);
        EXPECT_EQ(h.GetHealth(), c.health) << label;
        EXPECT_EQ(h.GetDamagePower(), c.damage) << label;
        EXPECT_FLOAT_EQ(h.GetReloadSpeed(), c.reloadSpeed) << label;
        EXPECT_FLOAT_EQ(h.GetFovChangeSpeed(), c.fovSpeed) << label;
        EXPECT_EQ(h.GetHeroAmmoAmount(), c.ammo) << label;
        if (c.type != Types::Gatling) {
            EXPECT_EQ(gc->CountAmo(), c.ammo) << label;
            EXPECT_FLOAT_EQ(heroObject->getComponent<engine::Animator>()->getFloat("reloadSpeed"), c.reloadSpeed);
        } else {
            EXPECT_FALSE(h.riffle->activeSelf()) << "gun levels hide the rifle";
        }
        // Resetting destroys the objects behind hero, gc and the other pointers. SetUp then gives
        // a fresh engine, and the next call of level fills the pointers again.
        engine.reset();
        SetUp();
    }
}

TEST_F(HeroControllerTest, ARifleIdWithoutARowCarriesTheFirstRifle) {
    HeroController& h = level();
    RiflesTemplates& rifles = *RiflesTemplates::Instance;
    // With two rows left, ids 0 and 1 are valid. The loop tries the first id past the end, two far
    // beyond it and a negative one, and each must fall back to row 0.
    rifles.heroRifles.resize(2);
    rifles.heroRifles[0].damage = 33.0f;
    for (const int id : {2, 17, 400, -3}) {
        gc->CurrSkinRiffle(id);
        // Cleared on each pass, so an error logged for an earlier id cannot satisfy the check for
        // this one.
        log.clear();
        h.UpdateHeroParams();
        EXPECT_EQ(h.RifleTemplate().damage, 33.0f) << id;
        EXPECT_EQ(h.GetDamagePower(), 33) << id;
        EXPECT_TRUE(log.contains(engine::LogLevel::Error, "has no row in the rifle table")) << id;
    }
    // The last valid id still gets its own row, so the fallback neither sticks nor starts one row
    // too early.
    gc->CurrSkinRiffle(1);
    h.UpdateHeroParams();
    EXPECT_EQ(h.RifleTemplate().damage, rifles.heroRifles[1].damage);
}

TEST_F(HeroControllerTest, ARifleWithoutItsRecoilRowKicksWithTheDefaultRecoil) {
    HeroController& h = level();
    game::RecoilTemplates& recoils = *game::RecoilTemplates::Instance;
    // The rifle asks for a recoil kind whose row is removed on the next line, so the lookup by
    // name must miss.
    RiflesTemplates::Instance->heroRifles[0].recoilType = RecoilType::Second;
    std::erase_if(recoils.Templates, [](const game::RecoilTemplate& row) { return row.name == "Second"; });
    gc->CurrSkinRiffle(0);
    h.UpdateHeroParams();
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "No recoil row \"Second\""));
    // The requested name is kept while the numbers are the defaults, so a matching name does not
    // prove that the row was found.
    EXPECT_EQ(h.RecoilTemplate().name, "Second");
    EXPECT_FLOAT_EQ(h.RecoilTemplate().tossUpTime, 0.05f);
    EXPECT_FLOAT_EQ(h.RecoilTemplate().fovDelta, 26.0f);

    // A level without the tables at all keeps going on the scene's values.
    engine::destroy(*tables);
    // The tables are gone only once a frame has run, so the step has to come before the stats are
    // derived again.
    engine->step();
    h.UpdateHeroParams();
    EXPECT_FALSE(h.HasRifleRow());
    EXPECT_EQ(h.GetDamagePower(), gc->StartHeroDamage());
    EXPECT_EQ(h.GetHeroAmmoAmount(), gc->BulletRifl());
}

TEST_F(HeroControllerTest, EachCountedHitTakesAnEighthAndTheEighthFellsTheHeroOnce) {
    HeroController& h = level();
    engine::GameObject::create("Escape_Zone");
    ASSERT_EQ(h.MaxHP(), 100);
    // An eighth of 100 is 12.5, and each hit takes 12. Seven hits leave 16 and the eighth leaves
    // 4, so the hero falls with health remaining; a check for zero health would miss the fall.
    const int expected[] = {88, 76, 64, 52, 40, 28, 16};
    for (const int hp : expected) {
        sniperShot(); // enemy rifle shots count even in cover
        EXPECT_EQ(h.CurrHP(), hp);
        EXPECT_FALSE(h.HeroDead());
    }
    sniperShot();
    EXPECT_EQ(h.CurrHP(), 4);
    EXPECT_TRUE(h.HeroDead());
    EXPECT_TRUE(gc->LevelEnd()) << "the controller's lose path ran";
    EXPECT_TRUE(heroObject->getComponent<game::RagdollController>()->physicsEnabled());
    engine->step();
    EXPECT_EQ(engine::GameObject::find("Escape_Zone"), nullptr);

    // The earlier hits wrote to the log, so it is emptied before checking that a fallen hero's
    // hits write nothing.
    log.clear();
    sniperShot();
    grenade();
    EXPECT_EQ(h.CurrHP(), 4) << "a fallen hero takes no more hits";
    EXPECT_FALSE(log.contains("ABConfig _currHP:"));
}

TEST_F(HeroControllerTest, HitsAfterAWinOrDuringTheKillCamAreDropped) {
    HeroController& h = level();
    gc->LevelWIN(true);
    sniperShot();
    EXPECT_EQ(h.CurrHP(), 100);
    gc->LevelWIN(false);
    gc->SlowBulletStart = true;
    sniperShot();
    EXPECT_EQ(h.CurrHP(), 100);
    // With both flags down the same shot counts again, and the health goes from 100 straight to
    // 88: the dropped hits were not kept for later.
    gc->SlowBulletStart = false;
    sniperShot();
    EXPECT_EQ(h.CurrHP(), 88);
}

TEST_F(HeroControllerTest, BulletsHurtOnlyAfterAFullExposureAndEveryCountedHitRestartsIt) {
    HeroController& h = level(Types::Sniper, true);
    const float exposure = h.TimerToDamageHero();
    ASSERT_GT(exposure, 0.0f);

    bullet();
    grenade();
    EXPECT_EQ(h.CurrHP(), 100) << "in cover only enemy rifles hurt; a grenade only shakes the view";

    // Exposure takes two steps, the hero leaving cover and the rig being ready to attack; the
    // tests make both calls before expecting the timer to run.
    h.startToSniper();
    camera->ReadyToAttack(true);
    EXPECT_TRUE(h.TimerToDamageStart());
    bullet();
    EXPECT_EQ(h.CurrHP(), 100);
    // Stops half a second short of the limit, where a bullet is still dropped. The 0.6 s that
    // follow end 0.1 s past it, and the next bullet counts.
    engine->runSeconds(exposure - 0.5f);
    bullet();
    EXPECT_EQ(h.CurrHP(), 100);
    engine->runSeconds(0.6f);
    bullet();
    EXPECT_EQ(h.CurrHP(), 88);
    EXPECT_FLOAT_EQ(h.TimerToDamageHeroInner(), exposure);
    bullet();
    EXPECT_EQ(h.CurrHP(), 88) << "the counted hit gave the hero a new exposure time";

    // Fired right after the timer was put back to full, so the grenade cannot be relying on an
    // expired exposure.
    grenade();
    EXPECT_EQ(h.CurrHP(), 76) << "a grenade counts whenever the hero is exposed";

    // A kill while exposed: two more seconds before fire hurts.
    engine->runSeconds(exposure - 0.2f);
    // About 0.2 s of exposure is left here and the kill adds two, making 2.2. After one second a
    // bullet is still dropped; after 1.3 more, 2.3 in all, it counts.
    h.TimeToDamagePlusKill();
    engine->runSeconds(1.0f);
    bullet();
    EXPECT_EQ(h.CurrHP(), 76);
    engine->runSeconds(1.3f);
    bullet();
    EXPECT_EQ(h.CurrHP(), 64);

    // Going back to cover stops the timer and refills it, so a hero who leaves cover again starts
    // with a full exposure time.
    h.goToCover();
    camera->ReadyToAttack(false);
    EXPECT_FALSE(h.TimerToDamageStart());
    EXPECT_FLOAT_EQ(h.TimerToDamageHeroInner(), exposure);
    engine->runSeconds(exposure + 1.0f);
    EXPECT_FLOAT_EQ(h.TimerToDamageHeroInner(), exposure) << "the timer rests in cover";
}

TEST_F(HeroControllerTest, CoverAndAimDriveTheHeroAnimatorAndTheSniperWindow) {
    HeroController& h = level(Types::Sniper, true);
    EXPECT_EQ(heroState(), "Hero_cover_idle");
    h.startToSniper();
    engine->runSeconds(0.5f);
    EXPECT_EQ(heroState(), "Hero_aim_idle");
    // The rig's state is set by hand so that the sniper window can be checked without playing the
    // whole aim movement.
    camera->OperState(game::CameraControll::StateOperType::aiming);
    EXPECT_TRUE(h.OpenForAttackSniper());
    h.goToCover();
    camera->OperState(game::CameraControll::StateOperType::runningToCover);
    EXPECT_FALSE(h.OpenForAttackSniper());
    engine->runSeconds(0.5f);
    EXPECT_EQ(heroState(), "Hero_cover_idle");

    // Hiding the mesh switches off the first two children and leaves the third on. The children
    // are found by position, so reordering them in the hero template breaks these checks.
    h.SetHeroMeshState(false);
    EXPECT_FALSE(heroObject->transform().child(0)->gameObject().activeSelf());
    EXPECT_FALSE(heroObject->transform().child(1)->gameObject().activeSelf());
    EXPECT_TRUE(heroObject->transform().child(2)->gameObject().activeSelf());
}

TEST_F(HeroControllerTest, TheMagazineRefillsAtMostOncePerOneAndAHalfSeconds) {
    HeroController& h = level();
    const int full = h.GetHeroAmmoAmount();
    ASSERT_GT(full, 1);
    EXPECT_EQ(h.CountAmo(), full);
    for (int shot = 0; shot < full; ++shot) {
        EXPECT_FALSE(h.IsEmptyAmo());
        h.minusAmo();
    }
    EXPECT_TRUE(h.IsEmptyAmo());
    // Starting the level already filled the magazine, which counts as a refill, so the wait has to
    // pass the 1.5 s gap before the first reload is accepted.
    engine->runSeconds(1.6f);
    h.reloadAmo();
    EXPECT_EQ(h.CountAmo(), full);
    h.minusAmo();
    h.reloadAmo();
    EXPECT_EQ(h.CountAmo(), full - 1) << "a second refill within 1.5 s is dropped";
    engine->runSeconds(1.6f);
    h.reloadAmo();
    EXPECT_EQ(h.CountAmo(), full);
}

// Rifle levels never trigger the reload themselves: the hero's animator data plays the reload clip while the
// hero rests in cover and the rig waits, and the clip's end event finishes the reload, at the reload stat's pace.
TEST_F(HeroControllerTest, TheReloadClipFinishesTheRigsReloadAtTheReloadSpeed) {
    struct Case {
        float reloadUpgrade;
        float check;
        bool doneByThen;
    };
    // At 0.9 s the reload is unfinished with an upgrade of 1.0 but finished with 2.0, so the pace
    // must follow the stat. The 1.4 s case shows that the slower one does finish.
    const Case cases[] = {{1.0f, 0.9f, false}, {1.0f, 1.4f, true}, {2.0f, 0.9f, true}};
    for (const Case& c : cases) {
        HeroController& h = level(Types::Sniper, true);
        gc->ReloadSpeed(c.reloadUpgrade);
        h.UpdateHeroParams();
        engine->runSeconds(2.0f); // past the refill of the level start
        const int full = h.CountAmo();
        for (int shot = 0; shot < full; ++shot) {
            h.minusAmo();
        }
        // The test raises only the rig's flag; the clip has to start from the animator's data and
        // its end event has to clear the flag and fill the magazine.
        camera->IsReloadAmo(true);
        engine->runSeconds(c.check);
        EXPECT_EQ(!camera->IsReloadAmo(), c.doneByThen) << c.reloadUpgrade << " at " << c.check;
        EXPECT_EQ(h.CountAmo() == full, c.doneByThen) << c.reloadUpgrade << " at " << c.check;
        engine->runSeconds(2.0f);
        EXPECT_FALSE(camera->IsReloadAmo());
        EXPECT_EQ(h.CountAmo(), full);
        EXPECT_EQ(heroState(), "Hero_cover_idle");
        // The reload's pace goes through the animator's reloadSpeed parameter. The animator's
        // overall speed stays at 1, otherwise the other clips would change pace too.
        EXPECT_EQ(heroObject->getComponent<engine::Animator>()->speed, 1.0f);
        engine.reset();
        SetUp();
    }
}

TEST_F(HeroControllerTest, RevivalRestoresHealthMagazineAndTwoSeconds) {
    HeroController& h = level(Types::Sniper, true);
    for (int hit = 0; hit < 8; ++hit) {
        sniperShot();
    }
    ASSERT_TRUE(h.HeroDead());
    // Takes one round out so that the magazine is not full and the refill on revival can be seen.
    h.minusAmo();
    const float before = h.TimerToDamageHeroInner();
    h.heroResuraction();
    EXPECT_FALSE(h.HeroDead());
    EXPECT_EQ(h.CurrHP(), h.MaxHP());
    EXPECT_EQ(h.CountAmo(), gc->CountAmo());
    // The two seconds are added to whatever time was left; the timer is not set to a fixed value.
    EXPECT_FLOAT_EQ(h.TimerToDamageHeroInner(), before + 2.0f);
    EXPECT_FALSE(heroObject->getComponent<game::RagdollController>()->physicsEnabled());
    EXPECT_TRUE(heroObject->getComponent<engine::Animator>()->enabled());
    // The animator is enabled again by the revival but needs a frame before its state can be read.
    engine->step();
    EXPECT_EQ(heroState(), "Hero_cover_idle");
    sniperShot();
    EXPECT_EQ(h.CurrHP(), 88);
}

TEST_F(HeroControllerTest, AGrenadeLandingByAnExposedHeroCounts) {
    HeroController& h = level(Types::Sniper, true);
    engine::GameObject& landed = engine::GameObject::create("grenade");
    landed.transform().setPosition({1, 0, 4});
    h.GrenadeBoom(landed.transform());
    EXPECT_EQ(h.CurrHP(), 100);
    h.startToSniper();
    camera->ReadyToAttack(true);
    // No time passes between the exposure and this blast, so a grenade counts at once, where a
    // bullet would have to wait for the timer.
    h.GrenadeBoom(landed.transform());
    EXPECT_EQ(h.CurrHP(), 88);
}

} // namespace
