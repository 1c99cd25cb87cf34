#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"

namespace engine {
class ComponentDescriptor;
}

namespace game {

// The hero of a level. So far: the holders the level controller dresses, the damage power that opponents and
// the controller read, and the dead mark; cover, aim, health, ammunition and reload build on it.
class HeroController final : public engine::Component {
public:
    void Awake() override;

    // Damage of one hero shot, from the controller's hero stats (re-read by UpdateHeroParams).
    [[nodiscard]] int GetDamagePower() const noexcept { return damagePower_; }
    // Re-reads the stats from the level controller after a dress or an upgrade.
    void UpdateHeroParams();
    // A kill gives the hero more time before enemy fire hurts.
    void TimeToDamagePlusKill();

    [[nodiscard]] bool IsDead() const noexcept { return isDead_; }
    void SetDead(bool dead) noexcept { isDead_ = dead; }

    static void describe(engine::ComponentDescriptor& descriptor);

    engine::Ref<engine::GameObject> hat;    // holds the child "Hats" with the worn hat
    engine::Ref<engine::GameObject> riffle; // holds the rifle model as its first child
    int killsCounted = 0;

private:
    int damagePower_ = 80;
    bool isDead_ = false;
};

} // namespace game
