/*
 * Lets grenades hit the aiming hero and checks what the HUD shows: the stepped health bar, the
 * last-chance sign, the kill image and the hit arrow. Each test loads the level, presses the shot
 * button and waits half a second so that the hero is out of cover before the first grenade. Every
 * grenade helper call also advances the engine, so the hits and the fade times add up along a
 * test.
 */
#include "../hero/CameraRigFixture.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Transform.h"
#include "engine/anim/Ease.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/opponents/GrenadeLogic.h"

#include <vector>

namespace {

using sagebrush::test::CameraRigFixture;

// The barrels level carries the hero's stepped health bar; grenades landing on the aiming hero are the hits.
class HeroHealBarTest : public CameraRigFixture {
protected:
    // Spawns the grenade close by and runs half a second, within which it must land; callers read
    // the bar straight after.
    void grenadeLands() {
        const engine::Prefab* prefab = engine::Resources::load("prebaf/Projectiles/Granade");
        ASSERT_NE(prefab, nullptr);
        engine::GameObject& grenade =
            engine::instantiate(*prefab, {0.0f, 1.5f, 6.0f}, glm::quat(1.0f, 0.0f, 0.0f, 0.0f), nullptr);
        grenade.getComponent<game::GrenadeLogic>()->SetData(hero->transform(), engine::Ease::Linear, 1.0f, 20.0f);
        engine->runSeconds(0.5f);
    }
    // The in-play HUD is inactive while the hero sits in cover, so its parts are looked up from the canvas.
    [[nodiscard]] engine::GameObject* part(const std::string& name) const {
        engine::GameObject* windows = ui->shotWindows.get();
        engine::Transform* found = windows != nullptr ? windows->transform().find("Health/" + name) : nullptr;
        return found != nullptr ? &found->gameObject() : nullptr;
    }
};

TEST_F(HeroHealBarTest, EachCountedHitTakesTheBarOneStepDown) {
    loadLevel("level_21");
    engine::GameObject* base = part("bar_base");
    engine::GameObject* kill = part("bar_kill");
    ASSERT_NE(base, nullptr);
    ASSERT_NE(kill, nullptr);
    engine::RectTransform* bar = base->getComponent<engine::RectTransform>();
    pressShotButton();
    engine->runSeconds(0.5f);

    struct Step {
        float width;
        float x;
        bool lastChance;
    };
    // Each hit takes 50 off the width of 500 and moves the bar by half of that. Hit 1 gives 450 at
    // -25, hit 7 gives 150 at -175; with a centred pivot the left edge stays at -250 in both. The
    // last-chance sign comes on at hit 6.
    const std::vector<Step> steps{{450, -25, false},  {400, -50, false}, {350, -75, false}, {300, -100, false},
                                  {250, -125, false}, {200, -150, true}, {150, -175, true}};
    for (std::size_t hit = 0; hit < steps.size(); ++hit) {
        grenadeLands();
        SCOPED_TRACE("hit " + std::to_string(hit + 1) + ", health " + std::to_string(hero->CurrHP()));
        EXPECT_EQ(bar->sizeDelta().x, steps[hit].width);
        EXPECT_EQ(bar->anchoredPosition().x, steps[hit].x);
        EXPECT_EQ(ui->lastChance->activeSelf(), steps[hit].lastChance);
        EXPECT_TRUE(base->activeSelf());
    }
    grenadeLands();
    EXPECT_TRUE(hero->IsDead());
    EXPECT_FALSE(base->activeSelf()) << "below an eighth the bar gives way to the kill image";
    EXPECT_TRUE(kill->getComponent<engine::Image>()->enabled());

    // Continuing after the eighth, deadly hit must restore the full width of 500 and swap the kill
    // image back for the bar.
    controller->continueWithAds();
    engine->step();
    EXPECT_TRUE(base->activeSelf());
    EXPECT_EQ(bar->sizeDelta().x, 500.0f);
    EXPECT_FALSE(kill->getComponent<engine::Image>()->enabled());
}

TEST_F(HeroHealBarTest, TheHitArrowShowsAfterAHitAndFadesAway) {
    loadLevel("level_21");
    engine::GameObject* arrow = engine::GameObject::find("UI/Canvas/HitBar/arrow");
    ASSERT_NE(arrow, nullptr);
    const engine::CanvasGroup* group = arrow->getComponent<engine::CanvasGroup>();
    EXPECT_EQ(group->alpha(), 0.0f);
    pressShotButton();
    engine->runSeconds(0.5f);
    grenadeLands();
    EXPECT_GT(group->alpha(), 0.0f);
    // A second hit before the fade keeps the arrow up.
    grenadeLands();
    // The first hit is at least a second old by now, so an alpha still above one half comes from
    // the second hit restarting the display.
    engine->runSeconds(0.5f);
    EXPECT_GT(group->alpha(), 0.5f);
    engine->runSeconds(2.0f);
    EXPECT_EQ(group->alpha(), 0.0f);
}

} // namespace
