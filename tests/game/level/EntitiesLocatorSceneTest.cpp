/*
 * Follows the registry's entries across scene changes: level_1 registers its hero and operator,
 * the loader scene replaces it, and level_2 registers a hero of its own. The registry outlives the
 * scenes, so its entries must read empty in between rather than point at destroyed objects.
 */
#include "../hero/CameraRigFixture.h"

#include "game/hero/OperatorController.h"

namespace {

using sagebrush::test::CameraRigFixture;

class EntitiesLocatorSceneTest : public CameraRigFixture {};

TEST_F(EntitiesLocatorSceneTest, EntriesOfAGoneSceneReadEmptyUntilTheNextSceneRegistersItsOwn) {
    loadLevel("level_1");
    game::EntitiesLocator& registry = game::EntitiesLocator::Instance();
    // A second reference to the same hero, kept apart from the registry to show that the hero
    // itself is gone and not just the entry.
    const engine::Ref<game::HeroController> firstHero = registry.heroController;
    ASSERT_TRUE(firstHero);
    ASSERT_TRUE(registry.operatorController);

    engine::SceneManager::loadScene("Loader");
    engine->runFrames(2);
    EXPECT_FALSE(firstHero) << "the old scene's hero is gone";
    EXPECT_EQ(registry.heroController.get(), nullptr) << "an entry the loader does not overwrite reads empty";
    EXPECT_EQ(registry.operatorController.get(), nullptr);

    loadLevel("level_2");
    EXPECT_NE(registry.heroController.get(), nullptr);
    EXPECT_NE(registry.heroController.get(), firstHero.get());
}

} // namespace
