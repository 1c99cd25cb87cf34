#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"

namespace engine {
class Collider;
}

namespace game {

class ArcadeMainUi;
class IFreeResursBtn;

// The blacksmith's chest: while the hero stands at it and its bonus may be asked for, the HUD pop-up shows the
// chest's rewarded-ad button over it.
class BlackStimFreeMoneyCollider final : public engine::Component {
public:
    void Start() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerStay(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

private:
    void tryShow(const engine::Collider& other);

    engine::Ref<engine::Component> _blackSmit; // the offer on the parent, an IFreeResursBtn
    engine::Ref<ArcadeMainUi> _mainUi;
    bool _showing = false;
};

} // namespace game
