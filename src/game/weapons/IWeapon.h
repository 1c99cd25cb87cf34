#pragma once

#include "engine/Component.h"

namespace game {

// The weapon of a gun level, placed beside the hero: the hero tells it to swing into aim when it leaves cover and
// back when it returns; the Cannon's rig fires it on release. A component, so a scene can hold it and the hero
// can find it among its parent's children.
class IWeapon : public engine::Component {
public:
    enum class GunStates { Idle = 0, ToAim = 1, Fire = 2, ToIdle = 3, Reload = 4 };

    virtual void ChangeGunState(GunStates state) = 0;
    virtual void Fire() = 0;

    [[nodiscard]] GunStates GunState() const noexcept { return gunState; }

protected:
    GunStates gunState = GunStates::Idle;
};

} // namespace game
