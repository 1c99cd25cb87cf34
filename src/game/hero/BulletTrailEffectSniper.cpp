/*
 * Flies a sniper's tracer and stops it near a wall. One of the setVector overloads fixes the
 * direction and starts a 1-second lifetime; FixedUpdate then looks for a wall and pushes the body,
 * by ray or, with _oldLogic, by distance to the target. Both ways end in hitWall, which freezes
 * the tracer, shows the spark and brings its removal forward.
 */
#include "game/hero/BulletTrailEffectSniper.h"

#include "engine/ComponentRegistry.h"
#include "engine/Engine.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "game/level/SoundControll.h"

#include <string>

namespace game {

namespace {

constexpr float kLookAhead = 10.0f;
constexpr float kNearMiss = 1.5f;

} // namespace

void BulletTrailEffectSniper::Start() {
    _rb = engine::Ref<engine::Rigidbody>(getComponent<engine::Rigidbody>());
}

void BulletTrailEffectSniper::setVector(engine::GameObject& target) {
    isStart = true;
    _target = engine::Ref<engine::GameObject>(target);
    _targetForEffect = target.transform().position();
    _vec = _targetForEffect - transform().position();
    // Only the _oldLogic path reads this: a target with "col" in its name is treated as a wall to
    // stop at.
    _isCollTocka = target.name().find("col") != std::string::npos;
    engine::destroy(gameObject(), 1.0f);
}

void BulletTrailEffectSniper::setVector(const glm::vec3& point) {
    // The spread is along world x and y, with z unchanged: a point at (0, 2, 30) can become x from
    // -1.5 to 1.5 and y from 0.5 to 3.5.
    _targetForEffect = point + glm::vec3(engine::Random::range(-kNearMiss, kNearMiss),
                                         engine::Random::range(-kNearMiss, kNearMiss), 0.0f);
    isStart = true;
    _vec = _targetForEffect - transform().position();
    engine::destroy(gameObject(), 1.0f);
}

void BulletTrailEffectSniper::FixedUpdate() {
    // Holds the tracer in place every step until it is removed, whatever physics does to the body
    // meanwhile.
    if (_onHitWall) {
        transform().setPosition(_hitWallPos);
        return;
    }
    if (!isStart) {
        return;
    }
    engine::Rigidbody* body = _rb.get();
    // Normalising a zero vector would give NaN, so a tracer that starts on its target gets no
    // push.
    const glm::vec3 direction = glm::length(_vec) > 0.0f ? glm::normalize(_vec) : glm::vec3(0.0f);
    if (_oldLogic) {
        if (body != nullptr) {
            body->addForce(Speed * direction, engine::ForceMode::Impulse);
        }
        const engine::GameObject* target = _target.get();
        if (_isCollTocka && target != nullptr &&
            glm::distance(transform().position(), target->transform().position()) < 7.0f) {
            hitWall(target->transform().position());
        }
        return;
    }
    if (glm::length(_vec) > 0.0f) {
        // The ray starts from the current position each step, while its direction stays the one
        // set at launch.
        for (const engine::RaycastHit& hit : engine::Physics::raycastAll(transform().position(), _vec, kLookAhead)) {
            if (hit.collider && hit.collider->gameObject().name().find("collider") != std::string::npos) {
                hitWall(hit.point);
                // One wall is enough; going on could call hitWall again and double the sound and
                // spark.
                break;
            }
        }
    }
    // Tested after the ray, so the step that finds a wall does not push the body it has just
    // stopped.
    if (!_onHitWall && body != nullptr) {
        body->addForce(Speed * direction, engine::ForceMode::Impulse);
    }
}

void BulletTrailEffectSniper::hitWall(const glm::vec3& point) {
    if (SoundControll* sound = SoundControll::sound.get()) {
        const std::string clip = "sound/Impact_walls/bullet_impact_" + std::to_string(engine::Random::range(1, 5));
        sound->playSound(clip, 1.0f, 0.0f, &gameObject(), 1.0f);
    }
    isStart = false;
    _onHitWall = true;
    if (engine::Rigidbody* body = _rb.get()) {
        body->setVelocity(glm::vec3(0.0f));
    }
    const glm::vec3 from = transform().position();
    // Stops at 95% of the way, short of the surface: from 0 to a wall at 10 the tracer rests at
    // 9.5, while the spark appears at 10.
    _hitWallPos = from + (point - from) * 0.95f;
    transform().setPosition(_hitWallPos);
    if (const engine::Prefab* spark = engine::Resources::load("VFX/Enem_bull_exp/B_enemy")) {
        engine::GameObject& effect =
            engine::instantiate(*spark, point, glm::quat(1.0f, 0.0f, 0.0f, 0.0f), transform().parent());
        if (engine::ParticleSystem* particles = effect.getComponent<engine::ParticleSystem>()) {
            particles->play();
        }
        engine::destroy(effect, 1.0f);
    }
    engine::destroy(gameObject(), 0.2f);
}

void BulletTrailEffectSniper::describe(engine::ComponentDescriptor& d) {
    d.field("_oldLogic", &BulletTrailEffectSniper::_oldLogic).field("Speed", &BulletTrailEffectSniper::Speed);
}

REGISTER_COMPONENT(BulletTrailEffectSniper);

} // namespace game
