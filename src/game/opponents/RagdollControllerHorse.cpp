/*
 * Applies the ragdoll switch to the referenced rider instead of this object's own hierarchy, so
 * the horse's animator and bodies are not addressed here.
 */
#include "game/opponents/RagdollControllerHorse.h"

#include "engine/ComponentRegistry.h"
#include "engine/Transform.h"
#include "engine/anim/Animator.h"
#include "engine/physics/Rigidbody.h"

namespace game {

void RagdollControllerHorse::Start() {
    DisablePhysics();
}

void RagdollControllerHorse::EnablePhysics() {
    // Set before the rider check, so physicsEnabled() reports true even when no rider is assigned.
    physicsEnabled_ = true;
    engine::GameObject* rider = Human.get();
    if (rider == nullptr) {
        return;
    }
    // The rider becomes a sibling of this object before his bodies are freed; left as its child,
    // he would still be carried along by its movement.
    rider->transform().setParent(transform().parent(), true);
    if (engine::Animator* animator = rider->getComponent<engine::Animator>()) {
        animator->setEnabled(false);
    }
    for (engine::Rigidbody* body : rider->getComponentsInChildren<engine::Rigidbody>(false)) {
        body->setIsKinematic(false);
    }
}

void RagdollControllerHorse::DisablePhysics() {
    physicsEnabled_ = false;
    if (engine::GameObject* rider = Human.get()) {
        for (engine::Rigidbody* body : rider->getComponentsInChildren<engine::Rigidbody>(false)) {
            body->setIsKinematic(true);
        }
    }
}

void RagdollControllerHorse::describe(engine::ComponentDescriptor& descriptor) {
    descriptor.field("Human", &RagdollControllerHorse::Human);
}

REGISTER_COMPONENT(RagdollControllerHorse);

} // namespace game
