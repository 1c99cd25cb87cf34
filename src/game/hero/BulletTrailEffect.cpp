/*
 * Flies a tracer by pushing its rigidbody along a vector fixed when setVector is called, and ends
 * it with a sound and a spark on touching a wall trigger. Until setVector runs the tracer stays
 * unpushed. Timers from Start and from the point overload remove it if it touches nothing.
 */
#include "game/hero/BulletTrailEffect.h"

#include "engine/ComponentRegistry.h"
#include "engine/Engine.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/level/GameController.h"
#include "game/level/SoundControll.h"

#include <string>

namespace game {

void BulletTrailEffect::Start() {
    _rb = engine::Ref<engine::Rigidbody>(getComponent<engine::Rigidbody>());
    engine::destroy(gameObject(), 3.0f);
}

void BulletTrailEffect::setVector(engine::GameObject& target) {
    isStart = true;
    _target = engine::Ref<engine::GameObject>(target);
    _targetForEffect = target.transform().position();
    // Taken once, so a target that moves later is not followed.
    _vec = _targetForEffect - transform().position();
}

void BulletTrailEffect::setVector(const glm::vec3& point) {
    _targetForEffect = point;
    // Replaces an authored Speed. When this is called right after creation, the 2-second removal
    // below also comes before the 3-second one from Start.
    Speed = 3.0f;
    transform().setLocalScale(glm::vec3(2.0f));
    isStart = true;
    _vec = point - transform().position();
    engine::destroy(gameObject(), 2.0f);
}

// Not normalised on purpose: the tracer keeps accelerating toward the target.
void BulletTrailEffect::FixedUpdate() {
    if (engine::Rigidbody* body = _rb.get(); isStart && body != nullptr) {
        // The push grows with the starting distance: a target 10 units away at Speed 2 adds an
        // impulse of length 20 each physics step.
        body->addForce(Speed * _vec, engine::ForceMode::Impulse);
    }
}

void BulletTrailEffect::OnTriggerEnter(engine::Collider& other) {
    if (other.gameObject().name().find("collider") == std::string::npos) {
        return;
    }
    const GameController* controller = GameController::gameController.get();
    const bool slow = controller != nullptr && controller->SlowBulletBonusLevelStart;
    if (SoundControll* sound = SoundControll::sound.get()) {
        const std::string clip = "sound/Impact_walls/bullet_impact_" + std::to_string(engine::Random::range(1, 5));
        sound->playSound(clip, slow ? 0.25f : 1.0f, 0.0f, &gameObject(), slow ? 0.4f : 1.0f);
    }
    if (const engine::Prefab* spark = engine::Resources::load("prebaf/VFX/Bullet_Explosion_Fire")) {
        // Placed at the aimed point, not at the contact, and parented beside the tracer so that it
        // outlives it.
        engine::GameObject& effect =
            engine::instantiate(*spark, _targetForEffect, glm::quat(1.0f, 0.0f, 0.0f, 0.0f), transform().parent());
        engine::destroy(effect, 1.0f);
    }
    engine::destroy(gameObject());
}

void BulletTrailEffect::describe(engine::ComponentDescriptor& descriptor) {
    descriptor.field("Speed", &BulletTrailEffect::Speed);
}

REGISTER_COMPONENT(BulletTrailEffect);

} // namespace game
