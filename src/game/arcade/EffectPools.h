#pragma once

#include "engine/Component.h"
#include "engine/PrefabRef.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "game/save/ResursTypeEnum.h"

#include <glm/glm.hpp>

#include <vector>

namespace engine {
class ComponentDescriptor;
class GameObject;
} // namespace engine

namespace game {

// Pools of the hit effects of chopping wood, breaking rock and collecting money.
class EffectPools final : public engine::Component {
public:
    static constexpr int executionOrder = -980;
    static inline engine::Ref<EffectPools> instance;

    void Awake() override;

    // Plays the kind's effect once at a point; kinds other than wood, rock and mainMoney play nothing.
    void PlayEffectResurs(ResursTypeEnum type, const glm::vec3& pos);
    void Play(std::vector<engine::Ref<engine::GameObject>>& list, const engine::PrefabRef& model, const glm::vec3& pos);

    static void describe(engine::ComponentDescriptor& descriptor);

    int _startCountEffect = 2;
    engine::PrefabRef _effectWood;
    engine::PrefabRef _effectRock;
    engine::PrefabRef _effectMainMoney;

private:
    engine::GameObject* makeCopy(const engine::PrefabRef& model);
    engine::Routine giveBack(engine::Ref<engine::GameObject> effect, std::vector<engine::Ref<engine::GameObject>>* list,
                             float seconds);

    std::vector<engine::Ref<engine::GameObject>> _effectWoodList;
    std::vector<engine::Ref<engine::GameObject>> _effectRockList;
    std::vector<engine::Ref<engine::GameObject>> _effectMainMoneyList;
};

} // namespace game
