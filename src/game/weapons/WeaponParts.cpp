/*
 * Finds where a weapon's effects attach by going two parents up, giving null when either ancestor
 * is absent.
 */
#include "game/weapons/WeaponParts.h"

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"

namespace game {

engine::Transform* WeaponParts::effectParent(const engine::Component& weapon) noexcept {
    engine::Transform* parent = weapon.transform().parent();
    return parent != nullptr ? parent->parent() : nullptr;
}

} // namespace game
