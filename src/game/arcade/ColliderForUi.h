#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"

namespace engine {
class Collider;
}

namespace game {

class IFreeResursBtn;
class IUpgradeBuild;

// A station's trigger for the HUD pop-up: while the hero stands in it the pop-up floats over the station with its
// upgrade button and, when the station's bonus may be asked for now, the rewarded-ad button.
class ColliderForUi final : public engine::Component {
public:
    void Start() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

private:
    [[nodiscard]] IUpgradeBuild* upgradeBuild() const;
    [[nodiscard]] IFreeResursBtn* freeAdsBuild() const;

    bool _showing = false;
    // The station above the trigger, by the interfaces it implements.
    engine::Ref<engine::Component> _upgradeBuild;
    engine::Ref<engine::Component> _freeAdsBuild;
};

} // namespace game
