#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"

namespace engine {
class ComponentDescriptor;
}

namespace game {

class ArcadeGameController;
class HeroControllerArcade;
class VagonSale;

// The wagon's zone: while the hero stands in it holding only arcade money (besides money and coins), one unit is
// exchanged per physics step. Holding anything else sellable stops the wagon and opens the sell window, once per
// stay. While that window is open the wagon exchanges nothing: the window's rows are selling the same ledger.
class VagonSaleCollider final : public engine::Component {
public:
    void Start() override;
    void OnTriggerStay(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

    static void describe(engine::ComponentDescriptor& descriptor);

private:
    engine::Ref<VagonSale> _vagon;
    engine::Ref<HeroControllerArcade> _hero;
    engine::Ref<ArcadeGameController> _gc;
    bool _sellWindowsIsOpen = false; // opened during this stay
};

} // namespace game
