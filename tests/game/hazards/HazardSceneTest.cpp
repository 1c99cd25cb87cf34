/*
 * Plays one bundled level through the frame loop and checks what each kind of hazard does when it
 * is shot or triggered: barrels, a trap with its kill box, a bottle, and springs that belong to no
 * trap. Each test loads the level afresh, looks its hazards up by path, sets one off with a rifle
 * shot or a direct call, and then runs the clock to see the result. Deaths and kill counts are
 * read from the figures and the level's controller, so a blast must reach both to pass.
 */
#include "../hero/CameraRigFixture.h"

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/ParticleSystem.h"
#include "game/hazards/Barrel_explosiv.h"
#include "game/hazards/BottleTrap.h"
#include "game/hazards/KillBoxCollider.h"
#include "game/hazards/TrapsActivation.h"
#include "game/opponents/Human.h"

namespace {

using sagebrush::test::CameraRigFixture;

// The bundled barrels level: two barrels in each other's reach, one beside each bandit, and a trap over the target.
class HazardSceneTest : public CameraRigFixture {
protected:
    static constexpr const char* kLevel = "level_21";

    // Needs loadLevel first, because the press and the aim go through the rig it looks up. The
    // half second lets the zoom end, since a lift before that returns to cover without a shot. The
    // head is turned last, so that no drag or zoom frame comes between the aim and the lift that
    // fires.
    void fireAt(const glm::vec3& point) {
        pressShotButton();
        engine->runSeconds(0.5f);
        aimAt(point);
        lift();
    }
    // Searches the scene anew on each call and gives null once the object can no longer be found,
    // which the tests use as proof that a spent hazard has gone.
    static engine::GameObject* hazard(const std::string& name) {
        return engine::GameObject::find("Level_stuff/hazards/" + name);
    }
    // Null covers both a missing object and an object without the component, so callers assert on
    // the result before they use it.
    static game::Barrel_explosiv* barrel(const std::string& name) {
        engine::GameObject* object = hazard(name);
        return object != nullptr ? object->getComponent<game::Barrel_explosiv>() : nullptr;
    }
};

TEST_F(HazardSceneTest, AShotBarrelSetsOffItsNeighbourAndKillsEachBanditOnce) {
    loadLevel(kLevel);
    game::Barrel_explosiv* first = barrel("barrel_1");
    game::Barrel_explosiv* second = barrel("barrel_2");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    game::Human* near = human("bandit_1");
    game::Human* far = human("rifleman");
    game::Human* bystander = human("civil");
    game::Human* target = human("target");

    fireAt(first->transform().position() + glm::vec3(0.0f, 0.6f, 0.0f));
    EXPECT_TRUE(first->HasExploded());
    EXPECT_FALSE(second->HasExploded()) << "the neighbour waits for the chain delay";
    EXPECT_TRUE(near->IsDead());
    EXPECT_FALSE(far->IsDead());
    EXPECT_EQ(controller->CountKillEnemy(), 1);
    // One of the level's two bandits is down, so the counter must read 1 of 2 before the chain
    // goes on.
    EXPECT_EQ(ui->BanditCountText()->text(), "1/2");
    // The burst leaves its effect in the world, playing, while the barrel's mesh is gone.
    engine->step();
    EXPECT_EQ(first->transform().find("visualObject"), nullptr);

    // Long enough to outlast the chain delay, so the second barrel goes off without a shot of its
    // own and reaches the bandit that the first one spared.
    engine->runSeconds(0.6f);
    EXPECT_TRUE(second->HasExploded());
    EXPECT_TRUE(far->IsDead());
    EXPECT_FALSE(bystander->IsDead()) << "out of both barrels' reach";
    EXPECT_FALSE(target->IsDead());
    EXPECT_EQ(controller->CountKillEnemy(), 2) << "each figure dies once however many blasts reach it";

    // Both barrels are destroyed within this time, so the pointers first and second must not be
    // used afterwards. The checks look the objects up by name instead.
    engine->runSeconds(3.5f);
    EXPECT_EQ(hazard("barrel_1"), nullptr);
    EXPECT_EQ(hazard("barrel_2"), nullptr);
}

TEST_F(HazardSceneTest, ASprungTrapDropsItsDebrisAndItsKillBoxTakesTheTarget) {
    loadLevel(kLevel);
    engine::GameObject* trap = hazard("trap_1");
    ASSERT_NE(trap, nullptr);
    engine::Transform* spring = trap->transform().find("trigger/spring");
    engine::Transform* debris = trap->transform().find("visualObject/debris");
    ASSERT_NE(spring, nullptr);
    ASSERT_NE(debris, nullptr);
    // Read before the shot, because the fall is judged only against this starting height.
    const float debrisHeight = debris->position().y;
    game::Human* target = human("target");
    ASSERT_FALSE(target->IsDead());

    // The spring lies under the trigger, which is gone 0.3 seconds later, so its position is read
    // here and the pointer is not touched again.
    fireAt(spring->position());
    EXPECT_TRUE(trap->getComponent<game::TrapsActivation>()->IsSprung());
    engine->runSeconds(0.3f);
    EXPECT_EQ(trap->transform().find("trigger"), nullptr) << "a sprung trap cannot be sprung through its spring again";
    EXPECT_LT(debris->position().y, debrisHeight);
    EXPECT_TRUE(target->IsDead());
    EXPECT_TRUE(controller->TargetDead());
}

TEST_F(HazardSceneTest, AKillBoxSparesCorpsesAndGoesAwayAfterItsTime) {
    loadLevel(kLevel);
    engine::GameObject* trap = hazard("trap_1");
    ASSERT_NE(trap, nullptr);
    game::KillBoxCollider* box = trap->transform().find("killBox")->gameObject().getComponent<game::KillBoxCollider>();
    ASSERT_NE(box, nullptr);
    // Springs the trap by a direct call instead of a shot, so the box's time is counted from this
    // line. No frame runs before the next check, so the box must be armed within the call itself.
    trap->getComponent<game::TrapsActivation>()->activateTrap();
    EXPECT_TRUE(box->IsArmed());
    engine->runSeconds(1.0f);
    // The corpse stays in the box for every later physics step; the kill counted once.
    EXPECT_TRUE(human("target")->IsDead());
    EXPECT_TRUE(controller->TargetDead());
    // With the second already run, the clock stands at destroyTime plus one, past the end of the
    // box's life. The trap must outlive its box, since it is searched next.
    engine->runSeconds(box->destroyTime);
    EXPECT_EQ(trap->transform().find("killBox"), nullptr);
}

TEST_F(HazardSceneTest, AShotBottleBurstsAndHurtsNobody) {
    loadLevel(kLevel);
    engine::GameObject* bottle = hazard("bottle_1");
    ASSERT_NE(bottle, nullptr);
    // Fetched before the shot, so that the later check still reaches the effect if the burst has
    // moved it out from under the bottle.
    engine::GameObject* effect =
        bottle->transform().find("effect") != nullptr ? &bottle->transform().find("effect")->gameObject() : nullptr;
    ASSERT_NE(effect, nullptr);
    fireAt(bottle->transform().position() + glm::vec3(0.0f, 0.2f, 0.0f));
    EXPECT_TRUE(bottle->getComponent<game::BottleTrap>()->HasBurst());
    EXPECT_TRUE(effect->getComponent<engine::ParticleSystem>()->isPlaying());
    EXPECT_EQ(controller->CountKillEnemy(), 0);
    engine->runSeconds(3.5f);
    EXPECT_EQ(hazard("bottle_1"), nullptr);
}

// A spring without a trap two levels above it, shot or caught in a blast, sets off nothing and breaks nothing.
TEST_F(HazardSceneTest, ASpringWithoutItsTrapIsShotHarmlessly) {
    loadLevel(kLevel);
    game::Barrel_explosiv* first = barrel("barrel_1");
    ASSERT_NE(first, nullptr);
    const glm::vec3 by = first->transform().position();
    engine::GameObject& loose = engine::GameObject::create("spring_loose");
    loose.setTag("traps");
    // One unit to the side and 2.5 up puts the spring about 2.7 from the barrel's origin (the root
    // of 1 + 6.25). That is near enough for the blast and high enough for a shot at the spring to
    // miss the barrel.
    loose.transform().setPosition(by + glm::vec3(-1.0f, 2.5f, 0.0f));
    loose.addComponent<engine::BoxCollider>().setSize(glm::vec3(0.6f));
    // The first spring has no parent at all. This one has the two levels above it that a real
    // spring has, but no trap component on the upper one, so the search for a trap fails at a
    // later point.
    engine::GameObject& holder = engine::GameObject::create("not_a_trap");
    engine::GameObject& middle = engine::GameObject::create("middle", &holder.transform());
    engine::GameObject& orphan = engine::GameObject::create("spring_orphan", &middle.transform());
    orphan.setTag("traps");
    orphan.transform().setPosition(by + glm::vec3(1.0f, 2.5f, 0.0f));
    orphan.addComponent<engine::BoxCollider>().setSize(glm::vec3(0.6f));

    fireAt(loose.transform().position());
    engine->runSeconds(1.0f);
    fireAt(orphan.transform().position());
    engine->runSeconds(1.0f);
    // Proves that neither shot touched the barrel, so the blast that follows is the first one the
    // springs meet.
    EXPECT_FALSE(first->HasExploded());
    first->startExolosiv(); // both springs lie in its blast
    engine->runSeconds(1.0f);
    EXPECT_TRUE(first->HasExploded());
    EXPECT_NE(engine::GameObject::find("spring_loose"), nullptr);
}

} // namespace
