/*
 * Casts a short ray ahead of the steered bullet each frame and walks through the hits, choosing by
 * tag and name what each one does. A branch either continues to the next hit, returns and leaves
 * the flight running, or calls miss() to stop it through the flight controller. The order of the
 * branches matters, since an object is handled by the first one that claims it and whatever
 * reaches the end counts as solid. Start caches the controllers, and Update does no hit testing
 * until the flight controller reports IsEndAnim.
 */
#include "game/hero/BulletCooliderTrigger.h"

#include "engine/ComponentRegistry.h"
#include "engine/Engine.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/Strings.h"
#include "engine/Transform.h"
#include "engine/physics/ForceMode.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "game/hazards/Barrel_explosiv.h"
#include "game/hazards/BottleTrap.h"
#include "game/hazards/TrapsActivation.h"
#include "game/hero/CameraControll.h"
#include "game/hero/HeroController.h"
#include "game/hero/SlowmoBulletFlyController.h"
#include "game/level/EntitiesLocator.h"
#include "game/level/GameController.h"
#include "game/level/MyDebug.h"
#include "game/level/SoundControll.h"
#include "game/opponents/CivilBase.h"
#include "game/opponents/GrenadeLogic.h"
#include "game/opponents/Human.h"
#include "game/opponents/RagdollController.h"

#include <string>
#include <vector>

namespace game {
namespace {

using engine::contains;
using engine::lower;

// Damage for one point of the hero's damage power: a power of 3 deals 300, and without a hero the
// power counts as 1, giving 100.
constexpr int kDamageFactor = 100;
constexpr float kPropsImpulse = 10.0f;
constexpr float kImpactLife = 1.0f;

void playSound(const std::string& clip) {
    if (SoundControll* sound = SoundControll::sound.get()) {
        sound->playSound(clip, 0.4f, 0.0f, nullptr, 0.55f);
    }
}

void wallSound() {
    playSound("sound/Impact_walls/bullet_impact_" + std::to_string(engine::Random::range(1, 5)));
}

void fleshSound() {
    playSound("sound/Impact_hero/bullet_impact_body_flesh_1");
}

} // namespace

void BulletCooliderTrigger::Start() {
    _sm = engine::Ref<SlowmoBulletFlyController>(gameObject().getComponentInParent<SlowmoBulletFlyController>());
    _gc = GameController::gameController;
    _hc = EntitiesLocator::Instance().heroController;
    _rb = engine::Ref<engine::Rigidbody>(getComponent<engine::Rigidbody>());
}

// Prefers the controller found among the parents at Start and falls back to the shared instance
// when that reference is empty. The result can still be null, so callers test it.
SlowmoBulletFlyController* BulletCooliderTrigger::flight() const {
    if (SlowmoBulletFlyController* found = _sm.get()) {
        return found;
    }
    return SlowmoBulletFlyController::Instanse.get();
}

void BulletCooliderTrigger::miss() const {
    if (SlowmoBulletFlyController* controller = flight()) {
        controller->StopBullet(false);
    }
}

// Spawns the hit effect at the hit point and removes it after kImpactLife seconds. With
// facingNormal the effect is turned to point away from the surface; otherwise it keeps the
// identity rotation.
void BulletCooliderTrigger::impact(const engine::RaycastHit& hit, bool facingNormal) const {
    const engine::Prefab* effect = engine::Resources::load("prebaf/VFX/Bullet_Explosion_Fire");
    if (effect == nullptr) {
        return;
    }
    engine::Transform* parent = transform().parent();
    // Two levels up, so the effect is not carried along by the bullet or its direct parent.
    // Without such an ancestor it is spawned with a null parent.
    parent = parent != nullptr ? parent->parent() : nullptr;
    engine::GameObject& spawned = engine::instantiate(*effect, hit.point, glm::quat(1.0f, 0.0f, 0.0f, 0.0f), parent);
    if (facingNormal) {
        spawned.transform().setForward(hit.normal);
    }
    engine::destroy(spawned, kImpactLife);
}

void BulletCooliderTrigger::Update() {
    // Cleared before the early return below, so a push from physics does not carry the bullet off
    // course even in frames without a ray.
    if (engine::Rigidbody* body = _rb.get()) {
        body->setVelocity(glm::vec3(0.0f));
    }
    SlowmoBulletFlyController* controller = flight();
    if (controller == nullptr || !controller->IsEndAnim()) {
        return;
    }
    const engine::Camera* view = controller->CameraBullet();
    // Damage and prop pushes are measured from the bullet's camera when there is one, while the
    // ray itself starts at the bullet.
    const glm::vec3 origin = view != nullptr ? view->transform().position() : transform().position();
    // The bullet and its targets may have moved since the last physics step; without this the ray
    // could test colliders at their old places.
    engine::Physics::syncTransforms();
    // The default mask of -257 has every bit set but bit 8. Both the mask and the ray length can
    // be overridden through describe.
    const std::vector<engine::RaycastHit> hits =
        engine::Physics::raycastAll(transform().position(), transform().forward(), _lenghtRaycast, layerMask);
    const HeroController* hero = _hc.get();
    const int damage = kDamageFactor * (hero != nullptr ? hero->GetDamagePower() : 1);

    for (std::size_t i = 0; i < hits.size(); ++i) {
        const engine::RaycastHit& hit = hits[i];
        engine::GameObject* object = hit.gameObject.get();
        if (object == nullptr) {
            continue;
        }
        // Copies: a hit may destroy or rename what it hits.
        const std::string name = object->name();
        const std::string tag = object->tag();
        MyDebug::Log("BUllet " + name + " | " + tag);
        // What a rifle shot would pass through is ignored here too, as is anything with "bullet"
        // in its name in any letter case, which keeps the ray from reacting to bullet objects.
        if (CameraControll::rifleFliesThrough(name, tag) || contains(lower(name), "bullet")) {
            continue;
        }
        // True for the first entry, or for the second when the first is an object named exactly
        // "collider". With the hits "collider", "bottle_2", the bottle at index 1 still gets its
        // impact effect; an entry at index 2 does not.
        const bool firstSolid = i == 0 || (i == 1 && hits[0].gameObject && hits[0].gameObject->name() == "collider");
        if (tag == "human") {
            Human* person = object->getComponentInParent<Human>();
            // A living opponent ends this frame's scan without miss(), so the flight goes on. A
            // dead one falls through to the checks below.
            if (person != nullptr && !person->IsDead()) {
                person->addDamage(&hit, origin, damage);
                fleshSound();
                if (GameController* level = _gc.get()) {
                    // Asked after addDamage, so the win check sees the damage already dealt.
                    level->ChechWinSlowBullet();
                }
                return;
            }
            if (CivilBase* bystander = object->getComponentInParent<CivilBase>()) {
                fleshSound();
                bystander->AddDamage(hit, origin);
                miss();
            }
            // Ends the scan with an unturned effect but does not stop the flight; later hits in
            // the list are not looked at this frame.
            if (contains(lower(name), "brake")) {
                impact(hit, false);
                return;
            }
            if (firstSolid) {
                impact(hit, true);
            }
            continue;
        }
        // Both tag and name must match; other objects tagged Player go on to the branches below.
        if (tag == "Player" && name == "Hero") {
            impact(hit, true);
            if (GameController* level = _gc.get()) {
                level->heroDead();
            }
            if (RagdollController* ragdoll = object->getComponentInChildren<RagdollController>(true)) {
                ragdoll->EnablePhysics();
            }
            wallSound();
            miss();
            return;
        }
        // The grenade is set off and the scan continues, so something behind it can be hit in the
        // same frame.
        if (tag == "grenate") {
            if (GrenadeLogic* grenade = object->getComponent<GrenadeLogic>()) {
                grenade->Hit();
            }
            wallSound();
            if (firstSolid) {
                impact(hit, true);
            }
            continue;
        }
        if (contains(name, "props")) {
            if (engine::Rigidbody* prop = hit.rigidbody.get()) {
                // The offset is not normalised, so the push grows with distance from the origin: a
                // prop 2 units away gets an impulse of length 20.
                prop->addForce((prop->transform().position() - origin) * kPropsImpulse, engine::ForceMode::Impulse);
            }
            impact(hit, true);
            wallSound();
            miss();
            return;
        }
        if (contains(name, "bottle")) {
            if (BottleTrap* bottle = object->getComponent<BottleTrap>()) {
                bottle->startEffect();
            }
            wallSound();
            if (firstSolid) {
                impact(hit, true);
            }
            continue;
        }
        if (tag == "explosiv") {
            if (Barrel_explosiv* barrel = object->getComponent<Barrel_explosiv>()) {
                barrel->startExolosiv();
            }
            wallSound();
            // The blast may already have ended the flight with a win.
            if (controller->isActiveAndEnabled()) {
                miss();
            }
            return;
        }
        if (tag == "traps") {
            // The tagged object sits two levels below the trap's root, which carries the
            // component. If either ancestor is missing the trap is not sprung, but the bullet
            // still stops.
            engine::Transform* parent = object->transform().parent();
            engine::Transform* root = parent != nullptr ? parent->parent() : nullptr;
            if (TrapsActivation* trap =
                    root != nullptr ? root->gameObject().getComponent<TrapsActivation>() : nullptr) {
                trap->activateTrap();
            }
            wallSound();
            miss();
            return;
        }
        // The default for anything no branch has claimed: a solid surface that stops the bullet.
        impact(hit, true);
        wallSound();
        miss();
        return;
    }
}

void BulletCooliderTrigger::describe(engine::ComponentDescriptor& descriptor) {
    descriptor.field("layerMask", &BulletCooliderTrigger::layerMask)
        .field("_lenghtRaycast", &BulletCooliderTrigger::_lenghtRaycast);
}

REGISTER_COMPONENT(BulletCooliderTrigger);

} // namespace game
