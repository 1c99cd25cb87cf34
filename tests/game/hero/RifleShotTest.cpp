/*
 * Fires the hero's rifle in loaded levels and checks everything a shot touches: kills and
 * counters, damage numbers, what the bullet passes or stops at, the ammunition, the alarm and the
 * recoil. A shot is a press that raises the aim, a wait for the zoom, an aim at a world point and
 * a lift that fires. Shots in a row are spaced by about a second and a half, so that the recoil
 * and the return to cover are over before the next press. Obstacles are plain boxes placed on the
 * line from the camera, and their names decide how the bullet treats them.
 */
#include "CameraRigFixture.h"

#include "engine/audio/AudioRecord.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/ui/Text.h"
#include "game/hero/RecoilTemplates.h"
#include "game/hero/RiflesTemplates.h"
#include "game/hero/SlowmoBulletController.h"
#include "game/level/MyDebug.h"
#include "game/opponents/CivilBase.h"

#include <algorithm>

namespace {

using sagebrush::test::CameraRigFixture;
using State = game::CameraControll::StateOperType;

class RifleShotTest : public CameraRigFixture {
protected:
    // Aim is set after the zoom-in, as a drag would leave it; then the finger lifts.
    void fireAt(const glm::vec3& point) {
        pressShotButton();
        engine->runSeconds(0.5f);
        aimAt(point);
        lift();
    }
    static glm::vec3 bodyOf(const game::Human& human) {
        return human.transform().position() + glm::vec3(0.0f, 1.0f, 0.0f);
    }
    static glm::vec3 headOf(const game::Human& human) {
        return human.transform().position() + glm::vec3(0.0f, 1.7f, 0.0f);
    }

    // A static box between the rig and a point.
    static engine::GameObject& blocker(const std::string& name, const glm::vec3& at,
                                       const std::string& tag = "Untagged") {
        engine::GameObject& object = engine::GameObject::create(name);
        object.setTag(tag);
        object.transform().setPosition(at);
        // Wide and high enough to cover the line of fire even if the aim is slightly off, and thin
        // so that its depth hardly matters when several stand in a row.
        object.addComponent<engine::BoxCollider>().setSize({3.0f, 3.0f, 0.2f});
        return object;
    }
    // Searching backwards from position 0 can match only at the start of a name, so this is a
    // prefix test. Names with something added after the prefix are counted too.
    [[nodiscard]] int countNamed(const std::string& prefix) const {
        const auto all = engine->allObjects();
        return static_cast<int>(std::count_if(all.begin(), all.end(), [&prefix](const engine::GameObject* object) {
            return object->name().rfind(prefix, 0) == 0;
        }));
    }
    // Looks through inactive children as well, and gives an empty string when there is no text,
    // which then fails the comparison in the caller.
    [[nodiscard]] static std::string textOf(const engine::GameObject& label) {
        const engine::Text* text = label.getComponentInChildren<engine::Text>(true);
        return text != nullptr ? text->text() : std::string();
    }
};

TEST_F(RifleShotTest, AHeadShotKillsAndTheCounterShowsTheKill) {
    // The shot's developer line is silent by default in optimised builds.
    struct DeveloperLog {
        // Keeps the earlier setting, which is read before the constructor's body switches the log
        // on. The destructor puts it back even when an ASSERT leaves the test early, so other
        // tests are not affected.
        bool was = game::MyDebug::isEnabled();
        DeveloperLog() { game::MyDebug::setEnabled(true); }
        ~DeveloperLog() { game::MyDebug::setEnabled(was); }
    } const developerLog;
    loadLevel("level_1");
    game::Human* bandit = human("bandit_1");
    ASSERT_NE(bandit, nullptr);
    EXPECT_EQ(ui->BanditCountText()->text(), "0/2");
    fireAt(headOf(*bandit));
    EXPECT_TRUE(bandit->IsDead());
    EXPECT_EQ(controller->CountKillEnemy(), 1);
    EXPECT_EQ(ui->BanditCountText()->text(), "1/2");
    EXPECT_EQ(controller->HeadShotCount(), 1);
    EXPECT_TRUE(log.contains("Shot raycase name:"));
}

// Every head shot of the level, the last bandit's included, is where a kill-cam could cut in, but its gate stays
// shut: each shot kills at once with its own sound, and the view never leaves the aim camera.
TEST_F(RifleShotTest, HeadShotsKillPlainlyBehindTheClosedKillCamGate) {
    loadLevel("level_1");
    EXPECT_FALSE(rig->CanShowSlowMoCinema());
    int shots = 0;
    for (game::Human* bandit : engine::findObjectsOfType<game::Human>()) {
        // Civilians and targets are left out because the kill counter is compared with the number
        // of shots at the end; someone already dead would upset that count as well.
        const auto role = bandit->humanBanditType;
        if (bandit->IsDead() || role == game::Human::HumanBanditType::civil ||
            role == game::Human::HumanBanditType::target) {
            continue;
        }
        // Taken just before each shot, so the check below demands exactly one more shot sound,
        // neither a missing one nor a double.
        const int before = engine::AudioRecord::count("sound/Hero_riffle/Riffle_Shoot");
        fireAt(headOf(*bandit));
        ++shots;
        EXPECT_TRUE(bandit->IsDead()) << bandit->gameObject().name() << " falls with the shot";
        EXPECT_EQ(engine::AudioRecord::count("sound/Hero_riffle/Riffle_Shoot"), before + 1);
        EXPECT_FALSE(controller->SlowBulletStart);
        EXPECT_TRUE(rig->MainCamera()->gameObject().activeInHierarchy());
        engine->runSeconds(1.5f);
    }
    EXPECT_EQ(controller->CountKillEnemy(), shots);
    // Inactive objects are included in the search; without that the loop would find nothing to
    // check in the very case it expects.
    for (const game::SlowmoBulletController* cam : engine::findObjectsOfType<game::SlowmoBulletController>(true)) {
        EXPECT_FALSE(cam->gameObject().activeSelf());
    }
}

TEST_F(RifleShotTest, ABodyHitCostsTheHeroDamageAndFloatsTheNumber) {
    loadLevel("level_1");
    game::Human* bandit = human("bandit_1");
    const int before = bandit->CurrHP();
    fireAt(bodyOf(*bandit));
    EXPECT_FALSE(bandit->IsDead());
    // Health stops at zero, so the expected value is held there too when the damage is larger than
    // what the bandit has left.
    EXPECT_EQ(bandit->CurrHP(), std::max(before - hero->GetDamagePower(), 0));
    engine->step();
    ASSERT_EQ(countNamed("textDamage"), 1);
    const auto all = engine->allObjects();
    const auto label = std::find_if(all.begin(), all.end(),
                                    [](const engine::GameObject* o) { return o->name().rfind("textDamage", 0) == 0; });
    EXPECT_EQ(textOf(**label), std::to_string(hero->GetDamagePower()));
    // It rises a hundredth per frame and is gone after two seconds.
    const float y = (*label)->transform().position().y;
    engine->runFrames(10);
    EXPECT_NEAR((*label)->transform().position().y - y, 0.1f, 1e-3f);
    engine->runSeconds(2.1f);
    EXPECT_EQ(countNamed("textDamage"), 0);
}

TEST_F(RifleShotTest, TheBulletPassesThroughPeopleAndStopsAtTheFirstWall) {
    loadLevel("level_1");
    game::Human* front = human("bandit_1");
    game::Human* back = human("rifleman");
    // The second enemy is put five units behind the first, so one ray through the first body goes
    // on to the second.
    back->transform().setPosition(front->transform().position() + glm::vec3(0.0f, 0.0f, 5.0f));
    fireAt(bodyOf(*front));
    EXPECT_LT(front->CurrHP(), front->MaxHP());
    EXPECT_LT(back->CurrHP(), back->MaxHP()) << "a ray through two enemies damages both";

    engine->runSeconds(1.5f);
    // Read again after the first shot, so that unchanged health refers to the second shot alone.
    const int frontHP = front->CurrHP();
    blocker("Wall_test", rig->MainCamera()->transform().position() + glm::vec3(0.0f, -0.1f, 6.0f));
    fireAt(bodyOf(*front));
    EXPECT_EQ(front->CurrHP(), frontHP) << "the wall takes the bullet";
}

TEST_F(RifleShotTest, AnInvisibleProxyIsSkippedAndTheImpactGoesOnTheHitBehindIt) {
    loadLevel("level_1");
    game::Human* bandit = human("bandit_1");
    const glm::vec3 eye = rig->MainCamera()->transform().position();
    const glm::vec3 body = bodyOf(*bandit);
    // The box stands on the exact line from the eye to the body, four units out, so the ray has to
    // meet it before the bandit.
    blocker("collider", eye + glm::normalize(body - eye) * 4.0f);
    fireAt(body);
    EXPECT_LT(bandit->CurrHP(), bandit->MaxHP());
    engine->step();
    EXPECT_EQ(countNamed("Bullet_Explosion_Fire"), 1) << "one impact, on the hit after the proxy";
}

TEST_F(RifleShotTest, ALooseHatAndTheSkippedZonesLetTheBulletFlyOn) {
    loadLevel("level_1");
    game::Human* bandit = human("bandit_1");
    const glm::vec3 eye = rig->MainCamera()->transform().position();
    const glm::vec3 body = bodyOf(*bandit);
    const glm::vec3 along = glm::normalize(body - eye);
    float distance = 3.0f;
    // The boxes stand one behind another from 3 units out in steps of 1.5, the last at 10.5. They
    // keep the default tag, so the name alone must let the bullet through, and any one of them
    // stopping it would leave the bandit unhurt.
    for (const char* name : {"Hat_loose", "saveArea_1", "Escape_Zone", "killBox_2", "killBoxExplosiv", "Riffle_0"}) {
        blocker(name, eye + along * distance);
        distance += 1.5f;
    }
    fireAt(body);
    EXPECT_LT(bandit->CurrHP(), bandit->MaxHP());
}

TEST_F(RifleShotTest, ADeadEnemyNoLongerTakesHitsAndKillsAreCountedOnce) {
    loadLevel("level_1");
    game::Human* bandit = human("bandit_1");
    fireAt(headOf(*bandit));
    ASSERT_TRUE(bandit->IsDead());
    engine->runSeconds(1.5f);
    // Kills are counted per enemy and not per hit: this second shot at the fallen bandit must
    // leave the counter and its text as they were.
    fireAt(bodyOf(*bandit));
    EXPECT_EQ(controller->CountKillEnemy(), 1);
    EXPECT_EQ(ui->BanditCountText()->text(), "1/2");
}

TEST_F(RifleShotTest, ABystanderTakesTheBulletAndAHeadHitCountsAsAHeadShot) {
    loadLevel("level_waves");
    game::CivilBase* bystander = nullptr;
    // The bystander is looked up by object name among the civilians, because a CivilBase is needed
    // here and not a Human.
    for (game::CivilBase* civil : engine::findObjectsOfType<game::CivilBase>()) {
        if (civil->gameObject().name() == "townswoman_fan") {
            bystander = civil;
        }
    }
    ASSERT_NE(bystander, nullptr);
    const engine::GameObject* head = bystander->gameObject().transform().find("head") != nullptr
                                         ? &bystander->gameObject().transform().find("head")->gameObject()
                                         : nullptr;
    ASSERT_NE(head, nullptr);
    fireAt(head->transform().position());
    EXPECT_TRUE(bystander->IsDead()) << "the shot reaches the townsperson";
    EXPECT_EQ(controller->HeadShotCount(), 1);
    engine->runSeconds(1.0f);
    EXPECT_FALSE(controller->LevelWIN());
}

TEST_F(RifleShotTest, AShotThatHitsNothingStillSpendsARoundAndRaisesTheAlarm) {
    loadLevel("level_1");
    const int rounds = hero->CountAmo();
    // Forty up and ten ahead is about 76 degrees above the horizon, so the ray passes over the
    // level and meets nothing.
    fireAt(rig->MainCamera()->transform().position() + glm::vec3(0.0f, 40.0f, 10.0f));
    EXPECT_EQ(hero->CountAmo(), rounds - 1);
    EXPECT_TRUE(controller->IsAttempt());
    EXPECT_TRUE(rig->IsFirstShoot());
    EXPECT_TRUE(rig->Busy()) << "the recoil runs";
}

TEST_F(RifleShotTest, ARifleWithoutARecoilRowStillFiresAndReturnsToCover) {
    loadLevel("level_1");
    if (game::RecoilTemplates* table = game::RecoilTemplates::Instance.get()) {
        table->Templates.clear();
    }
    // The recoil rows are gone and the rifle id has no row either, so both lookups miss together;
    // the shot must still go off and the rig must still come back to idle.
    controller->CurrSkinRiffle(999); // a stale save index
    hero->UpdateHeroParams();
    fireAt(bodyOf(*human("bandit_1")));
    EXPECT_EQ(rig->ShotCount(), 1);
    engine->runSeconds(1.5f);
    EXPECT_EQ(rig->OperState(), State::idle);
}

TEST_F(RifleShotTest, TheRecoilKicksTheViewAndHandsTheAimToTheOperator) {
    loadLevel("level_1");
    // A recoil may bypass the toss or the field-of-view kick. The checks below need both, so the
    // test is skipped instead of failing for such a rifle.
    const game::RecoilTemplate& recoil = hero->RecoilTemplate();
    if (recoil.bypassToss || recoil.bypassFov) {
        GTEST_SKIP() << "the selected rifle's recoil has no toss or no field-of-view kick";
    }
    pressShotButton();
    engine->runSeconds(0.5f);
    input().pressFinger(1, {540.0f, 1500.0f}); // keeps the aim up through the toss
    engine->step();
    engine::Camera* camera = rig->MainCamera();
    const float fov = camera->fieldOfView();
    lift();
    engine->step();
    engine->step();
    EXPECT_GT(camera->fieldOfView(), fov) << "field-of-view kick";
    while (rig->Busy()) {
        engine->step();
    }
    // A quaternion and its negative are the same rotation, so the absolute value is compared: w at
    // 1 or -1 means no rotation left against the operator.
    const glm::quat local = camera->transform().localRotation();
    EXPECT_NEAR(std::abs(local.w), 1.0f, 1e-4f) << "the camera is back at rest on the operator";
    // The field of view is given another half second after the recoil before it is compared with
    // its value from before the shot.
    engine->runSeconds(0.5f);
    EXPECT_NEAR(camera->fieldOfView(), fov, 0.01f);
}

} // namespace
