#pragma once

#include "engine/Component.h"

namespace engine {
class ComponentDescriptor;
}

namespace game {

// Switches a character between animation and physics: kinematic bones while alive, free bones once it dies.
class RagdollController : public engine::Component {
public:
    void Start() override;

    // Go ragdoll: the animator stops and every body in the character, inactive ones included, is set free.
    virtual void EnablePhysics();
    // Back to animation: every active body in the character becomes kinematic.
    virtual void DisablePhysics();

    [[nodiscard]] bool physicsEnabled() const noexcept { return physicsEnabled_; }

    static void describe(engine::ComponentDescriptor& descriptor);

protected:
    bool physicsEnabled_ = false;
};

} // namespace game
