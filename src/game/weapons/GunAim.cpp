/*
 * Holds the stateless aiming and shooting steps that the gun weapons call: camera offsets as a
 * swing starts, smoothing toward the view, the swing in of a mounted gun, and the shot itself. A
 * shot takes two calls: shotDirection works out where to fire from the camera's view and adds
 * spread, then shoot turns that vector into a tracer, an alarm and damage along a ray. Nothing is
 * kept between calls; what a tween must remember lives in shared pointers inside its callbacks.
 * Camera, rig, hero and level controller are looked up at each use and tested for null.
 */
#include "game/weapons/GunAim.h"

#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/Strings.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/anim/Animator.h"
#include "engine/anim/Tween.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ForceMode.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "game/hazards/Barrel_explosiv.h"
#include "game/hazards/TrapsActivation.h"
#include "game/hero/BulletTrailEffect.h"
#include "game/hero/CameraControll.h"
#include "game/hero/HeroController.h"
#include "game/level/EntitiesLocator.h"
#include "game/level/GameController.h"
#include "game/opponents/Human.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <memory>
#include <string>

namespace game {
namespace {

// The tracer is sent this far along the shot whether or not anything is hit; damage reaches on to
// kShotReach.
constexpr float kTracerReach = 50.0f;
constexpr float kShotReach = 150.0f;
constexpr int kShotMask = -257; // every layer but 8
constexpr float kImpactLife = 1.0f;
constexpr float kPropsImpulse = 10.0f;
constexpr float kAddAngleTime = 0.3f;

// Removes from v its part along the normal, which need not be of unit length because the dot
// product is divided by its squared length. For v (1, 2, 3) and normal (0, 2, 0) that is 4 / 4 =
// 1, leaving (1, 0, 3). A near-zero normal defines no plane, so v comes back unchanged.
glm::vec3 projectOnPlane(const glm::vec3& v, const glm::vec3& normal) noexcept {
    const float squared = glm::dot(normal, normal);
    if (squared < std::numeric_limits<float>::epsilon()) {
        return v;
    }
    return v - normal * (glm::dot(v, normal) / squared);
}

CameraControll* rig() {
    return EntitiesLocator::Instance().cameraControll.get();
}

} // namespace

// acos gives 0 to 180 and the cross product supplies the sign: from +z to +x about +y is 90, the
// reverse is -90. The clamp matters because rounding can push the cosine just past 1, where acos
// returns NaN. Only the direction of the axis counts, not its length. A zero vector gives 0, and
// exactly opposite vectors give +180.
float GunAim::signedAngle(const glm::vec3& from, const glm::vec3& to, const glm::vec3& axis) noexcept {
    const float lengths = glm::length(from) * glm::length(to);
    if (lengths < 1e-15f) {
        return 0.0f;
    }
    const float angle = glm::degrees(std::acos(std::clamp(glm::dot(from, to) / lengths, -1.0f, 1.0f)));
    return glm::dot(glm::cross(from, to), axis) < 0.0f ? -angle : angle;
}

glm::vec3 GunAim::aimAngles(const engine::Transform& reference) {
    const engine::Camera* camera = engine::Camera::main();
    const GameController* controller = GameController::gameController.get();
    if (camera == nullptr) {
        return glm::vec3(0.0f);
    }
    // Reference and camera stand apart, so the angles depend on how far away the looked-at point
    // is. Without a level controller 30 units is used.
    const float distance = controller != nullptr ? controller->EnemyMidleDistance() : 30.0f;
    const engine::Transform& view = camera->transform();
    const glm::vec3 point = view.position() + view.forward() * distance;
    const glm::vec3 v = point - reference.position();
    const glm::vec3 forward = reference.forward();
    // Each angle is measured in its own plane, so that yaw does not leak into pitch. For a
    // reference at the origin with forward +z, right +x and up +y, a point at (10, 0, 10) gives
    // pitch 0 and yaw 45, while (0, 10, 10) gives pitch -45 and yaw 0: looking up is negative.
    const float pitch = signedAngle(forward, projectOnPlane(v, reference.right()), reference.right());
    const float yaw = signedAngle(forward, projectOnPlane(v, reference.up()), reference.up());
    return {pitch, yaw, 0.0f};
}

void GunAim::ChangeCamAngle(const engine::Transform& reference, engine::Component& owner) {
    const glm::vec3 angles = aimAngles(reference);
    CameraControll* camera = rig();
    if (camera == nullptr) {
        return;
    }
    engine::Ref<CameraControll> ref(camera);
    // Getter and setter share this value, which has to outlive the function. Despite its name,
    // step is the running offset and not the change since the last frame: toward a yaw of 10 the
    // rig receives values rising from 0 to 10.
    auto value = std::make_shared<glm::vec3>(0.0f);
    engine::Tweens::to([value] { return *value; },
                       [value, ref](glm::vec3 step) {
                           *value = step;
                           if (CameraControll* live = ref.get()) {
                               live->AddAngle(step);
                           }
                       },
                       angles, kAddAngleTime)
        .setEase(engine::Ease::OutQuad)
        .setTarget(owner);
}

void GunAim::ChangeCamAngle2(const engine::Transform& reference) {
    const glm::vec3 angles = aimAngles(reference);
    if (CameraControll* camera = rig()) {
        camera->AddToLerpOperator(angles);
    }
}

// The angle is taken between the two forwards, so a difference in roll alone does not speed the
// step up. Beyond 5 degrees the rate grows in proportion. With dt 0.02 and weight 14, an angle of
// 2 gives t = 0.28, 10 gives 0.56, and 20 gives 1.12, which is clamped to 1 and lands on the
// camera's rotation at once.
glm::quat GunAim::followStep(const glm::quat& current, const glm::quat& camera, float weight, float dt) noexcept {
    const glm::vec3 a = current * glm::vec3(0.0f, 0.0f, 1.0f);
    const glm::vec3 b = camera * glm::vec3(0.0f, 0.0f, 1.0f);
    const float lengths = glm::length(a) * glm::length(b);
    const float angle =
        lengths < 1e-15f ? 0.0f : glm::degrees(std::acos(std::clamp(glm::dot(a, b) / lengths, -1.0f, 1.0f)));
    const float t = std::clamp(dt * weight * std::max(angle / 5.0f, 1.0f), 0.0f, 1.0f);
    return glm::slerp(current, camera, t);
}

// Roll is dropped from both parts. A base at pitch 10, yaw 30 and a body at pitch 12, yaw 33 give
// main (0, 30, 0) and top (12, 30, 0), so the top cannot twist away from its base. The top is
// written last, so its world rotation holds even if turning main moves it.
void GunAim::setMounted(engine::Transform& main, engine::Transform& top, const glm::quat& base,
                        const glm::quat& body) noexcept {
    const float yaw = engine::Transform::toEuler(base).y;
    const float pitch = engine::Transform::toEuler(body).x;
    main.setRotation(engine::Transform::fromEuler({0.0f, yaw, 0.0f}));
    top.setRotation(engine::Transform::fromEuler({pitch, yaw, 0.0f}));
}

// Uses the camera rig's own filter, so guns and rifle pass through the same objects.
bool GunAim::fliesThrough(std::string_view name, std::string_view tag) noexcept {
    return CameraControll::rifleFliesThrough(name, tag);
}

// The result is not a unit vector: after a camera hit it is as long as the way from the muzzle to
// that point. shoot normalizes it.
glm::vec3 GunAim::shotDirection(const engine::Transform& muzzle, float aimReach, float spread) {
    glm::vec3 d = muzzle.forward();
    if (const engine::Camera* camera = engine::Camera::main()) {
        // Brings physics up to date with transforms moved this frame, so the ray tests objects
        // where they now stand.
        engine::Physics::syncTransforms();
        const engine::Transform& view = camera->transform();
        if (const auto hit = engine::Physics::raycast(view.position(), view.forward(), aimReach)) {
            d = hit->point - muzzle.position();
        }
    }
    const float r1 = engine::Random::range(-spread, spread);
    const float r2 = engine::Random::range(-spread, spread);
    // The two random angles turn the shot about the world's x and y axes, not the muzzle's own.
    return engine::Transform::fromEuler({r1, r2, 0.0f}) * d;
}

void GunAim::shoot(const engine::Transform& muzzle, const glm::vec3& d, engine::Transform* effectParent,
                   bool tracerColliderOff) {
    const glm::vec3 from = muzzle.position();
    const float length = glm::length(d);
    // A hit point exactly at the muzzle gives a zero vector, which cannot be normalized; the shot
    // then goes straight ahead.
    const glm::vec3 direction = length > 0.0f ? d / length : muzzle.forward();
    if (const engine::Prefab* tracer = engine::Resources::load("prebaf/VFX/Bullet")) {
        engine::GameObject& bullet =
            engine::instantiate(*tracer, from, glm::quat(1.0f, 0.0f, 0.0f, 0.0f), effectParent);
        if (tracerColliderOff) {
            if (engine::Collider* collider = bullet.getComponent<engine::Collider>()) {
                collider->setEnabled(false);
            }
        }
        if (BulletTrailEffect* trail = bullet.getComponent<BulletTrailEffect>()) {
            trail->setVector(from + direction * kTracerReach);
        }
    }
    // Controller and hero are told before the ray is cast, so a miss counts as a shot too.
    GameController* controller = GameController::gameController.get();
    if (controller != nullptr) {
        controller->AttamptEnemy();
    }
    HeroController* hero = EntitiesLocator::Instance().heroController.get();
    if (hero != nullptr) {
        hero->shotFired();
    }
    // The hero's own power comes first, the level controller's value is used when there is no
    // hero, and with neither the damage is 0.
    const int damage = hero != nullptr ? hero->GetDamagePower() : controller != nullptr ? controller->DamageHero() : 0;

    engine::Physics::syncTransforms();
    const std::vector<engine::RaycastHit> hits = engine::Physics::raycastAll(from, direction, kShotReach, kShotMask);
    // Hits are handled in the order given and the loop ends at the first one that blocks, so it
    // relies on raycastAll returning the nearest first.
    for (std::size_t i = 0; i < hits.size(); ++i) {
        const engine::RaycastHit& hit = hits[i];
        engine::GameObject* object = hit.gameObject.get();
        // Handling an earlier hit may have removed this object by the time its turn comes.
        if (object == nullptr) {
            continue;
        }
        // Kept as copies because the tag is tested again after the hit has been handled.
        const std::string name = object->name();
        const std::string tag = object->tag();
        if (fliesThrough(name, tag)) {
            continue;
        }
        // Only the first entry can spawn a spark, so a ray that passes through several targets
        // shows at most one.
        if (i == 0) {
            if (const engine::Prefab* impact = engine::Resources::load("prebaf/VFX/Bullet_Explosion_Fire")) {
                engine::GameObject& spark =
                    engine::instantiate(*impact, hit.point, glm::quat(1.0f, 0.0f, 0.0f, 0.0f), effectParent);
                engine::destroy(spark, kImpactLife);
            }
        }
        if (tag == "human") {
            // The tag sits on the object that was struck, while Human may sit higher up. The hit
            // is passed by address and lives only until this function returns.
            if (Human* person = object->getComponentInParent<Human>()) {
                person->addDamage(&hit, from, damage);
            }
        } else if (engine::contains(name, "props")) {
            // The push is not normalized and so grows with distance: a body 5 units away gets an
            // impulse of 50, one 20 units away gets 200. As the name is tested before the two tags
            // below, an object named as props is pushed even if it is tagged explosiv or traps.
            if (engine::Rigidbody* body = hit.rigidbody.get()) {
                body->addForce((body->transform().position() - from) * kPropsImpulse, engine::ForceMode::Impulse);
            }
        } else if (tag == "explosiv") {
            if (Barrel_explosiv* barrel = object->getComponent<Barrel_explosiv>()) {
                barrel->startExolosiv();
            }
        } else if (tag == "traps") {
            // The component is looked for exactly two levels above the struck object; a shallower
            // hierarchy is ignored.
            engine::Transform* parent = object->transform().parent();
            engine::Transform* root = parent != nullptr ? parent->parent() : nullptr;
            if (TrapsActivation* trap =
                    root != nullptr ? root->gameObject().getComponent<TrapsActivation>() : nullptr) {
                trap->activateTrap();
            }
        }
        // These three tags let the ray go on, so one shot can strike several targets in line.
        // Anything else that passed the filter stops it.
        if (tag != "human" && tag != "explosiv" && tag != "traps") {
            return;
        }
    }
}

engine::Sequence GunAim::swingIn(const MountSwing& swing, std::function<void()> arrived) {
    engine::Sequence sequence = engine::Tweens::sequence();
    const engine::Transform* base = swing.base.get();
    const engine::Transform* body = swing.body.get();
    const glm::quat startMain = base != nullptr ? base->rotation() : glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    const glm::quat startTop = body != nullptr ? body->rotation() : glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    // The callback's own captures are constant inside it, so state that changes from tick to tick
    // is held through pointers, which its copies share as well.
    auto meshShown = std::make_shared<bool>(true);
    auto handTimer = std::make_shared<float>(0.0f);
    auto handsIn = std::make_shared<bool>(false);
    sequence.append(engine::Tweens::value(0.0f, 1.0f, swing.duration,
                                          [swing, startMain, startTop, meshShown, handTimer, handsIn](float u) {
                                              if (!swing.owner) {
                                                  return;
                                              }
                                              // Called without a test, so the caller must supply a
                                              // function. The view is read afresh on each tick,
                                              // which lets the gun meet the camera even if it
                                              // turns during the swing.
                                              const engine::Transform* view = swing.view();
                                              engine::Transform* main = swing.base.get();
                                              engine::Transform* top = swing.body.get();
                                              if (view != nullptr && main != nullptr && top != nullptr) {
                                                  setMounted(*main, *top, glm::slerp(startMain, view->rotation(), u),
                                                             glm::slerp(startTop, view->rotation(), u));
                                              }
                                              *handTimer += engine::Time::scaledDelta();
                                              // The hands wait for seconds while the mesh waits
                                              // for a share of the way. With a 0.3 s swing and
                                              // handsStart 0.1 the trigger comes about a third of
                                              // the way in; a handsStart longer than the swing is
                                              // not reached.
                                              if (!*handsIn && *handTimer >= swing.handsStart) {
                                                  *handsIn = true;
                                                  if (engine::Animator* anim = swing.animator.get()) {
                                                      anim->setTrigger("in");
                                                  }
                                              }
                                              if (*meshShown && u > swing.hideMeshAt) {
                                                  *meshShown = false;
                                                  showHeroMesh(false);
                                              }
                                          })
                        .setEase(engine::Ease::Linear));
    // The owner test above does not cover this call, so the function passed in has to check that
    // its own object still exists.
    sequence.onComplete(std::move(arrived));
    return sequence;
}

void GunAim::showHeroMesh(bool shown) {
    if (HeroController* hero = EntitiesLocator::Instance().heroController.get()) {
        hero->SetHeroMeshState(shown);
    }
}

} // namespace game
