/*
 * Hands a character's bodies to physics or takes them back by switching their kinematic flag, with
 * physicsEnabled_ recording the last switch made.
 */
#include "game/opponents/RagdollController.h"

#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/anim/Animator.h"
#include "engine/physics/Rigidbody.h"

namespace game {

// Bones start kinematic so the animation drives them.
void RagdollController::Start() {
    DisablePhysics();
}

void RagdollController::EnablePhysics() {
    // The animator is switched off before the bodies are freed, so it does not go on posing bones
    // that physics now moves. A character without one still has its bodies freed.
    if (engine::Animator* animator = gameObject().getComponent<engine::Animator>()) {
        animator->setEnabled(false);
    }
    for (engine::Rigidbody* body : gameObject().getComponentsInChildren<engine::Rigidbody>(true)) {
        body->setIsKinematic(false);
    }
    physicsEnabled_ = true;
}

void RagdollController::DisablePhysics() {
    for (engine::Rigidbody* body : gameObject().getComponentsInChildren<engine::Rigidbody>(false)) {
        body->setIsKinematic(true);
    }
    physicsEnabled_ = false;
}

void RagdollController::describe(engine::ComponentDescriptor&) {}

REGISTER_COMPONENT(RagdollController);

} // namespace game
