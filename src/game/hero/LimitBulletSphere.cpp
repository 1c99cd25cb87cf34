/*
 * Sizes the trigger sphere once at creation, then filters what leaves it by object name and passes
 * a matching bullet's exit on to the flight controller above it.
 */
#include "game/hero/LimitBulletSphere.h"

#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Strings.h"
#include "engine/Transform.h"
#include "engine/physics/SphereCollider.h"
#include "game/hero/SlowmoBulletFlyController.h"

namespace game {

void LimitBulletSphere::Awake() {
    if (engine::SphereCollider* sphere = getComponent<engine::SphereCollider>()) {
        sphere->setRadius(_radius);
    }
}

void LimitBulletSphere::OnTriggerExit(engine::Collider& other) {
    const std::string name = other.gameObject().name();
    engine::Log::info("LimitBulletSphere exit " + name);
    // The name is lowered first, so "Bullet_01" and "bullet" both pass, while "Shell" is ignored.
    if (!engine::contains(engine::lower(name), "bullet")) {
        return;
    }
    // The controller is looked for on the collider's direct parent; a bullet without a parent, or
    // whose parent lacks the controller, is left alone.
    engine::Transform* parent = other.transform().parent();
    if (SlowmoBulletFlyController* flight =
            parent != nullptr ? parent->gameObject().getComponent<SlowmoBulletFlyController>() : nullptr) {
        flight->StopBullet(false);
    }
}

void LimitBulletSphere::describe(engine::ComponentDescriptor& descriptor) {
    descriptor.field("_radius", &LimitBulletSphere::_radius).field("_radiusColor", &LimitBulletSphere::_radiusColor);
}

REGISTER_COMPONENT(LimitBulletSphere);

} // namespace game
