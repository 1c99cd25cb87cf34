/*
 * Turns the events of a hand's animation clips into game actions: a shot launches a tracer and
 * tells the camera, and other events pass the turn between the hands or finish a reload. Start
 * caches the controllers from the main camera and from the object tagged Player, and a handler
 * whose reference is empty skips that part. The mainHeand flag decides which of startLeftShot and
 * endShot has an effect on this hand.
 */
#include "game/hero/AnimControllerHand.h"

#include "engine/ComponentRegistry.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Transform.h"
#include "engine/render/Camera.h"
#include "game/hero/BulletTrailEffect.h"
#include "game/hero/CameraControllFps.h"
#include "game/hero/HandControllerBonus.h"
#include "game/hero/HeroController.h"

namespace game {
namespace {

constexpr float kTracerReach = 50.0f;

} // namespace

void AnimControllerHand::Start() {
    if (const engine::Camera* camera = engine::Camera::main()) {
        _handContr = engine::Ref<HandControllerBonus>(camera->getComponent<HandControllerBonus>());
        _cam = engine::Ref<CameraControllFps>(camera->getComponent<CameraControllFps>());
    }
    if (const engine::GameObject* player = engine::GameObject::findWithTag("Player")) {
        _hero = engine::Ref<HeroController>(player->getComponent<HeroController>());
    }
}

HandControllerBonus* AnimControllerHand::hands() const {
    return _handContr.get();
}

CameraControllFps* AnimControllerHand::camera() const {
    return _cam.get();
}

void AnimControllerHand::shoot() {
    const engine::Camera* view = engine::Camera::main();
    const engine::Transform* muzzle = pointStartEffectShot.get();
    // The tracer is for show, so a missing camera, muzzle or prefab skips it while the camera's
    // shot below still runs.
    if (view != nullptr && muzzle != nullptr) {
        if (const engine::Prefab* tracer = engine::Resources::load("prebaf/VFX/Bullet")) {
            const engine::Transform* parent = transform().parent();
            // Two levels up, so the tracer does not follow the hand's own movement after launch.
            engine::Transform* grand = parent != nullptr ? parent->parent() : nullptr;
            engine::GameObject& bullet =
                engine::instantiate(*tracer, muzzle->position(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f), grand);
            if (BulletTrailEffect* trail = bullet.getComponent<BulletTrailEffect>()) {
                // Aims along the view, not along the muzzle: a camera at (0, 1, 0) looking down +z
                // gives the point (0, 1, 50).
                trail->setVector(view->transform().position() + view->transform().forward() * kTracerReach);
            }
        }
    }
    if (CameraControllFps* fps = camera()) {
        fps->shot();
    }
}

void AnimControllerHand::startLeftShot() {
    if (!mainHeand) {
        return;
    }
    if (HandControllerBonus* hand = hands()) {
        hand->startAnimShotLeft();
    }
}

// The counterpart of startLeftShot, with the flag test reversed, so one clip event can sit on both
// hands and act on one.
void AnimControllerHand::endShot() {
    if (mainHeand) {
        return;
    }
    if (HandControllerBonus* hand = hands()) {
        hand->chechShotAgeen();
    }
}

void AnimControllerHand::reloadEnd() {
    if (HeroController* hero = _hero.get()) {
        hero->reloadEndAnim();
    }
}

void AnimControllerHand::describe(engine::ComponentDescriptor& descriptor) {
    descriptor.field("mainHeand", &AnimControllerHand::mainHeand)
        .field("pointStartEffectShot", &AnimControllerHand::pointStartEffectShot)
        .method("shoot", &AnimControllerHand::shoot)
        .method("startLeftShot", &AnimControllerHand::startLeftShot)
        .method("endShot", &AnimControllerHand::endShot)
        .method("reloadEnd", &AnimControllerHand::reloadEnd);
}

REGISTER_COMPONENT(AnimControllerHand);

} // namespace game
