#pragma once

#include "engine/Component.h"

namespace engine {
class Collider;
class ComponentDescriptor;
} // namespace engine

namespace game {

// A trigger volume that, once armed, kills every living figure that touches it, and goes away a while after its
// first armed contact.
class KillBoxCollider : public engine::Component {
public:
    static constexpr float kBossHitGuard = 0.2f;

    void activation();
    [[nodiscard]] bool IsArmed() const noexcept { return _start; }

    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerStay(engine::Collider& other) override;

    static void describe(engine::ComponentDescriptor& descriptor);

    float destroyTime = 5.0f;

private:
    void contact(engine::Collider& other);

    bool _start = false;
    bool _destroyScheduled = false;
    float _lastBossHit = -1.0e9f;
};

} // namespace game
