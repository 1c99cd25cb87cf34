/*
 * Checks that a fade screen instantiated from its template loads another scene, stays up across
 * that load and removes itself afterwards.
 */
#include "../services/StartupFixture.h"

#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/SceneManager.h"
#include "game/ui/FadeLoadScreen.h"

namespace {

class FadeLoadScreenTest : public sagebrush::test::StartupFixture {};

TEST_F(FadeLoadScreenTest, CoversLoadsUncoversAndGoes) {
    engine::SceneManager::loadScene("level_1");
    const engine::Prefab* prefab = engine::Resources::load(game::FadeLoadScreen::TemplatePath);
    ASSERT_NE(prefab, nullptr);
    engine::GameObject& fader = engine::instantiate(*prefab);
    // The Ref turns false once the fader is destroyed, whereas the plain reference above would
    // dangle.
    const engine::Ref<engine::GameObject> faderRef(fader);
    fader.getComponent<game::FadeLoadScreen>()->LoadNewScrene(2);
    // Capped at 300 frames, so a load that never happens fails the check below instead of hanging.
    for (int frame = 0; frame < 300 && engine::SceneManager::activeScene().buildIndex != 2; ++frame) {
        engine->step();
    }
    EXPECT_EQ(engine::SceneManager::activeScene().buildIndex, 2);
    EXPECT_TRUE(faderRef) << "the cover is still up in the new scene's first frames";
    engine->runSeconds(0.2f);
    EXPECT_TRUE(faderRef);
    engine->runSeconds(1.5f);
    EXPECT_FALSE(faderRef) << "removed at the end of its FadeEnd clip";
}

} // namespace
