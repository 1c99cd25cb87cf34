#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"

namespace engine {
class ComponentDescriptor;
}

namespace game {

class PistolsWeapon;

// On the revolvers' animated model: the firing animation's events fire the right and the left revolver.
class AnimHelperWeapon final : public engine::Component {
public:
    void Awake() override;

    void ShootRight();
    void ShootLeft();

    static void describe(engine::ComponentDescriptor& descriptor);

private:
    engine::Ref<PistolsWeapon> pistolsWeapon;
};

} // namespace game
