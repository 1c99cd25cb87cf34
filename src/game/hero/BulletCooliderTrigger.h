#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"

namespace engine {
class ComponentDescriptor;
class Rigidbody;
struct RaycastHit;
} // namespace engine

namespace game {

class GameController;
class HeroController;
class SlowmoBulletFlyController;

// The curved bullet's hit detector, on the bullet: every frame of steering a short ray along the bullet's forward
// goes through the shot rules. A living opponent dies and the bullet flies on; grenades and bottles are set off
// on the way; any other hit ends the flight as a miss.
class BulletCooliderTrigger final : public engine::Component {
public:
    void Start() override;
    void Update() override;

    static void describe(engine::ComponentDescriptor& descriptor);

    int layerMask = -257;
    float _lenghtRaycast = 0.2f;

private:
    void impact(const engine::RaycastHit& hit, bool facingNormal) const;
    [[nodiscard]] SlowmoBulletFlyController* flight() const;
    void miss() const;

    engine::Ref<SlowmoBulletFlyController> _sm;
    engine::Ref<GameController> _gc;
    engine::Ref<HeroController> _hc;
    engine::Ref<engine::Rigidbody> _rb;
};

} // namespace game
