#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"

namespace engine {
class GameObject;
}

namespace game {

class HeroControllerArcade;

// Holds the arcade's shooting targets as its children (each with a rigid body).
class ShootingTargetController final : public engine::Component {
public:
    static inline engine::Ref<ShootingTargetController> Instance;

    void Awake() override;

    // The nearest child within maxDist of the hero; the earlier child wins a tie. nullptr when none.
    [[nodiscard]] engine::GameObject* GetTarget(float maxDist, const HeroControllerArcade& hero) const;
};

} // namespace game
