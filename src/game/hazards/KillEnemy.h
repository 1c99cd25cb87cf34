#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"

namespace engine {
class Collider;
class ComponentDescriptor;
class Rigidbody;
} // namespace engine

namespace game {

// A falling object (a beam, a bell): kills the figures it lands on while it falls, then lies harmless.
class KillEnemy : public engine::Component {
public:
    void Start() override;
    void FixedUpdate() override;
    void OnTriggerEnter(engine::Collider& other) override;

    static void describe(engine::ComponentDescriptor& descriptor);

    engine::Ref<engine::Collider> colliderTrigger;
    float _offColliderDistance = 1.5f;

private:
    engine::Ref<engine::Rigidbody> _rb;
    bool _start = false;
};

} // namespace game
