#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"

namespace engine {
class Collider;
class ComponentDescriptor;
class GameObject;
} // namespace engine

namespace game {

// On the shared quest arrow: the hero standing in it hides the visible arrow and reaches a walk-to quest's point.
class ArrowQuestCollider final : public engine::Component {
public:
    void Awake() override;
    void OnTriggerStay(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

    static void describe(engine::ComponentDescriptor& descriptor);

    engine::Ref<engine::GameObject> _arrow;
};

} // namespace game
