/*
 * Checks three HUD parts on a loaded level: the arrows that point to opponents, the gun crosshair
 * with its bullet bar, and the hero's exposure bar. The tests set the inputs directly, through a
 * flight predicate, the game type or the exposure limit, then step the engine and read the alpha,
 * size or colour that results. Changes take effect during a step, so a reading before it would
 * show the old state.
 */
#include "../hero/CameraRigFixture.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/AimUI.h"
#include "game/ui/ArrowsUI.h"
#include "game/ui/TimerHeroHitBar.h"

#include <glm/gtc/quaternion.hpp>

namespace {

using sagebrush::test::CameraRigFixture;
using Types = game::GameController::GameTypes;

class HudWidgetsTest : public CameraRigFixture {
protected:
    [[nodiscard]] game::ArrowsUI* arrowsUi() const {
        engine::GameObject* holder = ui->arrows.get();
        return holder != nullptr ? holder->getComponent<game::ArrowsUI>() : nullptr;
    }
    [[nodiscard]] static int childCount(const engine::GameObject& object) {
        return static_cast<int>(object.transform().childCount());
    }
};

TEST_F(HudWidgetsTest, ArrowsFollowOpponentsOnlyWhileTheBulletFliesAndGoWithTheirOpponent) {
    loadLevel("level_1");
    game::ArrowsUI* arrows = arrowsUi();
    ASSERT_NE(arrows, nullptr);
    game::Human* bandit = human("bandit_1");
    ASSERT_NE(bandit, nullptr);
    engine::Camera* camera = rig->MainCamera();
    bool flying = false;
    // The predicate captures the local by reference, so flipping flying below starts and ends the
    // flight for the arrows without a real bullet.
    arrows->SetCamera(*camera, [&flying] { return flying; });
    const int before = childCount(arrows->gameObject());

    arrows->AddEnemy(*bandit);
    ASSERT_EQ(arrows->Enemys().size(), 1u);
    EXPECT_EQ(childCount(arrows->gameObject()), before + 1);
    // Refers into the arrow list, so it must not be used after RemoveEnemy has taken the entry
    // out.
    const game::ArrowsUI::HumanArrow& entry = arrows->Enemys().front();
    ASSERT_TRUE(entry.arrowCanvasGroup);
    EXPECT_FLOAT_EQ(entry.arrowCanvasGroup->alpha(), 0.0f);

    // The view turned up to the sky: the opponent is far below it, a full arrow turned down toward it.
    camera->transform().setRotation(glm::angleAxis(glm::radians(80.0f), glm::vec3(1.0f, 0.0f, 0.0f)) *
                                    camera->transform().rotation());
    flying = true;
    engine->step();
    EXPECT_TRUE(arrows->IsArrowShown());
    EXPECT_FLOAT_EQ(entry.arrowCanvasGroup->alpha(), 1.0f);
    // The angle is in radians and its sign does not matter here; the arrow only has to be turned
    // away from upright.
    EXPECT_GT(std::abs(glm::eulerAngles(entry.arrow->transform().localRotation()).z), 0.01f);

    flying = false;
    engine->step();
    EXPECT_FALSE(arrows->IsArrowShown());
    EXPECT_FLOAT_EQ(entry.arrowCanvasGroup->alpha(), 0.0f) << "hidden once the flight ends";

    arrows->RemoveEnemy(*bandit);
    EXPECT_TRUE(arrows->Enemys().empty());
    // The list is empty at once, but the arrow object is counted only after a step, when its
    // removal has gone through.
    engine->step();
    EXPECT_EQ(childCount(arrows->gameObject()), before) << "the arrow goes with its opponent";
}

TEST_F(HudWidgetsTest, TheGunCrosshairFadesInAndOutAndAnEmptyMagazineShowsAnEmptyBar) {
    loadLevel("level_1");
    // The type must be set before the crosshair is activated, since the pistol aim is expected
    // after its first step.
    controller->gameType = Types::Pistol;
    game::AimUI* aim = ui->mainAim.get();
    ASSERT_NE(aim, nullptr);
    aim->gameObject().setActive(true);
    engine->step();
    ASSERT_NE(aim->Aim(), nullptr);
    EXPECT_EQ(aim->Aim()->name(), "aim_pistol");
    ASSERT_NE(aim->AimCanvasGroup(), nullptr);
    EXPECT_FLOAT_EQ(aim->AimCanvasGroup()->alpha(), 0.0f);

    aim->ShowAim();
    engine->runSeconds(0.15f);
    EXPECT_FLOAT_EQ(aim->AimCanvasGroup()->alpha(), 1.0f);
    aim->HideAim();
    engine->runSeconds(0.15f);
    EXPECT_FLOAT_EQ(aim->AimCanvasGroup()->alpha(), 0.0f);

    aim->UpdateBulletCount(3);
    ASSERT_NE(aim->BulletsRect(), nullptr);
    // Three bullets give a width of 180, so 60 for each; at zero the width is 0 while the height
    // stays 85.
    EXPECT_EQ(aim->BulletsRect()->sizeDelta(), glm::vec2(180.0f, 85.0f));
    aim->UpdateBulletCount(0);
    EXPECT_EQ(aim->BulletsRect()->sizeDelta(), glm::vec2(0.0f, 85.0f));
}

TEST_F(HudWidgetsTest, TheExposureBarIsFullAndGoodWhileTheTimerExceedsTheLevelsExposureTime) {
    loadLevel("level_1");
    pressShotButton();
    engine->runSeconds(0.5f);
    lift(); // the first shot
    engine::GameObject* barObject = engine::GameObject::find("UI/Canvas/ShotWindows/TimerHeroHitBar");
    ASSERT_NE(barObject, nullptr);
    const game::TimerHeroHitBar* bar = barObject->getComponent<game::TimerHeroHitBar>();
    const engine::Image* image = barObject->getComponent<engine::Image>();
    // With the timer above 0.05 and the limit lowered to 0.01, at least 0.04 lies between them.
    // This condition is asserted first, because a timer under the limit would make the bar checks
    // meaningless.
    ASSERT_GT(hero->TimerToDamageHeroInner(), 0.05f);
    controller->TimeToDamageHero(0.01f);
    engine->step();
    EXPECT_FLOAT_EQ(barObject->getComponent<engine::RectTransform>()->sizeDelta().x, bar->maxSize);
    EXPECT_EQ(image->color(), bar->goodColor);
}

} // namespace
