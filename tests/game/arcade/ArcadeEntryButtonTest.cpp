#include "ArcadeFixture.h"

#include "game/level/GameController.h"
#include "game/level/StaticSetting.h"

namespace sagebrush::test {
namespace {

class ArcadeEntryButtonTest : public ArcadeFixture {
protected:
    static constexpr const char* kButton = "UI/Canvas/Button_to_arcade";

    void playLevel(int level, int scene) {
        writeMain([&](game::Save& record) { record.currLevel = level; });
        engine::SceneManager::loadScene(scene);
        engine->runFrames(3);
    }
    [[nodiscard]] static engine::GameObject* button() { return engine::ui::findByPath(kButton); }
};

// The first level has no way in; from the level after the first claimed win the button is there until the level's
// first press on the shot button, which hides it with the other menu buttons.
TEST_F(ArcadeEntryButtonTest, OfferedFromTheLevelAfterTheFirstWinUntilTheFirstPress) {
    playLevel(1, 1);
    ASSERT_NE(button(), nullptr);
    EXPECT_FALSE(button()->activeInHierarchy());
    playLevel(2, 2);
    ASSERT_NE(button(), nullptr);
    EXPECT_TRUE(button()->activeInHierarchy());
    engine->runSeconds(1.0f);
    const auto shot = engine::ui::screenPoint("UI/Canvas/Shot_Button");
    ASSERT_TRUE(shot.has_value());
    engine::InputSystem::current()->pressFinger(0, *shot);
    engine->runFrames(5);
    EXPECT_FALSE(button()->activeInHierarchy());
    engine::InputSystem::current()->releaseFinger(0);
    engine->step();
}

// A tap makes the faded change to the arcade scene, which comes up with the level's money.
TEST_F(ArcadeEntryButtonTest, TapOpensTheArcadeThroughTheFader) {
    writeMain([](game::Save& record) { record.money = 1300; });
    writeArcade([](game::SaveArcade& record) { record.FirstLoad = false; });
    playLevel(3, 3);
    ASSERT_TRUE(engine::ui::click(kButton));
    for (int frame = 0;
         frame < 300 && engine::SceneManager::activeScene().name != game::StaticSetting::ArcadeScreenName; ++frame) {
        engine->step();
    }
    EXPECT_EQ(engine::SceneManager::activeScene().name, game::StaticSetting::ArcadeScreenName);
    engine->runFrames(2);
    ASSERT_NE(game::ArcadeGameController::Instance.get(), nullptr);
    EXPECT_EQ(game::ArcadeGameController::Instance->GetResurse(game::ResursTypeEnum::mainMoney), 1300);
}

} // namespace
} // namespace sagebrush::test
