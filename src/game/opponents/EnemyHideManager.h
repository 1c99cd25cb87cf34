#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"

#include <map>

namespace engine {
class ComponentDescriptor;
}

namespace game {

class GameController;

// Removes dead opponents, their thrown hats and dropped weapons some time after death, one object per frame, by
// sinking them into the ground or shrinking them away. The corpse of the kill that completes the level stays.
class EnemyHideManager final : public engine::Component {
public:
    enum class HideEnemyTypes { None = 0, Fall = 1, Scale = 2 };

    void Start() override;
    void Update() override;

    // Queues an object for removal; refused for the level's last kill and for objects already queued.
    void AddObject(engine::GameObject& gameObjectToAdd);
    [[nodiscard]] bool CanAdd() const;
    // A unique queue key: the game time, moved on by 0.0001 while taken.
    [[nodiscard]] float GetKey() const;

    [[nodiscard]] const std::map<float, engine::Ref<engine::GameObject>>& queued() const noexcept {
        return hideObjects;
    }
    [[nodiscard]] bool isQueued(const engine::GameObject& object) const;

    static void describe(engine::ComponentDescriptor& descriptor);

    HideEnemyTypes hideEnemyType = HideEnemyTypes::None;
    float hideTimeOut = 1.0f;
    float hideTime = 1.0f;

private:
    void hide(engine::GameObject& object);

    std::map<float, engine::Ref<engine::GameObject>> hideObjects;
    engine::Ref<GameController> gameController;
};

} // namespace game
