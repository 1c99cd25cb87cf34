/*
 * Moves a ball by its own sphere sweeps and turns the first solid hit into a blast. Each fixed
 * step sweeps the distance ahead, drops what fliesThrough lets pass, then either advances the
 * transform or calls Explosion. Explosion hides the model, plays effect and sound, then walks the
 * colliders around the hit point: those without a body may set off traps and zones, the others are
 * damaged, started or loosened and then pushed. isHit ends the flight, while the object stays
 * until the timer set in Start runs out.
 */
#include "game/weapons/CannonBullet.h"

#include "engine/ComponentRegistry.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Strings.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ForceMode.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "game/hazards/Barrel_explosiv.h"
#include "game/hazards/KillBoxCollider.h"
#include "game/hazards/SaveArea.h"
#include "game/hazards/TrapsActivation.h"
#include "game/hero/CamShake.h"
#include "game/level/SoundControll.h"
#include "game/opponents/Human.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

namespace game {
namespace {

constexpr float kLifetime = 2.0f;
constexpr float kRadius = 0.2f;

// A spring's trap sits two levels up: spring, parent, then the root that carries TrapsActivation.
// With either level absent, or no such component there, the result is null and the caller leaves
// the trap alone.
TrapsActivation* trapOfSpring(const engine::GameObject& spring) {
    const engine::Transform* parent = spring.transform().parent();
    const engine::Transform* root = parent != nullptr ? parent->parent() : nullptr;
    return root != nullptr ? root->gameObject().getComponent<TrapsActivation>() : nullptr;
}

} // namespace

void CannonBullet::Start() {
    engine::destroy(gameObject(), kLifetime);
}

bool CannonBullet::fliesThrough(std::string_view name, std::string_view tag) noexcept {
    static constexpr std::array<std::string_view, 7> kPassedByName{
        "killBoxExplosiv", "saveArea", "Escape_Zone", "Bullet", "Riffle", "Revolver", "killBox"};
    // "collider" must match the whole name, while the pieces below match anywhere in it, so
    // "Bullet_3" is flown through but "collider_3" is not.
    if (name == "collider") {
        return true;
    }
    if (std::any_of(kPassedByName.begin(), kPassedByName.end(),
                    [name](std::string_view piece) { return engine::contains(name, piece); })) {
        return true;
    }
    return engine::contains(name, "Hat") && tag != "human";
}

void CannonBullet::FixedUpdate() {
    if (isHit) {
        return;
    }
    // The sweep covers exactly the distance the ball would move, so a thin wall between two steps
    // is not skipped: at speed 50 and a step of 0.02 s it looks 1 unit ahead.
    const float step = speed * engine::Time::fixedDelta();
    const glm::vec3 from = transform().position();
    const glm::vec3 forward = transform().forward();
    // Unsorted would do as well; the query's order is what the ball meets.
    for (const engine::RaycastHit& hit : engine::Physics::sphereCastAll(from, kRadius, forward, step)) {
        const engine::GameObject* object = hit.gameObject.get();
        if (object == nullptr || object == &gameObject() || fliesThrough(object->name(), object->tag())) {
            continue;
        }
        // Set before the blast, so later steps return at once and the ball explodes a single time
        // from here. The transform is not advanced: the effect appears where this step began,
        // while the damage is centred on the hit point.
        isHit = true;
        Explosion(hit);
        return;
    }
    transform().setPosition(from + forward * step);
}

void CannonBullet::Explosion(const engine::RaycastHit& hit) {
    if (engine::Transform* model = transform().child(0)) {
        model->gameObject().setActive(false);
    }
    if (const engine::Prefab* effect = explosionVFX.get()) {
        engine::GameObject& blast =
            engine::instantiate(*effect, transform().position(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        if (glm::length(hit.normal) > 0.0f) {
            blast.transform().setForward(hit.normal);
        }
        if (engine::Transform* first = blast.transform().child(0)) {
            if (engine::ParticleSystem* particles = first->getComponent<engine::ParticleSystem>()) {
                particles->play();
            }
        }
        engine::destroy(blast, kLifetime);
    }
    if (SoundControll* sound = SoundControll::sound.get()) {
        sound->playSound("sound/Explosions/explosion-" + std::to_string(engine::Random::range(1, 4)), 1.0f, 0.0f,
                         nullptr, 1.0f);
    }

    // The overlap query below reads the physics scene, so transforms moved since its last update
    // are handed over first.
    engine::Physics::syncTransforms();
    const engine::Rigidbody* own = getComponent<engine::Rigidbody>();
    std::vector<engine::Ref<Human>> damaged;
    for (const engine::Ref<engine::Collider>& ref : engine::Physics::overlapSphere(hit.point, radiusExplosiv)) {
        engine::Collider* collider = ref.get();
        if (collider == nullptr) {
            continue;
        }
        engine::GameObject& object = collider->gameObject();
        engine::Rigidbody* body = object.getComponent<engine::Rigidbody>();
        // Zones and springs are triggered here without a push. The ball's own body takes the same
        // exit, and when the ball has none, own is null and the first test already covers it.
        if (body == nullptr || body == own) {
            const std::string name = object.name();
            if (object.compareTag("traps")) {
                if (TrapsActivation* trap = trapOfSpring(object)) {
                    trap->activateTrap();
                }
            } else if (engine::contains(name, "killBoxExplosiv")) {
                if (KillBoxCollider* box = object.getComponent<KillBoxCollider>()) {
                    box->activation();
                }
            } else if (engine::contains(name, "saveArea")) {
                if (SaveArea* area = object.getComponent<SaveArea>()) {
                    area->activation();
                }
            }
            continue;
        }
        if (engine::contains(object.name(), "Bullet")) {
            continue;
        }
        if (object.compareTag("human")) {
            Human* person = object.getComponentInParent<Human>();
            const engine::Ref<Human> personRef(person);
            // One figure can appear through several colliders. Three colliders with bodies under
            // one Human give one call for damage, yet each of the bodies is still pushed below.
            if (person != nullptr && std::find(damaged.begin(), damaged.end(), personRef) == damaged.end()) {
                damaged.push_back(personRef);
                person->addDamageExplosuv(false);
            }
        } else if (object.compareTag("explosiv")) {
            if (Barrel_explosiv* barrel = object.getComponent<Barrel_explosiv>()) {
                barrel->startExolosivTime();
            }
        } else if (object.getComponentInParent<TrapsActivation>() == nullptr) {
            // A kinematic body ignores forces, so it is released before the push. Bodies under a
            // TrapsActivation keep their state.
            body->setIsKinematic(false);
        }
        // The figure's damage above may have swapped its bodies; push only what is still there.
        if (engine::Rigidbody* still = ref ? object.getComponent<engine::Rigidbody>() : nullptr) {
            still->addExplosionForce(power, hit.point, radiusExplosiv, upWards);
        }
    }
    if (CamShake* shake = CamShake::Instance.get()) {
        shake->Shake(ShakeType::Explosion, true, transform().position());
    }
}

void CannonBullet::describe(engine::ComponentDescriptor& descriptor) {
    descriptor.field("speed", &CannonBullet::speed)
        .field("radiusExplosiv", &CannonBullet::radiusExplosiv)
        .field("power", &CannonBullet::power)
        .field("upWards", &CannonBullet::upWards)
        .field("explosionVFX", &CannonBullet::explosionVFX);
}

REGISTER_COMPONENT(CannonBullet);

} // namespace game
