/*
 * Runs a mounted gun from cover into aim and back. ChangeGunState starts either toAim, whose swing
 * ends by setting the Fire state, or toIdle, which brings the mount back to the rotations saved in
 * Start. In the Fire state Update turns the two mounted parts after the camera, and Fire launches
 * a ball, kicks the view and starts the delay for the next shot. Both swings share
 * gunRotToCamSequence, so each kills what is running there before it starts its own. The last part
 * lists the fields of Times and Parts once for both reading and cloning.
 */
#include "game/weapons/CannonWeapon.h"

#include "engine/ComponentRegistry.h"
#include "engine/Engine.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/anim/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "game/hero/CamShake.h"
#include "game/hero/CameraControll.h"
#include "game/hero/HeroController.h"
#include "game/hero/OperatorController.h"
#include "game/level/EntitiesLocator.h"
#include "game/level/GameController.h"
#include "game/level/SoundControll.h"
#include "game/ui/AimUI.h"
#include "game/ui/MainUI.h"
#include "game/weapons/GunAim.h"
#include "game/weapons/WeaponParts.h"

#include <memory>
#include <tuple>

namespace game {
namespace {

constexpr float kAimReach = 150.0f;

void playSound(const char* path) {
    if (SoundControll* sound = SoundControll::sound.get()) {
        sound->playSound(path, 1.0f, 0.0f, nullptr, 1.0f);
    }
}

} // namespace

void CannonWeapon::Start() {
    if (engine::Camera* view = engine::Camera::main()) {
        mainCamera = engine::Ref<engine::Camera>(view);
        mainCameraTr = engine::Ref<engine::Transform>(view->transform());
    }
    currentBullets = bullets;
    if (const engine::Transform* base = parts.main.get()) {
        // The pose at Start is the rest pose toIdle returns to, so the mount must stand in its
        // cover position by then. A missing part leaves the identity rotation.
        startRotMain = base->rotation();
    }
    if (const engine::Transform* body = parts.top.get()) {
        startRotTop = body->rotation();
    }
    animator = engine::Ref<engine::Animator>(getComponent<engine::Animator>());
}

void CannonWeapon::OnDestroy() {
    gunRotToCamSequence.kill();
    fovChangeSequence.kill();
}

engine::Transform* CannonWeapon::camera() const {
    if (engine::Transform* view = mainCameraTr.get()) {
        return view;
    }
    engine::Camera* view = engine::Camera::main();
    return view != nullptr ? &view->transform() : nullptr;
}

void CannonWeapon::Update() {
    // Outside Fire the swings own the mount's rotation; following the camera at the same time
    // would fight them.
    if (gunState != GunStates::Fire) {
        return;
    }
    const engine::Transform* view = camera();
    engine::Transform* base = parts.main.get();
    engine::Transform* body = parts.top.get();
    if (view == nullptr || base == nullptr || body == nullptr) {
        return;
    }
    const float dt = engine::Time::scaledDelta();
    // Both new rotations are worked out before either part is moved. Turning the base first would
    // alter the top's rotation wherever the top hangs below it.
    GunAim::setMounted(*base, *body, GunAim::followStep(base->rotation(), view->rotation(), weight, dt),
                       GunAim::followStep(body->rotation(), view->rotation(), weight, dt));
}

// Only ToAim and ToIdle are acted on; asking for Fire does nothing here, as that state comes from
// the end of the aim swing.
void CannonWeapon::ChangeGunState(GunStates state) {
    if (state == GunStates::ToAim) {
        toAim();
    } else if (state == GunStates::ToIdle) {
        // A second ToIdle within the same frame finds the first still waiting for the frame's end
        // and replaces it, so the swing home is built once.
        if (idleRoutine_.valid()) {
            stopRoutine(idleRoutine_);
        }
        idleRoutine_ = startRoutine(toIdle());
    }
}

void CannonWeapon::toAim() {
    if (const OperatorController* zoom = EntitiesLocator::Instance().operatorController.get()) {
        GunAim::ChangeCamAngle(zoom->transform(), *this);
    }
    playSound("sound/Gatling/Aim_start");
    gunState = GunStates::ToAim;
    gunRotToCamSequence.kill();
    const engine::Ref<CannonWeapon> self(this);
    gunRotToCamSequence = GunAim::swingIn({engine::Ref<engine::Component>(this), parts.main, parts.top, animator,
                                           [self]() -> const engine::Transform* {
                                               const CannonWeapon* gun = self.get();
                                               return gun != nullptr ? gun->camera() : nullptr;
                                           },
                                           times.gunMoveTime, times.handsStartTime, times.hideMesh},
                                          [self] {
                                              // The swing's end arms the gun: from here Update
                                              // follows the camera and Fire accepts shots. The
                                              // callback goes through a Ref and is skipped if the
                                              // cannon is gone by then.
                                              if (CannonWeapon* gun = self.get()) {
                                                  gun->gunState = GunStates::Fire;
                                              }
                                          });
    gunRotToCamSequence.setTarget(*this);
}

engine::Routine CannonWeapon::toIdle() {
    if (const engine::Transform* start = parts.camStartPoint.get()) {
        GunAim::ChangeCamAngle2(*start);
    }
    playSound("sound/Gatling/Aim_end");
    // Set before the wait below, so that Update and Fire are already off for the rest of this
    // frame.
    gunState = GunStates::ToIdle;
    if (engine::Animator* anim = animator.get()) {
        anim->setTrigger("out");
    }
    // An aim swing still running stops here, so it cannot complete in cover and arm the cannon.
    gunRotToCamSequence.kill();
    co_await engine::EndOfFrame{};
    idleRoutine_ = {};
    const glm::quat startMain = parts.main ? parts.main->rotation() : glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    const glm::quat startTop = parts.top ? parts.top->rotation() : glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    const glm::quat restMain = startRotMain;
    const glm::quat restTop = startRotTop;
    // The callback's own captures are constant and copied with it; the shared flag lets it show
    // the hero mesh once instead of on each later update.
    auto meshHidden = std::make_shared<bool>(true);
    engine::Ref<CannonWeapon> self(this);
    gunRotToCamSequence = engine::Tweens::sequence();
    gunRotToCamSequence.append(
        engine::Tweens::value(0.0f, 1.0f, times.gunMoveTime,
                              [self, startMain, startTop, restMain, restTop, meshHidden](float u) {
                                  CannonWeapon* gun = self.get();
                                  if (gun == nullptr) {
                                      return;
                                  }
                                  engine::Transform* base = gun->parts.main.get();
                                  engine::Transform* body = gun->parts.top.get();
                                  if (base != nullptr && body != nullptr) {
                                      GunAim::setMounted(*base, *body, glm::slerp(startMain, restMain, u),
                                                         glm::slerp(startTop, restTop, u));
                                  }
                                  // showMesh is a share of the swing, not seconds: with 0.5 and a
                                  // gunMoveTime of 0.3 s the mesh returns just after 0.15 s. At 1
                                  // or more the test does not hold and the mesh is not shown from
                                  // here.
                                  if (*meshHidden && u > gun->times.showMesh) {
                                      *meshHidden = false;
                                      GunAim::showHeroMesh(true);
                                  }
                              })
            .setEase(engine::Ease::Linear));
    gunRotToCamSequence.setTarget(*this);
    if (CameraControll* rig = EntitiesLocator::Instance().cameraControll.get()) {
        rig->CameraMoveToCover();
    }
}

void CannonWeapon::Fire() {
    // lastFireTime starts far in the past, so the first shot is not held back. After a shot at
    // 10.0 s with the default delay, calls before 10.5 s are ignored.
    if (gunState != GunStates::Fire || engine::Time::time() < lastFireTime + fireDelay) {
        return;
    }
    if (const MainUI* ui = EntitiesLocator::Instance().mainUI.get()) {
        if (AimUI* aim = ui->mainAim.get()) {
            aim->PlayAimAnim();
        }
    }
    // The delay counts from here even if the muzzle or the ball's template is missing; flash,
    // sound and view kick do not depend on a ball being made.
    lastFireTime = engine::Time::time();
    if (engine::ParticleSystem* flash = parts.firVFX.get()) {
        flash->play();
    }
    const engine::Transform* muzzle = parts.shootPoint.get();
    if (muzzle != nullptr) {
        const glm::vec3 d = GunAim::shotDirection(*muzzle, kAimReach, shotRndAngle);
        if (const engine::Prefab* ball = parts.bulletVFX.get()) {
            engine::GameObject& shot = engine::instantiate(*ball, muzzle->position(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f),
                                                           WeaponParts::effectParent(*this));
            shot.transform().setForward(d);
            if (HeroController* hero = EntitiesLocator::Instance().heroController.get()) {
                // The ball removes itself 2 s after its start, so the pointer passed on here is
                // not good for longer.
                hero->shotFired(&shot);
            }
        }
    }
    if (GameController* controller = GameController::gameController.get()) {
        controller->AttamptEnemy();
    }
    if (engine::Camera* view = mainCamera.get()) {
        fovChangeSequence.kill();
        // The second half returns to the angle read here, so a kick has to end before the next
        // begins. By default two halves of 0.1 s take 0.2 s, well inside the 0.5 s fireDelay.
        const float start = view->fieldOfView();
        fovChangeSequence = engine::Tweens::sequence();
        fovChangeSequence.append(
            engine::Tweens::fieldOfView(*view, start + fovChange, fovChangeTime).setEase(engine::Ease::OutQuart));
        fovChangeSequence.append(
            engine::Tweens::fieldOfView(*view, start, fovChangeTime).setEase(engine::Ease::InQuart));
        fovChangeSequence.setTarget(*this);
    }
    if (CamShake* shake = CamShake::Instance.get()) {
        shake->Vibrate();
        shake->Shake(ShakeType::Cannon_shot, false, glm::vec3(0.0f));
    }
    playSound("sound/Cannon/Shoot_canon_2");
}

void CannonWeapon::describe(engine::ComponentDescriptor& descriptor) {
    descriptor.field("weaponContainer", &CannonWeapon::weaponContainer)
        .field("weight", &CannonWeapon::weight)
        .field("fireDelay", &CannonWeapon::fireDelay)
        .field("bullets", &CannonWeapon::bullets)
        .field("shotRndAngle", &CannonWeapon::shotRndAngle)
        .field("fovChange", &CannonWeapon::fovChange)
        .field("fovChangeTime", &CannonWeapon::fovChangeTime)
        .field("times", &CannonWeapon::times)
        .field("parts", &CannonWeapon::parts);
}

REGISTER_COMPONENT(CannonWeapon);

} // namespace game

namespace {

using CannonTimes = game::CannonWeapon::Times;
using CannonParts = game::CannonWeapon::Parts;
using game::RowMember;
using TransformRef = engine::Ref<engine::Transform>;

// Each row ties a JSON key to a member. Reading and copying both walk this list, so a field added
// to Times without a row here is neither loaded nor cloned.
auto timesMembers() {
    using R = CannonTimes;
    return std::make_tuple(
        RowMember<R, float>{"gunMoveTime", &R::gunMoveTime}, RowMember<R, float>{"handsStartTime", &R::handsStartTime},
        RowMember<R, float>{"hideMesh", &R::hideMesh}, RowMember<R, float>{"showMesh", &R::showMesh});
}

auto partsMembers() {
    using R = CannonParts;
    return std::make_tuple(RowMember<R, TransformRef>{"main", &R::main}, RowMember<R, TransformRef>{"top", &R::top},
                           RowMember<R, engine::Ref<engine::ParticleSystem>>{"firVFX", &R::firVFX},
                           RowMember<R, TransformRef>{"shootPoint", &R::shootPoint},
                           RowMember<R, TransformRef>{"camStartPoint", &R::camStartPoint},
                           RowMember<R, engine::PrefabRef>{"bulletVFX", &R::bulletVFX});
}

} // namespace

// Member functions of a specialisation in engine cannot be defined inside game, so these four
// stand at global scope and use the aliases above. std::apply spreads the rows into the arguments
// of one call.
void engine::FieldCodec<CannonTimes>::read(const nlohmann::json& value, CannonTimes& out, FieldReadContext& context) {
    std::apply([&](const auto&... members) { game::readRow(value, out, context, members...); }, timesMembers());
}
void engine::FieldCodec<CannonTimes>::copy(const CannonTimes& source, CannonTimes& target,
                                           const CloneContext& context) {
    std::apply([&](const auto&... members) { game::WeaponParts::copyRow(source, target, context, members...); },
               timesMembers());
}
void engine::FieldCodec<CannonParts>::read(const nlohmann::json& value, CannonParts& out, FieldReadContext& context) {
    std::apply([&](const auto&... members) { game::readRow(value, out, context, members...); }, partsMembers());
}
void engine::FieldCodec<CannonParts>::copy(const CannonParts& source, CannonParts& target,
                                           const CloneContext& context) {
    std::apply([&](const auto&... members) { game::WeaponParts::copyRow(source, target, context, members...); },
               partsMembers());
}
