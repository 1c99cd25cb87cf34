/*
 * Runs a hand-held gun with a magazine: it swings into aim, follows the camera, shoots where the
 * camera looks and swings back to reload. In Update a touch only switches the animator between
 * Shoot and Idle; a shot is a call to Fire with a muzzle index, which spends a bullet and starts
 * Reload when none are left. Reload and the swing back overlap, so toIdle leaves the Reload state
 * alone, and ReloadAnimEnd refills and ends it on a timer. Both swings share one sequence handle
 * and kill what runs there before building their own.
 */
#include "game/weapons/PistolsWeapon.h"

#include "engine/ComponentRegistry.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/Camera.h"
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

#include <limits>
#include <tuple>

namespace game {
namespace {

// Seconds from Reload to ReloadAnimEnd. The timer runs on its own and does not wait for the swing
// back.
constexpr float kReloadTime = 1.5f;
constexpr float kAimReach = 50.0f;

// Null when either the main UI or its crosshair is absent, so callers test the result once.
AimUI* crosshair() {
    const MainUI* ui = EntitiesLocator::Instance().mainUI.get();
    return ui != nullptr ? ui->mainAim.get() : nullptr;
}

void heroMesh(bool shown) {
    if (HeroController* hero = EntitiesLocator::Instance().heroController.get()) {
        hero->SetHeroMeshState(shown);
    }
}

} // namespace

// Captures the rest rotation that toIdle returns to, so it has to run before the gun is first
// turned. It also fills the magazine before showing the count.
void PistolsWeapon::Start() {
    if (const engine::Camera* view = engine::Camera::main()) {
        mainCamera = engine::Ref<engine::Transform>(view->transform());
    }
    if (const engine::Transform* body = parts.main.get()) {
        startRotMain = body->rotation();
    }
    engine::Animator* found = getComponent<engine::Animator>();
    // An animator on the weapon itself wins; one among its children is the fallback.
    animator = engine::Ref<engine::Animator>(
        found != nullptr ? found : gameObject().getComponentInChildren<engine::Animator>(true));
    engine::AudioSource& source = gameObject().addComponent<engine::AudioSource>();
    source.playOnAwake = false;
    // Looped so that the sound lasts as long as the reload whatever the clip's length; Reload
    // starts it and ReloadAnimEnd stops it.
    source.loop = true;
    source.setClip(engine::AudioClip::load("sound/Hero_pistol/Revolver_reload"));
    reloadSound = engine::Ref<engine::AudioSource>(source);
    currentBullets = bullets;
    // The hand has to start inactive: the aim swing takes that as its cue to show it and send
    // "In".
    if (engine::Transform* hand = parts.hand.get()) {
        hand->gameObject().setActive(false);
    }
    showBullets();
}

void PistolsWeapon::OnDestroy() {
    gunRotToCamSequence.kill();
}

// Falls back to the current main camera once the transform cached in Start is gone. The fallback
// is looked up again on each call, as a const method cannot store it.
engine::Transform* PistolsWeapon::camera() const {
    if (engine::Transform* view = mainCamera.get()) {
        return view;
    }
    engine::Camera* view = engine::Camera::main();
    return view != nullptr ? &view->transform() : nullptr;
}

void PistolsWeapon::setTrigger(const char* name) {
    if (engine::Animator* found = animator.get()) {
        found->setTrigger(name);
    }
}

void PistolsWeapon::showBullets() const {
    if (AimUI* aim = crosshair()) {
        aim->UpdateBulletCount(currentBullets);
    }
}

void PistolsWeapon::Update() {
    if (gunState != GunStates::Fire) {
        return;
    }
    const engine::Transform* view = camera();
    engine::Transform* body = parts.main.get();
    // The holder takes the camera's whole rotation here, whereas a mounted gun splits yaw and
    // pitch between its base and top.
    if (view != nullptr && body != nullptr) {
        body->setRotation(GunAim::followStep(body->rotation(), view->rotation(), weight, engine::Time::scaledDelta()));
    }
    const CameraControll* rig = EntitiesLocator::Instance().cameraControll.get();
    const bool fingerDown = rig != nullptr && rig->Touch();
    // The stored animation state makes each trigger go out once per press or release and not on
    // every frame, so holding the finger down sends a single "Shoot".
    if (fingerDown && pistolAnimState == PistolAnimStates::idle) {
        setTrigger("Shoot");
        pistolAnimState = PistolAnimStates::fire;
    } else if (!fingerDown && pistolAnimState == PistolAnimStates::fire) {
        setTrigger("Idle");
        pistolAnimState = PistolAnimStates::idle;
    }
}

// Keeps the weapon at the camera's position in every state, in cover as well. Only the position is
// set; turning is left to Update and the swings.
void PistolsWeapon::LateUpdate() {
    if (const engine::Transform* view = camera()) {
        transform().setPosition(view->position());
    }
}

void PistolsWeapon::ChangeGunState(GunStates state) {
    switch (state) {
    case GunStates::ToAim:
        toAim();
        break;
    case GunStates::ToIdle:
        // Drops an earlier request that is still waiting, so that only the latest one builds a
        // swing back.
        if (idleRoutine_.valid()) {
            stopRoutine(idleRoutine_);
        }
        idleRoutine_ = startRoutine(toIdle());
        break;
    case GunStates::Reload:
        Reload();
        break;
    // Neither state can be requested from outside: Fire is set by the finished aim swing and Idle
    // by ReloadAnimEnd.
    case GunStates::Idle:
    case GunStates::Fire:
        break;
    }
}

void PistolsWeapon::toAim() {
    if (const engine::Transform* end = parts.camEndPoint.get()) {
        GunAim::ChangeCamAngle(*end, *this);
    }
    // Update returns early in any state but Fire, so from here on the swing alone turns the
    // holder.
    gunState = GunStates::ToAim;
    returnHand = false;
    gunRotToCamSequence.kill();
    gunRotToCamSequence = engine::Tweens::sequence();
    const glm::quat start = transform().rotation();
    auto meshShown = std::make_shared<bool>(true);
    // Held weakly by both callbacks, which do nothing once the weapon is gone.
    engine::Ref<PistolsWeapon> self(this);
    gunRotToCamSequence.append(
        engine::Tweens::value(0.0f, 1.0f, times.gunMoveTime, [self, start, meshShown](float u) {
            PistolsWeapon* weapon = self.get();
            if (weapon == nullptr) {
                return;
            }
            const engine::Transform* view = weapon->camera();
            if (engine::Transform* body = weapon->parts.main.get(); body != nullptr && view != nullptr) {
                body->setRotation(glm::slerp(start, view->rotation(), u));
            }
            // handsShowTime is compared with u, so it is a share of the swing and not seconds. The
            // activeSelf test lets the block run once, and the hand is switched on before "In" is
            // sent, so an animator beneath it is already active.
            if (engine::Transform* hand = weapon->parts.hand.get();
                hand != nullptr && !hand->gameObject().activeSelf() && u >= weapon->times.handsShowTime) {
                hand->gameObject().setActive(true);
                weapon->setTrigger("In");
            }
            // Strictly greater, so a hideMesh of 1 would leave the hero visible for the whole
            // swing.
            if (*meshShown && u > weapon->times.hideMesh) {
                *meshShown = false;
                heroMesh(false);
            }
        }).setEase(engine::Ease::Linear));
    gunRotToCamSequence.onComplete([self] {
        if (PistolsWeapon* weapon = self.get()) {
            weapon->gunState = GunStates::Fire;
        }
    });
    gunRotToCamSequence.setTarget(*this);
}

// Serves both a plain return to cover and a reload. The state, the "Out" trigger and the stop of
// any aim swing come before the pause; the swing back is built after it.
engine::Routine PistolsWeapon::toIdle() {
    if (const engine::Transform* start = parts.camStartPoint.get()) {
        GunAim::ChangeCamAngle2(*start);
    }
    // When Reload started this routine the state stays as it is, because ReloadAnimEnd is what
    // ends a reload. A return to cover in the middle of a reload therefore does not cut it short.
    if (gunState != GunStates::Reload) {
        gunState = GunStates::ToIdle;
    }
    returnHand = true;
    setTrigger("Out");
    // An aim swing still running stops here: left alone it would complete during the wait and arm the revolvers
    // in cover. The swing back starts from wherever the holder stopped.
    gunRotToCamSequence.kill();
    co_await engine::Wait{times.handPause};
    // The pause is over and the rest runs without another one, so there is nothing left for a
    // later request to stop.
    idleRoutine_ = {};
    // Read only now, after the pause, so the swing starts from the holder's actual rotation.
    // Without a holder the weapon's own rotation fills in.
    const glm::quat start = parts.main ? parts.main->rotation() : transform().rotation();
    gunRotToCamSequence = engine::Tweens::sequence();
    auto meshHidden = std::make_shared<bool>(true);
    engine::Ref<PistolsWeapon> self(this);
    const glm::quat rest = startRotMain;
    gunRotToCamSequence.append(
        engine::Tweens::value(0.0f, 1.0f, times.gunMoveTime, [self, start, rest, meshHidden](float u) {
            PistolsWeapon* weapon = self.get();
            if (weapon == nullptr) {
                return;
            }
            if (engine::Transform* body = weapon->parts.main.get()) {
                body->setRotation(glm::slerp(start, rest, u));
            }
            // Hiding the hand here is also what lets the next aim swing show it and send "In"
            // again.
            if (engine::Transform* hand = weapon->parts.hand.get();
                hand != nullptr && hand->gameObject().activeSelf() && u >= weapon->times.handsHideTime) {
                hand->gameObject().setActive(false);
            }
            if (*meshHidden && u > weapon->times.showMesh) {
                *meshHidden = false;
                heroMesh(true);
            }
        }).setEase(engine::Ease::Linear));
    gunRotToCamSequence.setTarget(*this);
    // Called as the swing back starts, so the camera and the gun move at the same time.
    if (CameraControll* rig = EntitiesLocator::Instance().cameraControll.get()) {
        rig->CameraMoveToCover();
    }
}

// shootOrder picks the muzzle from parts.shootPoint. The bullet is counted and the crosshair
// updated first; the shot, shake, sound and possible reload follow only in the Fire state.
void PistolsWeapon::Fire(int shootOrder) {
    // Stops at the lowest int, since one step further would be signed overflow.
    if (currentBullets > std::numeric_limits<int>::min()) {
        --currentBullets;
    }
    if (AimUI* aim = crosshair()) {
        aim->UpdateBulletCount(currentBullets);
        aim->PlayAimAnim();
    }
    if (gunState != GunStates::Fire) {
        return;
    }
    lastFireTime = engine::Time::time();
    // The sign is tested before the cast, because a negative index would turn into a huge unsigned
    // one. An index out of range, or an empty list, gives no muzzle: no ray is cast, but the
    // shake, the sound and the reload check still run.
    const engine::Transform* muzzle = shootOrder >= 0 && static_cast<std::size_t>(shootOrder) < parts.shootPoint.size()
                                          ? parts.shootPoint[static_cast<std::size_t>(shootOrder)].get()
                                          : nullptr;
    if (muzzle != nullptr) {
        const glm::vec3 d = GunAim::shotDirection(*muzzle, kAimReach, shotRndAngle);
        GunAim::shoot(*muzzle, d, WeaponParts::effectParent(*this), false);
    }
    if (ShakeGatling::instance) {
        startRoutine(ShakeGatling::Shake(ShakeGatling::instance));
    }
    if (CamShake* shake = CamShake::Instance.get()) {
        shake->Vibrate();
    }
    if (SoundControll* sound = SoundControll::sound.get()) {
        sound->playSound("sound/Hero_pistol/Revolver_shoot", 1.0f, 0.0f, nullptr, 1.0f);
    }
    // Checked after the shot, so the last bullet is still fired: with 6 bullets the sixth call
    // brings the count to 0, shoots and then reloads.
    if (currentBullets <= 0) {
        Reload();
    }
}

// Once the level has ended this does nothing and leaves state and count as they were. Otherwise it
// locks the gun in Reload, marks the rig as reloading, sends the gun back through toIdle and
// schedules the refill.
void PistolsWeapon::Reload() {
    CameraControll* rig = EntitiesLocator::Instance().cameraControll.get();
    if (rig != nullptr && rig->LevelEnd()) {
        return;
    }
    // Has to be set before toIdle is started, which would otherwise replace it with ToIdle.
    gunState = GunStates::Reload;
    if (MainUI* ui = EntitiesLocator::Instance().mainUI.get()) {
        ui->enableReloadBarPistols();
    }
    setTrigger("Idle");
    // Reset along with the trigger, so that a finger still down at the next aim sends "Shoot"
    // again.
    pistolAnimState = PistolAnimStates::idle;
    if (rig != nullptr) {
        rig->IsReloadAmo(true);
        rig->gunGoToPlace();
        if (engine::GameObject* helper = rig->Helper()) {
            helper->setActive(false);
        }
    }
    // The swing back may already be waiting if the reload was asked for in cover; it is restarted
    // here and not run twice.
    if (idleRoutine_.valid()) {
        stopRoutine(idleRoutine_);
    }
    idleRoutine_ = startRoutine(toIdle());
    if (engine::AudioSource* source = reloadSound.get()) {
        source->play();
    }
    // A repeated Reload restarts the 1.5 s, where otherwise two endings would be pending. The
    // string has to match the method name registered in describe.
    cancelInvoke("ReloadAnimEnd");
    invoke("ReloadAnimEnd", kReloadTime);
}

// Undoes what Reload switched on or off: the bar, the rig's helper object, the rig's reload flag
// and the looping sound. It also puts the count back to bullets, whatever was left.
void PistolsWeapon::ReloadAnimEnd() {
    if (MainUI* ui = EntitiesLocator::Instance().mainUI.get()) {
        ui->disableBar();
    }
    currentBullets = bullets;
    // The crosshair's bar shows the full magazine again at once, not only after the next shot.
    showBullets();
    CameraControll* rig = EntitiesLocator::Instance().cameraControll.get();
    if (rig != nullptr) {
        if (engine::GameObject* helper = rig->Helper()) {
            helper->setActive(true);
        }
    }
    // Leaves the gun in Idle and not in aim, so shooting again takes a new ToAim request and a
    // full swing.
    gunState = GunStates::Idle;
    if (rig != nullptr) {
        rig->IsReloadAmo(false);
    }
    if (engine::AudioSource* source = reloadSound.get()) {
        source->stop();
    }
}

void PistolsWeapon::describe(engine::ComponentDescriptor& descriptor) {
    // Both reload methods are registered by name next to the authored fields; run-time state such
    // as the current count is left out.
    descriptor.field("bullets", &PistolsWeapon::bullets)
        .field("weight", &PistolsWeapon::weight)
        .field("fireDelay", &PistolsWeapon::fireDelay)
        .field("shotRndAngle", &PistolsWeapon::shotRndAngle)
        .field("times", &PistolsWeapon::times)
        .field("parts", &PistolsWeapon::parts)
        .method("Reload", &PistolsWeapon::Reload)
        .method("ReloadAnimEnd", &PistolsWeapon::ReloadAnimEnd);
}

REGISTER_COMPONENT(PistolsWeapon);

} // namespace game

namespace {

using PistolTimes = game::PistolsWeapon::Times;
using PistolParts = game::PistolsWeapon::Parts;
using game::RowMember;
using TransformRef = engine::Ref<engine::Transform>;

// Shared by the codec's read and copy, so both handle the same timings. A new one needs an entry
// here as well as in Times.
auto timesMembers() {
    using R = PistolTimes;
    return std::make_tuple(
        RowMember<R, float>{"gunMoveTime", &R::gunMoveTime}, RowMember<R, float>{"handsShowTime", &R::handsShowTime},
        RowMember<R, float>{"handsHideTime", &R::handsHideTime}, RowMember<R, float>{"handPause", &R::handPause},
        RowMember<R, float>{"hideMesh", &R::hideMesh}, RowMember<R, float>{"showMesh", &R::showMesh});
}

// shootPoint is a list of transforms and the others are single references, so the entries have
// different types and are kept in a tuple.
auto partsMembers() {
    using R = PistolParts;
    return std::make_tuple(RowMember<R, TransformRef>{"main", &R::main}, RowMember<R, TransformRef>{"hand", &R::hand},
                           RowMember<R, std::vector<TransformRef>>{"shootPoint", &R::shootPoint},
                           RowMember<R, TransformRef>{"camStartPoint", &R::camStartPoint},
                           RowMember<R, TransformRef>{"camEndPoint", &R::camEndPoint});
}

} // namespace

void engine::FieldCodec<PistolTimes>::read(const nlohmann::json& value, PistolTimes& out, FieldReadContext& context) {
    std::apply([&](const auto&... members) { game::readRow(value, out, context, members...); }, timesMembers());
}
void engine::FieldCodec<PistolTimes>::copy(const PistolTimes& source, PistolTimes& target,
                                           const CloneContext& context) {
    std::apply([&](const auto&... members) { game::WeaponParts::copyRow(source, target, context, members...); },
               timesMembers());
}
void engine::FieldCodec<PistolParts>::read(const nlohmann::json& value, PistolParts& out, FieldReadContext& context) {
    std::apply([&](const auto&... members) { game::readRow(value, out, context, members...); }, partsMembers());
}
void engine::FieldCodec<PistolParts>::copy(const PistolParts& source, PistolParts& target,
                                           const CloneContext& context) {
    std::apply([&](const auto&... members) { game::WeaponParts::copyRow(source, target, context, members...); },
               partsMembers());
}
