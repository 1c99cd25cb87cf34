#pragma once

#include "engine/Component.h"
#include "engine/PrefabRef.h"
#include "engine/Ref.h"
#include "game/save/ResursTypeEnum.h"

#include <vector>

namespace engine {
class ComponentDescriptor;
class GameObject;
} // namespace engine

namespace game {

// Pools of the small resource objects that fly between the hero, the stations and the ground. Wood boards fly as
// rock objects. A pool that runs dry makes another copy; pools never shrink.
class ResursPartPools final : public engine::Component {
public:
    static constexpr int executionOrder = -980;
    static inline engine::Ref<ResursPartPools> Instance;

    void Awake() override;

    // A free object of the kind's pool, still inactive (the caller places and activates it); nullptr for a kind
    // without a pool.
    engine::GameObject* GetPoolPart(ResursTypeEnum type);
    // Deactivates the object and gives it back to its kind's pool (only deactivates for a kind without one).
    void SetToPool(ResursTypeEnum type, engine::GameObject& val);

    static void describe(engine::ComponentDescriptor& descriptor);

    int _startCountResursPart = 5;
    engine::PrefabRef _wood;
    engine::PrefabRef _rock;
    engine::PrefabRef _arcadeMoney;
    engine::PrefabRef _mainMoney;
    engine::PrefabRef _moneyCoin;

private:
    struct Pool {
        const engine::PrefabRef* model = nullptr;
        std::vector<engine::Ref<engine::GameObject>>* free = nullptr;
    };
    [[nodiscard]] Pool poolFor(ResursTypeEnum type);
    engine::GameObject* makeCopy(const engine::PrefabRef& model);

    std::vector<engine::Ref<engine::GameObject>> _woodPoolList;
    std::vector<engine::Ref<engine::GameObject>> _rockPoolList;
    std::vector<engine::Ref<engine::GameObject>> _arcadeMoneyPoolList;
    std::vector<engine::Ref<engine::GameObject>> _mainMoneyPoolList;
    std::vector<engine::Ref<engine::GameObject>> _monetCoinPoolList;
};

} // namespace game
