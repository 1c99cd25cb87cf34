/*
 * Throws a grenade from its prefab at the hero and checks three endings: shot down in the air,
 * landed, and thrown with no speed. Each test loads the level, brings the hero out with the shot
 * button held, then throws, because the outcome depends on the hero being exposed and ready to
 * fire.
 */
#include "../hero/CameraRigFixture.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/anim/Ease.h"
#include "game/opponents/GrenadeLogic.h"

namespace {

using sagebrush::test::CameraRigFixture;

// A grenade thrown at the hero on a bundled rifle level, with the hero out of cover and aiming.
class GrenadeLogicTest : public CameraRigFixture {
protected:
    static constexpr glm::vec3 kThrowFrom{0.0f, 1.5f, 14.0f};

    game::GrenadeLogic& throwAtHero(float speed) {
        const engine::Prefab* prefab = engine::Resources::load("prebaf/Projectiles/Granade");
        EXPECT_NE(prefab, nullptr);
        engine::GameObject& grenade =
            engine::instantiate(*prefab, kThrowFrom, glm::quat(1.0f, 0.0f, 0.0f, 0.0f), nullptr);
        game::GrenadeLogic* logic = grenade.getComponent<game::GrenadeLogic>();
        EXPECT_NE(logic, nullptr);
        // The speed sets the flight time as distance divided by speed; at speed 0 the grenade
        // falls back on its minimum flight.
        logic->SetData(hero->transform(), engine::Ease::Linear, 1.0f, speed);
        grenadeRef = engine::Ref<engine::GameObject>(grenade);
        return *logic;
    }
    void aimFromCover() {
        pressShotButton();
        engine->runSeconds(0.5f);
    }

    // Turns false once the grenade is destroyed. After that the reference returned by throwAtHero
    // dangles, so the tests ask this one instead.
    engine::Ref<engine::GameObject> grenadeRef;
};

TEST_F(GrenadeLogicTest, AGrenadeShotInFlightBurstsAndSparesTheHero) {
    loadLevel("level_1");
    aimFromCover();
    game::GrenadeLogic& grenade = throwAtHero(4.0f);
    const int health = hero->CurrHP();
    engine->step();
    aimAt(grenade.transform().position());
    // Releasing the button fires at the aimed point. No frame runs before IsDone is read, so the
    // burst has to happen within the release.
    lift();
    EXPECT_TRUE(grenade.IsDone());
    engine->runSeconds(5.0f);
    EXPECT_EQ(hero->CurrHP(), health);
    EXPECT_FALSE(grenadeRef) << "the burst grenade is removed after its effect";
}

TEST_F(GrenadeLogicTest, AGrenadeThatLandsHurtsTheExposedHeroOnce) {
    loadLevel("level_1");
    aimFromCover();
    game::GrenadeLogic& grenade = throwAtHero(8.0f);
    const int health = hero->CurrHP();
    const float flight = grenade.Duration();
    EXPECT_NEAR(flight, glm::distance(kThrowFrom, hero->transform().position()) / 8.0f, 1e-4f);
    // The extra 0.1 seconds carry the clock past the landing.
    engine->runSeconds(flight + 0.1f);
    EXPECT_LT(hero->CurrHP(), health);
    const int afterLanding = hero->CurrHP();
    // A late shot on the landed grenade replays nothing.
    grenade.Hit();
    // Long enough for the effect to finish and the grenade to be removed, and for a second round
    // of damage to show.
    engine->runSeconds(2.0f);
    EXPECT_EQ(hero->CurrHP(), afterLanding);
    EXPECT_FALSE(grenadeRef);
}

TEST_F(GrenadeLogicTest, AThrowWithoutSpeedStillLands) {
    loadLevel("level_1");
    aimFromCover();
    game::GrenadeLogic& grenade = throwAtHero(0.0f);
    EXPECT_EQ(grenade.Duration(), game::GrenadeLogic::kMinimumFlight);
    engine->runSeconds(0.5f);
    EXPECT_TRUE(grenade.IsDone());
}

} // namespace
