#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"

namespace engine {
class Collider;
class ComponentDescriptor;
} // namespace engine

namespace game {

class HeroControllerArcade;
class StayersOrGateBuilding;

// The paying zone of stairs or a gate: one payment step per physics step while the hero stands in it and may trade.
class ColliderBuildStayerOrGate final : public engine::Component {
public:
    void Awake() override;
    void OnTriggerStay(engine::Collider& other) override;

    static void describe(engine::ComponentDescriptor& descriptor);

    engine::Ref<StayersOrGateBuilding> _stayerOrGate;

private:
    engine::Ref<HeroControllerArcade> _hero;
};

} // namespace game
