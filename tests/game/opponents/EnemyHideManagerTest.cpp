#include "support/GameFixture.h"

#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Time.h"
#include "game/opponents/EnemyHideManager.h"

#include <vector>

namespace {

using sagebrush::test::GameFixture;

class EnemyHideManagerTest : public GameFixture {};

// Late in a long session the game time is so large that a tiny nudge to a float key no longer changes it; bodies
// queued in the same frame must still each get their turn.
TEST_F(EnemyHideManagerTest, BodiesQueuedTogetherAfterAnHourOfPlayAreAllCleared) {
    engine::GameObject& holder = engine::GameObject::create("EnemyHideManager");
    game::EnemyHideManager& manager = holder.addComponent<game::EnemyHideManager>();
    manager.hideEnemyType = game::EnemyHideManager::HideEnemyTypes::Fall;
    manager.hideTimeOut = 1.0f;
    manager.hideTime = 0.5f;
    engine::Time::setTimeScale(100.0f);
    engine->runSeconds(37.0f);
    engine::Time::setTimeScale(1.0f);
    ASSERT_GT(engine::Time::time(), 3600.0f);

    std::vector<engine::Ref<engine::GameObject>> bodies;
    for (int i = 0; i < 3; ++i) {
        engine::GameObject& body = engine::GameObject::create("body_" + std::to_string(i));
        manager.AddObject(body);
        bodies.emplace_back(body);
    }
    EXPECT_EQ(manager.queued().size(), 3u);
    engine->runSeconds(3.0f);
    for (const engine::Ref<engine::GameObject>& body : bodies) {
        EXPECT_FALSE(body) << "every queued body sinks away and is removed";
    }
}

} // namespace
