#pragma once

#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "game/opponents/RagdollController.h"

namespace engine {
class ComponentDescriptor;
}

namespace game {

// A horseman's ragdoll: at death the rider leaves the horse (which rides on without him) and falls where he was.
class RagdollControllerHorse final : public RagdollController {
public:
    void Start() override;
    void EnablePhysics() override;
    void DisablePhysics() override;

    static void describe(engine::ComponentDescriptor& descriptor);

    engine::Ref<engine::GameObject> Human; // the rider
};

} // namespace game
