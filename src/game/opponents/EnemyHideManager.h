#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"

#include <compare>
#include <cstdint>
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
    // Queue order: by the time of death, then by arrival. A float key nudged until free stops moving once the
    // game time is large enough that the nudge rounds away.
    struct HideKey {
        float time = 0.0f;
        std::uint64_t sequence = 0;
        auto operator<=>(const HideKey&) const = default;
    };
    [[nodiscard]] HideKey GetKey();

    [[nodiscard]] const std::map<HideKey, engine::Ref<engine::GameObject>>& queued() const noexcept {
        return hideObjects;
    }
    [[nodiscard]] bool isQueued(const engine::GameObject& object) const;

    static void describe(engine::ComponentDescriptor& descriptor);

    HideEnemyTypes hideEnemyType = HideEnemyTypes::None;
    float hideTimeOut = 1.0f;
    float hideTime = 1.0f;

private:
    void hide(engine::GameObject& object);

    std::map<HideKey, engine::Ref<engine::GameObject>> hideObjects;
    std::uint64_t nextSequence_ = 0;
    engine::Ref<GameController> gameController;
};

} // namespace game
