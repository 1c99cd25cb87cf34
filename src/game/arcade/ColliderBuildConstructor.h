#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"

namespace engine {
class Collider;
}

namespace game {

class BuildingConstruction;
class HeroControllerArcade;

// The paying zone of a construction site (a trigger on a child of the site): one payment step per physics step while
// the hero stands in it and may trade.
class ColliderBuildConstructor final : public engine::Component {
public:
    void Awake() override;
    void Start() override;
    void OnTriggerStay(engine::Collider& other) override;

private:
    engine::Ref<BuildingConstruction> _constrictor;
    engine::Ref<HeroControllerArcade> _hero;
};

} // namespace game
