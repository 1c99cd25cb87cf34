#pragma once

#include "engine/Component.h"

namespace engine {
class Collider;
}

namespace game {

// The way back to the shooting mode: the hero walking in shows the contract button, walking out hides it.
class ColliderToContract final : public engine::Component {
public:
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
};

} // namespace game
