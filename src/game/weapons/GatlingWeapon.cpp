/*
 * Runs a mounted gun that swings into aim, tracks the camera, fires on a timer while the camera
 * rig reports a touch, and then swings back to rest. ChangeGunState starts both swings; the
 * finished aim swing is what sets Fire, and Update tracks the view and shoots only in that state.
 * Both swings share one sequence handle, so each kills what runs there before building its own.
 * The returnHand flag keeps the crank turning after aim ends, until spin finds it near its rest
 * angle. The codecs at the end read and copy the authored timings and part references.
 */
#include "game/weapons/GatlingWeapon.h"

#include "engine/ComponentRegistry.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/anim/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "game/hero/CamShake.h"
#include "game/hero/CameraControll.h"
#include "game/hero/HeroController.h"
#include "game/hero/ShakeGatling.h"
#include "game/level/EntitiesLocator.h"
#include "game/level/SoundControll.h"
#include "game/ui/AimUI.h"
#include "game/ui/MainUI.h"
#include "game/weapons/GunAim.h"
#include "game/weapons/WeaponParts.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <tuple>

namespace game {
namespace {

// Range of the camera ray in shotDirection. When that ray finds nothing this close, the shot
// leaves along the muzzle's forward instead.
constexpr float kAimReach = 50.0f;

void playSound(const char* path) {
    if (SoundControll* sound = SoundControll::sound.get()) {
        sound->playSound(path, 1.0f, 0.0f, nullptr, 1.0f);
    }
}

// Brings an angle into (-180, 180], so that angles a full turn apart compare equal: 350 becomes
// -10, 540 becomes 180 and -190 becomes 170. fmod keeps the sign of its input, which is why both
// ends need a correction.
float wrapped(float degrees) noexcept {
    degrees = std::fmod(degrees, 360.0f);
    if (degrees > 180.0f) {
        degrees -= 360.0f;
    } else if (degrees <= -180.0f) {
        degrees += 360.0f;
    }
    return degrees;
}

} // namespace

// toIdle later returns the mount to the rotations captured here, so Start has to run while the gun
// still stands at rest. A missing part leaves its rest rotation at the identity.
void GatlingWeapon::Start() {
    if (const engine::Camera* view = engine::Camera::main()) {
        mainCamera = engine::Ref<engine::Transform>(view->transform());
    }
    if (const engine::Transform* base = parts.main.get()) {
        startRotMain = base->rotation();
    }
    if (const engine::Transform* body = parts.top.get()) {
        startRotTop = body->rotation();
    }
    animator = engine::Ref<engine::Animator>(getComponent<engine::Animator>());
}

void GatlingWeapon::OnDestroy() {
    gunRotToCamSequence.kill();
}

// Prefers the transform cached in Start. Once that is gone, the current main camera is looked up
// on each call and not stored, since the method is const. Null means there is no camera, and
// follow then skips its step.
engine::Transform* GatlingWeapon::camera() const {
    if (engine::Transform* view = mainCamera.get()) {
        return view;
    }
    engine::Camera* view = engine::Camera::main();
    return view != nullptr ? &view->transform() : nullptr;
}

void GatlingWeapon::Update() {
    // The finished aim swing is the only way into Fire, so the gun neither tracks nor shoots while
    // it is still turning in.
    if (gunState == GunStates::Fire) {
        follow();
        spin();
        const CameraControll* rig = EntitiesLocator::Instance().cameraControll.get();
        // The comparison is strict and made once per frame, so the real interval is fireDelay
        // stretched to the next frame: with 0.5 s and frames of 0.2 s, shots come 0.6 s apart.
        if (engine::Time::time() > lastFireTime + fireDelay && rig != nullptr && rig->Touch()) {
            Fire();
        }
    }
    // toIdle sets this flag as it leaves Fire and toAim clears it, so the crank is not spun twice
    // in one frame.
    if (returnHand) {
        spin();
    }
}

void GatlingWeapon::follow() {
    const engine::Transform* view = camera();
    engine::Transform* base = parts.main.get();
    engine::Transform* body = parts.top.get();
    if (view == nullptr || base == nullptr || body == nullptr) {
        return;
    }
    // Both steps are computed before either transform is written, so turning the base cannot alter
    // the rotation the top's step starts from.
    const float dt = engine::Time::scaledDelta();
    const glm::quat rm = GunAim::followStep(base->rotation(), view->rotation(), weight, dt);
    const glm::quat rt = GunAim::followStep(body->rotation(), view->rotation(), weight, dt);
    GunAim::setMounted(*base, *body, rm, rt);
}

// The speeds build up over time but are applied as degrees per frame. At handSpeed 1 the crank
// gains 3 per second and is at full speed after about 0.33 s; at barrelsSpeed 1 the barrel needs
// about 0.03 s. Only toAim resets them, so the crank carries its speed into the return after aim.
void GatlingWeapon::spin() {
    const float dt = engine::Time::scaledDelta();
    currentHandSpeed = std::clamp(currentHandSpeed + dt * 3.0f, 0.0f, handSpeed);
    currentBarrelSpeed = std::clamp(currentBarrelSpeed + dt * 30.0f, 0.0f, barrelsSpeed);
    engine::Transform* crank = parts.rotHand.get();
    if (crank != nullptr) {
        crank->rotate({-currentHandSpeed, 0.0f, 0.0f});
    }
    if (engine::Transform* barrel = parts.barrel.get()) {
        barrel->rotate({0.0f, 0.0f, currentBarrelSpeed});
    }
    // The final angles are set in world space, so the hand stays level and faces opposite to the
    // top whatever its parent has turned to: a top at yaw 30 gives 210.
    if (engine::Transform* hand = parts.hand.get()) {
        hand->setLocalEulerAngles(glm::vec3(0.0f));
        const float topYaw = parts.top ? parts.top->eulerAngles().y : 0.0f;
        hand->setEulerAngles({0.0f, topYaw + 180.0f, 0.0f});
    }
    // The crank moves in per-frame steps, so it is stopped inside a window and not at an exact
    // angle. It turns toward negative x: a local x of 350 wraps to -10 and ends the return,
    // provided the local yaw reads zero. A handSpeed above the window's 12 degrees could step
    // right over it.
    if (returnHand && crank != nullptr) {
        const glm::vec3 local = crank->localEulerAngles();
        const float x = wrapped(local.x);
        if (x > -12.0f && x < 0.0f && wrapped(local.y) == 0.0f) {
            returnHand = false;
        }
    }
}

void GatlingWeapon::ChangeGunState(GunStates state) {
    if (state == GunStates::ToAim) {
        toAim();
    } else if (state == GunStates::ToIdle) {
        // A new idle request replaces one that is still waiting, so that two waits do not each
        // build a swing back.
        if (idleRoutine_.valid()) {
            stopRoutine(idleRoutine_);
        }
        idleRoutine_ = startRoutine(toIdle());
    }
}

void GatlingWeapon::toAim() {
    if (const engine::Transform* end = parts.camEndPoint.get()) {
        GunAim::ChangeCamAngle(*end, *this);
    }
    playSound("sound/Gatling/Aim_start");
    // Taking the gun out of Fire keeps Update from turning the same two transforms while the swing
    // drives them.
    gunState = GunStates::ToAim;
    returnHand = false;
    currentHandSpeed = 0.0f;
    currentBarrelSpeed = 0.0f;
    gunRotToCamSequence.kill();
    // The callbacks hold a Ref and not a bare this, so they can tell when the weapon is gone and
    // do nothing.
    const engine::Ref<GatlingWeapon> self(this);
    gunRotToCamSequence = GunAim::swingIn({engine::Ref<engine::Component>(this), parts.main, parts.top, animator,
                                           [self]() -> const engine::Transform* {
                                               const GatlingWeapon* gun = self.get();
                                               return gun != nullptr ? gun->camera() : nullptr;
                                           },
                                           times.gunMoveTime, times.handsStartTime, times.hideMesh},
                                          [self] {
                                              if (GatlingWeapon* gun = self.get()) {
                                                  gun->gunState = GunStates::Fire;
                                              }
                                          });
    gunRotToCamSequence.setTarget(*this);
}

// Works in two halves. Up to the wait it leaves aim at once, with the camera offset, the sound,
// the state and the "out" trigger; after handWait seconds it builds the swing back. As the state
// changes before the wait, Fire refuses shots during it.
engine::Routine GatlingWeapon::toIdle() {
    if (const engine::Transform* start = parts.camStartPoint.get()) {
        GunAim::ChangeCamAngle2(*start);
    }
    playSound("sound/Gatling/Aim_end");
    gunState = GunStates::ToIdle;
    returnHand = true;
    if (engine::Animator* anim = animator.get()) {
        anim->setTrigger("out");
    }
    // An aim swing still running stops here, so it cannot complete in cover and arm the gun.
    gunRotToCamSequence.kill();
    co_await engine::Wait{times.handWait};
    // The wait is over and nothing below suspends again, so the handle is dropped and a later
    // request does not try to stop this routine.
    idleRoutine_ = {};
    // Sampled after the wait, from wherever the mount stopped, so the swing back begins without a
    // jump even when the aim swing was cut short.
    const glm::quat startMain = parts.main ? parts.main->rotation() : glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    const glm::quat startTop = parts.top ? parts.top->rotation() : glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    const glm::quat restMain = startRotMain;
    const glm::quat restTop = startRotTop;
    auto meshHidden = std::make_shared<bool>(true);
    engine::Ref<GatlingWeapon> self(this);
    gunRotToCamSequence = engine::Tweens::sequence();
    gunRotToCamSequence.append(
        engine::Tweens::value(0.0f, 1.0f, times.gunMoveTime,
                              [self, startMain, startTop, restMain, restTop, meshHidden](float u) {
                                  GatlingWeapon* gun = self.get();
                                  if (gun == nullptr) {
                                      return;
                                  }
                                  engine::Transform* base = gun->parts.main.get();
                                  engine::Transform* body = gun->parts.top.get();
                                  if (base != nullptr && body != nullptr) {
                                      GunAim::setMounted(*base, *body, glm::slerp(startMain, restMain, u),
                                                         glm::slerp(startTop, restTop, u));
                                  }
                                  // showMesh is a share of the way and not a time: 0.5 of a 0.3 s
                                  // swing brings the hero back after about 0.15 s. The shared flag
                                  // limits this to once per swing.
                                  if (*meshHidden && u > gun->times.showMesh) {
                                      *meshHidden = false;
                                      GunAim::showHeroMesh(true);
                                  }
                              })
            .setEase(engine::Ease::Linear));
    gunRotToCamSequence.setTarget(*this);
    // The camera sets off for cover together with the swing, not after it.
    if (CameraControll* rig = EntitiesLocator::Instance().cameraControll.get()) {
        rig->CameraMoveToCover();
    }
}

// Also reachable through IWeapon, hence the state check here. fireDelay is enforced by Update
// alone, so a direct call in aim shoots at once and restarts the delay.
void GatlingWeapon::Fire() {
    if (gunState != GunStates::Fire) {
        return;
    }
    lastFireTime = engine::Time::time();
    if (const MainUI* ui = EntitiesLocator::Instance().mainUI.get()) {
        if (AimUI* aim = ui->mainAim.get()) {
            aim->PlayAimAnim();
        }
    }
    if (engine::ParticleSystem* flash = parts.firVFX.get()) {
        flash->play();
    }
    // Without a shootPoint no ray is cast, yet the flash, shake and sound still play.
    if (const engine::Transform* muzzle = parts.shootPoint.get()) {
        const glm::vec3 d = GunAim::shotDirection(*muzzle, kAimReach, shotRndAngle);
        GunAim::shoot(*muzzle, d, WeaponParts::effectParent(*this), true);
    }
    if (CamShake* shake = CamShake::Instance.get()) {
        shake->Vibrate();
    }
    if (ShakeGatling::instance) {
        startRoutine(ShakeGatling::Shake(ShakeGatling::instance));
    }
    playSound("sound/Gatling/Shoot_Combat_Helicopter");
}

void GatlingWeapon::describe(engine::ComponentDescriptor& descriptor) {
    // Lists the authored values only; rest rotations, current speeds and handles are set up again
    // at run time.
    descriptor.field("weaponContainer", &GatlingWeapon::weaponContainer)
        .field("weight", &GatlingWeapon::weight)
        .field("handSpeed", &GatlingWeapon::handSpeed)
        .field("barrelsSpeed", &GatlingWeapon::barrelsSpeed)
        .field("fireDelay", &GatlingWeapon::fireDelay)
        .field("shotRndAngle", &GatlingWeapon::shotRndAngle)
        .field("times", &GatlingWeapon::times)
        .field("parts", &GatlingWeapon::parts)
        .method("ReloadAnimEnd", &GatlingWeapon::ReloadAnimEnd);
}

REGISTER_COMPONENT(GatlingWeapon);

} // namespace game

namespace {

using GatlingTimes = game::GatlingWeapon::Times;
using GatlingParts = game::GatlingWeapon::Parts;
using game::RowMember;
using TransformRef = engine::Ref<engine::Transform>;

// One list serves both read and copy below, so a timing added to Times must be added here too, or
// neither will carry it.
auto timesMembers() {
    using R = GatlingTimes;
    return std::make_tuple(RowMember<R, float>{"gunMoveTime", &R::gunMoveTime},
                           RowMember<R, float>{"handsStartTime", &R::handsStartTime},
                           RowMember<R, float>{"hideMesh", &R::hideMesh}, RowMember<R, float>{"showMesh", &R::showMesh},
                           RowMember<R, float>{"handWait", &R::handWait});
}

// The members differ in type, as firVFX refers to a particle system and the others to transforms.
// Hence a tuple, which std::apply unpacks into one argument per member.
auto partsMembers() {
    using R = GatlingParts;
    return std::make_tuple(
        RowMember<R, TransformRef>{"main", &R::main}, RowMember<R, TransformRef>{"top", &R::top},
        RowMember<R, TransformRef>{"rotHand", &R::rotHand}, RowMember<R, TransformRef>{"barrel", &R::barrel},
        RowMember<R, engine::Ref<engine::ParticleSystem>>{"firVFX", &R::firVFX},
        RowMember<R, TransformRef>{"hand", &R::hand}, RowMember<R, TransformRef>{"shootPoint", &R::shootPoint},
        RowMember<R, TransformRef>{"camStartPoint", &R::camStartPoint},
        RowMember<R, TransformRef>{"camEndPoint", &R::camEndPoint});
}

} // namespace

void engine::FieldCodec<GatlingTimes>::read(const nlohmann::json& value, GatlingTimes& out, FieldReadContext& context) {
    std::apply([&](const auto&... members) { game::readRow(value, out, context, members...); }, timesMembers());
}
void engine::FieldCodec<GatlingTimes>::copy(const GatlingTimes& source, GatlingTimes& target,
                                            const CloneContext& context) {
    std::apply([&](const auto&... members) { game::WeaponParts::copyRow(source, target, context, members...); },
               timesMembers());
}
void engine::FieldCodec<GatlingParts>::read(const nlohmann::json& value, GatlingParts& out, FieldReadContext& context) {
    std::apply([&](const auto&... members) { game::readRow(value, out, context, members...); }, partsMembers());
}
void engine::FieldCodec<GatlingParts>::copy(const GatlingParts& source, GatlingParts& target,
                                            const CloneContext& context) {
    std::apply([&](const auto&... members) { game::WeaponParts::copyRow(source, target, context, members...); },
               partsMembers());
}
