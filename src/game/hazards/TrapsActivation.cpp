/*
 * Springs a trap once: the first call removes the trigger child, frees the debris for physics,
 * then activates the kill box and the save area. Each part is found by child name under the trap's
 * root and skipped when it is missing.
 */
#include "game/hazards/TrapsActivation.h"

#include "engine/ComponentRegistry.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/hazards/KillBoxCollider.h"
#include "game/hazards/SaveArea.h"

namespace game {

void TrapsActivation::activateTrap() {
    if (sprung_) {
        return;
    }
    // Set before the work below, so a call that comes back in while the parts are being activated
    // returns at once.
    sprung_ = true;
    engine::Transform& root = transform();
    if (engine::Transform* spring = root.find("trigger")) {
        engine::destroy(spring->gameObject());
    }
    if (engine::Transform* debris = root.find("visualObject")) {
        for (engine::Collider* collider : debris->gameObject().getComponentsInChildren<engine::Collider>(true)) {
            // Pieces whose collider has no rigidbody on the same object stay where they are.
            if (engine::Rigidbody* body = collider->gameObject().getComponent<engine::Rigidbody>()) {
                body->setIsKinematic(false);
            }
        }
    }
    if (engine::Transform* killBox = root.find("killBox")) {
        if (KillBoxCollider* box = killBox->gameObject().getComponent<KillBoxCollider>()) {
            box->activation();
        }
    }
    if (engine::Transform* saveArea = root.find("saveArea")) {
        if (SaveArea* area = saveArea->gameObject().getComponent<SaveArea>()) {
            area->activation();
        }
    }
}

void TrapsActivation::describe(engine::ComponentDescriptor& descriptor) {
    descriptor.method("activateTrap", &TrapsActivation::activateTrap);
}

REGISTER_COMPONENT(TrapsActivation);

} // namespace game
