/*
 * Passes firing, reload, fall and revival to the animators of the two hands, skipping a hand that
 * was not found. Start looks up both hands and the camera controller on the same object, so
 * commands given earlier reach nothing. Firing is a loop through the "shoting" flag: a start
 * method sets it, and chechShotAgeen asks the camera whether it may stay set or StopShoting must
 * clear it.
 */
#include "game/hero/HandControllerBonus.h"

#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/anim/Animator.h"
#include "game/hero/CameraControllFps.h"

namespace game {
namespace {

engine::Animator* handUnder(const engine::Transform* root, const char* name) {
    const engine::Transform* hand = root != nullptr ? root->find(name) : nullptr;
    return hand != nullptr ? hand->getComponent<engine::Animator>() : nullptr;
}

} // namespace

void HandControllerBonus::Start() {
    findHands();
    _camContr = engine::Ref<CameraControllFps>(getComponent<CameraControllFps>());
}

// The hands are searched by name under the grandparent, so this object has to sit two levels below
// their root; a missing level or name leaves the reference empty.
void HandControllerBonus::findHands() {
    const engine::Transform* parent = transform().parent();
    const engine::Transform* grand = parent != nullptr ? parent->parent() : nullptr;
    _leftHand = engine::Ref<engine::Animator>(handUnder(grand, "L_hand"));
    _rightHand = engine::Ref<engine::Animator>(handUnder(grand, "R_hand"));
}

void HandControllerBonus::startAnimShotMain() {
    if (engine::Animator* hand = _rightHand.get()) {
        hand->setBool("shoting", true);
    }
}

void HandControllerBonus::startAnimShotLeft() {
    if (engine::Animator* hand = _leftHand.get()) {
        hand->setBool("shoting", true);
    }
}

void HandControllerBonus::StopShoting() {
    for (engine::Animator* hand : {_leftHand.get(), _rightHand.get()}) {
        if (hand != nullptr) {
            hand->setBool("shoting", false);
        }
    }
}

void HandControllerBonus::chechShotAgeen() {
    CameraControllFps* camera = _camContr.get();
    // A missing camera counts as a refusal, so the hands cannot go on firing with nothing to stop
    // them.
    if (camera == nullptr || !camera->chechShot(true)) {
        StopShoting();
    }
}

void HandControllerBonus::reload() {
    for (engine::Animator* hand : {_leftHand.get(), _rightHand.get()}) {
        if (hand != nullptr) {
            hand->setTrigger("reload");
        }
    }
}

void HandControllerBonus::dead() {
    for (engine::Animator* hand : {_leftHand.get(), _rightHand.get()}) {
        if (hand != nullptr) {
            hand->setTrigger("dead");
        }
    }
}

void HandControllerBonus::rezuraktion() {
    for (engine::Animator* hand : {_leftHand.get(), _rightHand.get()}) {
        if (hand != nullptr) {
            // The firing flag and a pending fall are cleared before the idle clip is forced, or
            // they could pull the hand straight out of it.
            hand->setBool("shoting", false);
            hand->resetTrigger("dead");
            hand->play("Hand_Idle");
        }
    }
}

void HandControllerBonus::describe(engine::ComponentDescriptor& descriptor) {
    descriptor.method("startAnimShotMain", &HandControllerBonus::startAnimShotMain)
        .method("startAnimShotLeft", &HandControllerBonus::startAnimShotLeft)
        .method("StopShoting", &HandControllerBonus::StopShoting)
        .method("chechShotAgeen", &HandControllerBonus::chechShotAgeen)
        .method("reload", &HandControllerBonus::reload)
        .method("dead", &HandControllerBonus::dead)
        .method("rezuraktion", &HandControllerBonus::rezuraktion);
}

REGISTER_COMPONENT(HandControllerBonus);

} // namespace game
