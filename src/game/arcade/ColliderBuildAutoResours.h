#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"

namespace engine {
class ComponentDescriptor;
}

namespace game {

class BuildAutoResours;
class HeroControllerArcade;

// The collection zone of an auto-resource station (a trigger on its child): one unit per physics step while the
// hero stands in it, may trade and has room. Leaving it is a moment for the arcade interstitial.
class ColliderBuildAutoResours final : public engine::Component {
public:
    void Start() override;
    void OnTriggerStay(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

    static void describe(engine::ComponentDescriptor& descriptor);

private:
    engine::Ref<BuildAutoResours> _build;
    engine::Ref<HeroControllerArcade> _hero;
};

} // namespace game
