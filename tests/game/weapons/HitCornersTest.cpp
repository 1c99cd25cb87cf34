#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/CanvasGroup.h"
#include "game/hero/HeroController.h"
#include "game/level/GameController.h"
#include "game/opponents/Human.h"

#include "game/hero/CameraRigFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace sagebrush::test {
namespace {

using Types = game::GameController::GameTypes;

// The gun and first-person levels have no jolt of the view toward a shooter: a counted hit lights the corner of
// the screen on the shooter's side and fades it out. One armed opponent is left standing where the case puts him.
struct HitCase {
    const char* name;
    int level;
    Types type;
    const char* shooter;
    const char* corners; // the canvas holder of the corners "1".."4"
    bool right;
};

class HitCornersTest : public CameraRigFixture, public ::testing::WithParamInterface<HitCase> {
protected:
    void load(const HitCase& c) {
        engine::SceneManager::loadScene(c.level); // by build index: first-person scenes carry a mark in their name
        engine->step();
        controller = game::GameController::gameController.get();
        hero = game::EntitiesLocator::Instance().heroController.get();
        rig = game::EntitiesLocator::Instance().cameraControll.get();
        ASSERT_NE(controller, nullptr);
        ASSERT_NE(hero, nullptr);
        ASSERT_EQ(controller->gameType, c.type) << "the build list's level moved";
        shooter = human(c.shooter);
        ASSERT_NE(shooter, nullptr) << c.shooter;
        for (const engine::Ref<game::Human>& other : controller->AllEnemy()) {
            if (other && other.get() != shooter) {
                kill(*other);
            }
        }
        engine->step();
        ASSERT_FALSE(controller->LevelWIN()) << "the shooter keeps the level open";
    }
    // The corners seen now, by name.
    [[nodiscard]] static std::vector<std::string> litCorners(const char* holderPath) {
        std::vector<std::string> lit;
        const engine::GameObject* holder = engine::GameObject::find(holderPath);
        if (holder == nullptr) {
            ADD_FAILURE() << "no corners at " << holderPath;
            return lit;
        }
        for (const engine::Transform* corner : holder->transform().children()) {
            const engine::CanvasGroup* group = corner->getComponent<engine::CanvasGroup>();
            if (corner->gameObject().activeInHierarchy() && (group == nullptr || group->alpha() > 0.0f)) {
                lit.push_back(corner->gameObject().name());
            }
        }
        return lit;
    }

    game::Human* shooter = nullptr;
};

TEST_P(HitCornersTest, ACountedHitLightsTheCornerOnTheShootersSideAndItFades) {
    const HitCase& c = GetParam();
    load(c);
    if (c.type == Types::Bonus) {
        // A finger anywhere fires the revolvers; the first shot raises the alarm, and the hero is always exposed.
        const engine::EngineConfig& config = engine->config();
        input().pressFinger(0, glm::vec2(0.5f * static_cast<float>(config.screenWidth),
                                         0.6f * static_cast<float>(config.screenHeight)));
        engine->runFrames(3);
        input().releaseFinger(0);
    } else {
        ASSERT_NE(rig, nullptr);
        // One ball into the sky raises the alarm; the held finger then keeps the hero out of cover.
        aimAt(rig->MainCamera()->transform().position() + glm::vec3(0.0f, 40.0f, 10.0f));
        aimAndFire();
        engine->runSeconds(1.0f);
        aimAt(rig->MainCamera()->transform().position() + glm::vec3(0.0f, 40.0f, 10.0f));
        pressShotButton();
    }
    EXPECT_TRUE(litCorners(c.corners).empty()) << "nothing lit before a hit";
    const int full = hero->CurrHP();
    ASSERT_TRUE(runUntil([&] { return hero->CurrHP() < full; }, 20.0f)) << "the shooter hit the exposed hero";

    const std::vector<std::string> lit = litCorners(c.corners);
    ASSERT_EQ(lit.size(), 1u) << "one corner for one hit";
    const glm::vec3 seen =
        engine::Camera::main()->worldToViewportPoint(shooter->transform().position() + glm::vec3(0.0f, 1.4f, 0.0f));
    EXPECT_EQ(seen.x > 0.5f, c.right) << "the shooter fired from the case's side";
    const bool rightCorner = lit[0] == "2" || lit[0] == "4";
    EXPECT_EQ(rightCorner, seen.x > 0.5f) << "corner " << lit[0] << " for a shooter at viewport x " << seen.x;
    ASSERT_TRUE(runUntil([&] { return litCorners(c.corners).empty(); }, 1.5f)) << "the corner fades out";
}

INSTANTIATE_TEST_SUITE_P(
    GunAndFirstPersonLevels, HitCornersTest,
    ::testing::Values(
        HitCase{"FirstPersonShooterOnTheLeft", 19, Types::Bonus, "rifleman", "UI/Canvas/Hit_bars_gun", false},
        HitCase{"FirstPersonShooterOnTheRight", 19, Types::Bonus, "target", "UI/Canvas/Hit_bars_gun", true},
        HitCase{"CannonShooterOnTheLeft", 26, Types::Cannon, "rifleman_2", "UI/Canvas/Scope/Hit_bars", false},
        HitCase{"GatlingShooterOnTheRight", 13, Types::Gatling, "boss", "UI/Canvas/Scope/Hit_bars", true}),
    [](const ::testing::TestParamInfo<HitCase>& param) { return std::string(param.param.name); });

} // namespace
} // namespace sagebrush::test
