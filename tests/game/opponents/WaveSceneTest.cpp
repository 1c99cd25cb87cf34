/*
 * Plays the waves level in a headless engine and checks which figures are active as others are
 * killed. Both tests start an engine on a temporary data folder, load the scene, run three frames
 * and only then take the controller from its static holder. From there they act through the
 * controller or straight on the figures, and read back active flags, counters and death states.
 * Figures are looked up by object name, so the names in the level's content are part of what the
 * first test depends on.
 */
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/physics/RaycastHit.h"
#include "engine/ui/EventSystem.h"
#include "game/level/GameController.h"
#include "game/opponents/CivilBase.h"
#include "game/opponents/Human.h"
#include "game/opponents/WaveManager.h"
#include "game/services/TimerForAds.h"
#include "support/HeadlessEngine.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// The bundled waves level, driven through the frame loop.
TEST(WaveScene, ChainedWavesReleaseInTurnAndABystanderShotDoesNotLose) {
    sagebrush::test::TempDir data;
    const auto engine = sagebrush::test::startHeadlessEngine(sagebrush::test::contentDir(), data.path(), true);
    engine::SceneManager::loadScene("level_waves");
    engine->runFrames(3);
    game::GameController* controller = game::GameController::gameController.get();
    ASSERT_NE(controller, nullptr);
    ASSERT_EQ(controller->EnemiesPacks().size(), 2u);

    // Held figures are inactive, so they are looked up among all opponents, not by an active-object search.
    const auto figure = [](const std::string& name) -> game::Human* {
        for (game::Human* human : engine::findObjectsOfType<game::Human>(true)) {
            if (human->gameObject().name() == name) {
                return human;
            }
        }
        // ADD_FAILURE is used because the ASSERT macros return without a value and cannot stand in
        // a lambda that returns a pointer.
        ADD_FAILURE() << "no figure " << name;
        return nullptr;
    };
    // Collected once and used again after the start, so the later check covers the same six
    // figures, those still inactive included.
    std::vector<game::Human*> held;
    for (game::Human* human : engine::findObjectsOfType<game::Human>(true)) {
        if (human->waitPack) {
            held.push_back(human);
        }
    }
    ASSERT_EQ(held.size(), 6u);
    for (const game::Human* human : held) {
        EXPECT_FALSE(human->gameObject().activeSelf()) << human->gameObject().name();
    }

    controller->AttamptEnemy();
    engine->runFrames(2);
    for (game::Human* human : held) {
        const std::string& name = human->gameObject().name();
        // rfind from position 0 can match only at the start, so this is a prefix test: wave1_a
        // gives 0 and must be active, wave2_a gives npos and must still be inactive.
        EXPECT_EQ(human->gameObject().activeSelf(), name.rfind("wave1_", 0) == 0) << name;
    }

    // A townsman shot in the head: a head shot, and the level goes on.
    game::CivilBase* walker =
        engine::GameObject::find("Level_stuff/bystanders/townsman_walker")->getComponent<game::CivilBase>();
    ASSERT_NE(walker, nullptr);
    engine::GameObject& head = walker->transform().find("head")->gameObject();
    engine::RaycastHit hit;
    // No ray is cast; the hit is filled by hand and names the head's own object, not the walker's.
    hit.gameObject = engine::Ref<engine::GameObject>(head);
    walker->AddDamage(hit, glm::vec3(0, 1.6f, -1));
    engine->runFrames(3);
    EXPECT_EQ(controller->HeadShotCount(), 1);
    EXPECT_FALSE(controller->CivilDead());

    // No frame runs between these two kills and the checks on wave2_a, so the next pack has to be
    // released within the damage call itself.
    for (const char* name : {"wave1_a", "wave1_rifleman"}) {
        figure(name)->addDamageExplosuv(true);
    }
    EXPECT_TRUE(figure("wave2_a")->gameObject().activeSelf() && figure("wave2_a")->IsAttempt());
    EXPECT_FALSE(figure("chain_rifleman_a")->gameObject().activeSelf());
    for (const char* name : {"wave2_a", "wave2_b"}) {
        figure(name)->addDamageExplosuv(true);
    }
    // The hand-over to the chained manager is checked after a frame, unlike the releases of
    // wave2_a above and chain_rifleman_b below.
    engine->step();
    EXPECT_TRUE(figure("chain_rifleman_a")->gameObject().activeSelf())
        << "the chained manager starts when the first ran out";
    EXPECT_FALSE(figure("chain_rifleman_b")->gameObject().activeSelf());
    figure("chain_rifleman_a")->addDamageExplosuv(true);
    EXPECT_TRUE(figure("chain_rifleman_b")->gameObject().activeSelf());
}

// The paid skip on the waves level: figures still held back die with the rest, whether or not the waves started.
TEST(WaveScene, SkipRewardWinsWithFiguresStillHeldBack) {
    for (const bool shotFirst : {false, true}) {
        SCOPED_TRACE(shotFirst ? "after the first shot" : "before any shot");
        // Declared before the engine, so it is destroyed after the engine handle.
        sagebrush::test::TempDir data;
        const auto engine = sagebrush::test::startHeadlessEngine(sagebrush::test::contentDir(), data.path(), true);
        engine::SceneManager::loadScene("level_waves");
        engine->runFrames(3);
        game::GameController* controller = game::GameController::gameController.get();
        ASSERT_NE(controller, nullptr);
        if (shotFirst) {
            controller->AttamptEnemy();
            engine->runFrames(2);
        }
        int held = 0;
        for (const game::Human* human : engine::findObjectsOfType<game::Human>(true)) {
            // The conditional takes the whole && as its condition, so a figure adds 1 or 0; one
            // already released is active and is not counted, whatever its waitPack says.
            held += human->waitPack && !human->gameObject().activeSelf() ? 1 : 0;
        }
        ASSERT_GT(held, 0) << "the level must still hold figures back for this to show anything";

        controller->skipLevelRewards();
        engine->step();
        EXPECT_TRUE(controller->LevelWIN());
        EXPECT_FALSE(controller->CivilDead());
        for (const game::Human* human : engine::findObjectsOfType<game::Human>(true)) {
            // Comparing the two booleans checks both directions: a civil must be alive and
            // everyone else dead, inactive figures included.
            EXPECT_EQ(human->IsDead(), human->humanBanditType != game::Human::HumanBanditType::civil)
                << human->gameObject().name();
        }
    }
}

} // namespace
