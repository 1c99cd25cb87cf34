#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"

namespace engine {
class ComponentDescriptor;
}

namespace game {

class HeroControllerArcade;
class ProdactionBuild;

// The output zone of a production station: one output unit to the ledger per physics step while the hero stands
// in it, may trade and has room.
class OutProdaction final : public engine::Component {
public:
    void Start() override;
    void OnTriggerStay(engine::Collider& other) override;

    static void describe(engine::ComponentDescriptor& descriptor);

private:
    engine::Ref<ProdactionBuild> _build;
    engine::Ref<HeroControllerArcade> _hero;
};

} // namespace game
