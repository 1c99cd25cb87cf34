#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"

namespace engine {
class ComponentDescriptor;
}

namespace game {

class HeroControllerArcade;
class BlackSmit;

// The paying spot of the blacksmith: one payment step per physics step while the hero is in it (a stand does not
// wait for him to stand still).
class BlackSmitToolsColloder final : public engine::Component {
public:
    void Awake() override;
    void Start() override;
    void OnTriggerStay(engine::Collider& other) override;

    static void describe(engine::ComponentDescriptor& descriptor);

private:
    engine::Ref<BlackSmit> _stand;
    engine::Ref<HeroControllerArcade> _hero;
};

} // namespace game
