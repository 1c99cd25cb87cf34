#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"

namespace engine {
class ComponentDescriptor;
}

namespace game {

class HeroControllerArcade;
class ProdactionBuild;

// The input zone of a production station: one unit of the input kind from the ledger per physics step while the
// hero stands in it and may trade, until the input store is full.
class InProdaction final : public engine::Component {
public:
    void Start() override;
    void OnTriggerStay(engine::Collider& other) override;

    static void describe(engine::ComponentDescriptor& descriptor);

private:
    engine::Ref<ProdactionBuild> _build;
    engine::Ref<HeroControllerArcade> _hero;
};

} // namespace game
