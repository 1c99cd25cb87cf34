/*
 * Turns a finger drag into the aim of a shooting level and runs the cycle around it: raise, shot,
 * recoil, and re-arm or cover. Each unpaused frame CameraMove builds a clamped target rotation,
 * lerpOperator, from the drag and blends the "Operator" head toward it. On sniper levels a release
 * fires: rifleRay deals the damage, then the recoil or the kill-cam leads to returnAfterShot,
 * which picks between aiming on and gunGoToPlace. The flags _readyToAttack, _busy, goToPlayStarted
 * and _fovOut with _operState gate these steps, so a raise has to end in zoomInEnded and a sniper
 * lowering in zoomOutEnded before the next can begin.
 */
#include "game/hero/CameraControll.h"
#include "game/hazards/Barrel_explosiv.h"
#include "game/hazards/BottleTrap.h"
#include "game/hazards/TrapsActivation.h"
#include "game/opponents/GrenadeLogic.h"

#include "engine/ComponentRegistry.h"
#include "engine/Engine.h"
#include "engine/Prefab.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/Strings.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/input/Input.h"
#include "engine/physics/ForceMode.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/ui/EventTrigger.h"
#include "game/hero/CamShake.h"
#include "game/hero/HeroController.h"
#include "game/hero/ObjectShaker.h"
#include "game/hero/RecoilTemplate.h"
#include "game/hero/RiflesTemplates.h"
#include "game/hero/SlowmoBulletController.h"
#include "game/hero/SlowmoBulletFlyController.h"
#include "game/level/EntitiesLocator.h"
#include "game/level/GameController.h"
#include "game/level/MyDebug.h"
#include "game/level/SoundControll.h"
#include "game/level/StaticSetting.h"
#include "game/opponents/CivilBase.h"
#include "game/opponents/Human.h"
#include "game/ui/MainUI.h"
#include "game/weapons/IWeapon.h"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace game {
namespace {

using Types = GameController::GameTypes;

constexpr float kCoverDelay = 0.25f;     // non-rifle levels: release to cover
constexpr float kEdgeLow = 0.15f;        // viewport x of the left turning edge
constexpr float kEdgeHigh = 0.85f;       // and of the right one
constexpr float kEdgeTurnSpeed = 10.0f;  // degrees per second while the finger rests at an edge
constexpr float kReadyAgainDelay = 0.2f; // a held finger may fire again this long after the recoil
constexpr float kImpactLife = 1.0f;
constexpr float kPropsImpulse = 10.0f;
// The last resort of blendWeight, used when neither the rifle table nor a hero gives a weight.
constexpr float kDefaultRifleWeight = 15.0f;

using engine::contains;
using engine::lower;

// Brings an angle from 0..360 to a signed one, so that limits on both sides of zero can be
// compared: 350 becomes -10, while 180 and below pass unchanged. It takes off one turn at most.
float wrap180(float degrees) noexcept {
    return degrees > 180.0f ? degrees - 360.0f : degrees;
}

// Normalised blend along the shorter arc.
glm::quat lerpRotation(const glm::quat& from, glm::quat to, float t) noexcept {
    // A large weight or a long frame can push t above 1; the clamp makes the blend land on the
    // target instead of overshooting.
    t = std::clamp(t, 0.0f, 1.0f);
    // A quaternion and its negation are the same rotation. Flipping the sign when the dot product
    // is negative keeps the blend from taking the long way round.
    if (glm::dot(from, to) < 0.0f) {
        to = -to;
    }
    const glm::quat mixed(from.w + (to.w - from.w) * t, from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t,
                          from.z + (to.z - from.z) * t);
    const float length = glm::length(mixed);
    // Blending components shortens the quaternion, so it is scaled back to unit length; a zero
    // length yields the identity instead of a division by zero.
    return length > 0.0f ? mixed / length : glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
}

// The result is in degrees, 0..180. A vector of almost no length gives 0, and the clamp stops
// rounding, such as a cosine of 1.0000001, from making acos return NaN.
float angleBetween(const glm::vec3& a, const glm::vec3& b) noexcept {
    const float lengths = glm::length(a) * glm::length(b);
    if (lengths < 1e-15f) {
        return 0.0f;
    }
    return glm::degrees(std::acos(std::clamp(glm::dot(a, b) / lengths, -1.0f, 1.0f)));
}

// A tween of a local rotation; the start is taken on the tween's first step, so it chains in a sequence.
engine::Tween localRotation(engine::Transform& target, const glm::quat& to, float seconds) {
    engine::Ref<engine::Transform> ref(target);
    // The start sits behind a shared pointer because the lambda has to fill it on its first call
    // and read it on later ones, long after this function has returned.
    auto start = std::make_shared<std::optional<glm::quat>>();
    engine::Tween tween = engine::Tweens::value(0.0f, 1.0f, seconds, [ref, start, to](float t) {
        // The target may be destroyed while the tween still runs; the step then does nothing.
        engine::Transform* transform = ref.get();
        if (transform == nullptr) {
            return;
        }
        if (!start->has_value()) {
            *start = transform->localRotation();
        }
        transform->setLocalRotation(glm::slerp(**start, to, t));
    });
    tween.setTarget(target);
    return tween;
}

} // namespace

void CameraControll::Awake() {
    EntitiesLocator::Instance().cameraControll = engine::Ref<CameraControll>(this);
}

// Caches the objects the rig works with. An object that is not in the scene leaves its reference
// empty, and the later code tests for that before use.
void CameraControll::Start() {
    _camMain = engine::Ref<engine::Camera>(gameObject().getComponentInChildren<engine::Camera>());
    EntitiesLocator& locator = EntitiesLocator::Instance();
    _hc = locator.heroController;
    _mainUI = locator.mainUI;
    _gc = GameController::gameController;
    if (engine::GameObject* head = engine::GameObject::find("Operator")) {
        _operator = engine::Ref<engine::GameObject>(head);
        // The head's starting pitch is the centre of the pitch limits in CameraLimits, and its
        // starting position is where levelResuraction puts it back after an escape loss.
        _operatorEuler = head->transform().localEulerAngles();
        _startOperatorPos = head->transform().position();
        // CameraMove blends toward lerpOperator even before the first touch, so it starts at the
        // head's own rotation and the view stays still.
        lerpOperator = head->transform().localRotation();
    }
    _helper = engine::Ref<engine::GameObject>(engine::GameObject::find("HELPER"));
    _optionButton = engine::Ref<engine::GameObject>(engine::GameObject::find("OPTIONS_Button"));
    _smallCross = engine::Ref<engine::GameObject>(engine::GameObject::find("CROSS"));
    if (const MainUI* screen = _mainUI.get()) {
        if (const engine::GameObject* scope = screen->scope.get()) {
            if (engine::Transform* exit = scope->transform().find("EXIT_btn")) {
                _exitBtn = engine::Ref<engine::GameObject>(exit->gameObject());
            }
        }
    }
    // Curved-bullet levels get the flight and no small cross, the others get the kill-cam. On a
    // curved-bullet level slowmoBullet therefore stays empty, and startKillCam would decline.
    if (slowBulletLevel()) {
        if (const engine::Prefab* flight = slowBulletModPref.empty() ? nullptr : slowBulletModPref.get()) {
            engine::GameObject& made = engine::instantiate(*flight);
            slowBulletMod = engine::Ref<SlowmoBulletFlyController>(made.getComponent<SlowmoBulletFlyController>());
        }
        setActive(_smallCross, false);
    } else if (const engine::Prefab* killCam = engine::Resources::load("prebaf/Hero/SlowmoBullet")) {
        // The headshot kill-cam waits, inactive, behind its gate.
        engine::GameObject& made = engine::instantiate(*killCam);
        slowmoBullet = engine::Ref<SlowmoBulletController>(made.getComponent<SlowmoBulletController>());
    }
    // A negative gate keeps CanShowSlowMoCinema false. It is closed before the controller is
    // called, so that nothing set during that call is overwritten here.
    _headShotCinemaGate = -1;
    if (GameController* controller = _gc.get()) {
        controller->CheckSlowCinemaStart(-1);
    }
}

// Stops the stored sequences. The tweens made in AddToLerpOperator and HitHeroShakeDir are not
// stored; they hold a Ref and check it at each step instead.
void CameraControll::OnDestroy() {
    fovSequence.kill();
    cameraMoveSequence.kill();
    recoilSequence_.kill();
    scopeSequence_.kill();
}

void CameraControll::Update() {
    const GameController* controller = _gc.get();
    // The touch state is left as it was during a pause, so a finger lifted meanwhile is handled as
    // a release on the first frame afterwards.
    if (controller != nullptr && controller->pause) {
        return;
    }
    CameraMove();
}

// --- Helpers ---------------------------------------------------------------------------------------------------

HeroController* CameraControll::hero() const {
    // The reference cached in Start is empty if the hero had not registered by then or is gone
    // since; the locator is then asked at each call.
    if (HeroController* found = _hc.get()) {
        return found;
    }
    return EntitiesLocator::Instance().heroController.get();
}

MainUI* CameraControll::mainUI() const {
    if (MainUI* found = _mainUI.get()) {
        return found;
    }
    return EntitiesLocator::Instance().mainUI.get();
}

// Without a controller the level counts as a sniper level, the same default CameraMove uses when a
// finger is released.
bool CameraControll::sniperLevel() const {
    const GameController* controller = _gc ? _gc.get() : GameController::gameController.get();
    return controller == nullptr || controller->gameType == Types::Sniper;
}

// Unlike sniperLevel, a missing controller means no here.
bool CameraControll::slowBulletLevel() const {
    const GameController* controller = _gc ? _gc.get() : GameController::gameController.get();
    return controller != nullptr && controller->gameType == Types::SlowBullet;
}

void CameraControll::setActive(const engine::Ref<engine::GameObject>& object, bool active) {
    if (engine::GameObject* found = object.get()) {
        found->setActive(active);
    }
}

// Only the button's trigger is switched, not its object: gunGoToShot turns it off for the raise
// and zoomInEnded turns it on again. Hiding the button is a separate step, done by shot.
void CameraControll::setExitTrigger(bool enabled) {
    if (const engine::GameObject* exit = _exitBtn.get()) {
        if (engine::EventTrigger* trigger = exit->getComponent<engine::EventTrigger>()) {
            trigger->setEnabled(enabled);
        }
    }
}

void CameraControll::setArrows(bool left, bool right) {
    if (MainUI* screen = mainUI()) {
        setActive(screen->leftArrow, left);
        setActive(screen->RightArrow, right);
    }
}

void CameraControll::hideHudMarks() {
    setActive(_helper, false);
    setActive(_smallCross, false);
}

bool CameraControll::fingerHeld() const {
    return engine::Input::getMouseButton(0) || engine::Input::touchCount() > 0;
}

// Positions are fractions of the screen, so a drag turns the view equally far at any resolution.
// Touch 0 has to exist, which the callers check through touchCount first.
glm::vec2 CameraControll::viewportOfTouch0() {
    const glm::vec2 screen = engine::Input::getTouch(0).position;
    if (const engine::Camera* camera = engine::Camera::main()) {
        const glm::vec3 viewport = camera->screenToViewportPoint(glm::vec3(screen, 0.0f));
        return {viewport.x, viewport.y};
    }
    // Without a main camera the configured screen size does the conversion; the floor of 1 avoids
    // dividing by zero.
    const engine::EngineConfig& config = engine::Engine::current().config();
    return {screen.x / static_cast<float>(std::max(config.screenWidth, 1)),
            screen.y / static_cast<float>(std::max(config.screenHeight, 1))};
}

// How fast the head follows its target, as a blend share per second. A weight of 15 at 60 frames
// per second closes a quarter of the gap each frame while the gap is 5 degrees or less.
float CameraControll::blendWeight() const {
    const GameController* controller = _gc.get();
    if (const RiflesTemplates* table = RiflesTemplates::Instance.get(); table != nullptr && controller != nullptr) {
        // The rifle index comes from the save: a row the table lacks falls back to the hero's row.
        if (const HeroRifles* row = table->GetRifle(controller->CurrSkinRiffle())) {
            return row->weight;
        }
    }
    if (const HeroController* found = hero()) {
        return found->RifleTemplate().weight;
    }
    return kDefaultRifleWeight;
}

// --- The drag ----------------------------------------------------------------------------------------------------

void CameraControll::CameraMove() {
    const MainUI* screen = mainUI();
    if (screen != nullptr) {
        const engine::GameObject* shopWindow = screen->shop.get();
        const engine::GameObject* winWindow = screen->winWindows.get();
        if ((shopWindow != nullptr && shopWindow->activeSelf()) || (winWindow != nullptr && winWindow->activeSelf()) ||
            screen->getSettingEnable()) {
            // Leaving here skips the blend too, so the view stands still behind an open window and
            // the touch state is kept.
            return;
        }
    }
    const GameController* controller = _gc.get();
    if ((controller != nullptr && controller->LoseEscape()) || levelEnd || _slowBulletShooting) {
        return;
    }
    engine::GameObject* head = _operator.get();

    if (engine::Input::getMouseButton(0)) {
        // First frame of a press. The head's angles and the finger's position are stored once, and
        // the whole drag is measured from them. Only a touch starts a drag: with the button down
        // and no touch, the start angles are read again each frame.
        if (!touch) {
            if (head != nullptr) {
                cameraStartRot = head->transform().localEulerAngles();
            }
            if (engine::Input::touchCount() > 0) {
                touchStartPosition = viewportOfTouch0();
                fingerId = engine::Input::getTouch(0).fingerId;
                touch = true;
                addAngle = glm::vec3(0.0f);
            }
        }
        // A new press drops the pending GoToCoverDelay, so a quick release and press on gun levels
        // keeps the gun up.
        cancelInvoke();
        if (touch && engine::Input::touchCount() > 0) {
            touchEndPosition = viewportOfTouch0();
            if (engine::Input::getTouch(0).fingerId != fingerId) {
                // Another finger took over touch 0: the aim ends.
                gunGoToPlace();
                // Returning with touch cleared skips the release branch, so no shot is fired. The
                // next held frame begins a new drag with the finger that is now touch 0.
                touch = false;
                return;
            }
        }
        if (touch) {
            // The drag is taken from the start of the press and not from the last frame, so
            // rounding does not add up and returning the finger returns the aim.
            const float dx = touchEndPosition.x - touchStartPosition.x;
            const float dy = touchEndPosition.y - touchStartPosition.y;
            _moveX = dx * cameraSpeed;
            _moveY = -dy * cameraSpeed;
            // cameraSpeed is degrees per full screen width or height: at 100, a drag of 0.25 to
            // the right adds 25 degrees of yaw. Moving up lowers the pitch number, hence the minus
            // on dy. Roll is held at zero.
            lerpOperator = engine::Transform::fromEuler({cameraStartRot.x + addAngle.x - dy * cameraSpeed,
                                                         cameraStartRot.y + addAngle.y + dx * cameraSpeed, 0.0f});
            CameraLimits();
            // Edge turning works from the moment a raise is accepted until zoomOutEnded. It shifts
            // cameraStartRot, so its effect shows in the target built on the next frame.
            if (_startToShot) {
                CheckSideTouchPositions(touchEndPosition.x);
            }
        }
    } else {
        // This is true only on the first frame after a drag, since touch is cleared below; the
        // release actions therefore run once.
        if (touch) {
            const Types type = controller != nullptr ? controller->gameType : Types::Sniper;
            switch (type) {
            case Types::Sniper:
                // On a sniper level the release is the trigger. shot ignores it unless the aim is
                // ready and not already being lowered.
                if (_readyToAttack) {
                    shot();
                }
                // A release before the zoom-in finished cancels the aim.
                if (_operState == StateOperType::runningToAim) {
                    gunGoToPlace();
                }
                break;
            case Types::Cannon:
                if (const HeroController* found = hero()) {
                    if (IWeapon* weapon = found->Weapone()) {
                        weapon->Fire();
                    }
                }
                // The delay leaves time for another press, which cancels it. The cannon fires on
                // the release itself, before going to cover.
                invoke("GoToCoverDelay", kCoverDelay);
                break;
            case Types::Gatling:
            case Types::Pistol:
            case Types::SlowBullet:
                invoke("GoToCoverDelay", kCoverDelay);
                break;
            case Types::Bonus:
                break;
            }
            setArrows(false, false);
        }
        touch = false;
    }

    if (head == nullptr) {
        return;
    }
    // The blend runs with or without a finger, so the head goes on settling toward lerpOperator
    // after a release.
    engine::Transform& headTransform = head->transform();
    const glm::vec3 target = lerpOperator * glm::vec3(0.0f, 0.0f, 1.0f);
    const float a = angleBetween(headTransform.forward(), target);
    // Gaps above 5 degrees speed the blend up in proportion. At weight 15 and 60 frames per
    // second, a gap of 10 degrees gives 0.25 * 2 = 0.5, and from 20 degrees on the head reaches
    // the target in one frame.
    const float t = engine::Time::scaledDelta() * blendWeight() * std::max(a / 5.0f, 1.0f);
    headTransform.setLocalRotation(lerpRotation(headTransform.localRotation(), lerpOperator, t));
}

// Pitch limits are relative to the head's starting pitch, yaw limits are absolute. With a start
// pitch of 350, read as -10, and limits of -20 and +20, the pitch may run from -30 to 10. Without
// wrap180, 350 would be cut to the upper limit.
void CameraControll::CameraLimits() {
    const glm::vec3 euler = engine::Transform::toEuler(lerpOperator);
    const float startPitch = wrap180(_operatorEuler.x);
    const float pitch = std::clamp(wrap180(euler.x), startPitch + _limitAngleYMinus, startPitch + _limitAngleYPlus);
    const float yaw = std::clamp(wrap180(euler.y), _limitAngleXMinus, _limitAngleXPlus);
    lerpOperator = engine::Transform::fromEuler({pitch, yaw, 0.0f});
}

// The turn is added to cameraStartRot because CameraMove rebuilds lerpOperator from it each frame,
// and a change to lerpOperator itself would be lost. Half a second at an edge turns the view by 5
// degrees.
void CameraControll::CheckSideTouchPositions(float touchX) {
    const float step = kEdgeTurnSpeed * engine::Time::scaledDelta();
    if (touchX < kEdgeLow) {
        cameraStartRot.y -= step;
        setArrows(true, false);
    } else if (touchX > kEdgeHigh) {
        cameraStartRot.y += step;
        setArrows(false, true);
    } else {
        setArrows(false, false);
    }
}

// --- Cover and aim -----------------------------------------------------------------------------------------------

void CameraControll::gunGoToShot() {
    // A curved bullet on its way (the 0.5 s before the launch included) takes no second press.
    if (_readyToAttack || _isReloadAmo || levelEnd || !_fovOut || _slowBulletShooting) {
        // On sniper levels _fovOut is false from gunGoToPlace until zoomOutEnded, so a press while
        // the rifle is still being lowered is dropped.
        return;
    }
    // The state is set before the hero is told to move, since zoomInEnded may run inside that call
    // and its aiming state has to be the one that remains.
    _operState = StateOperType::runningToAim;
    setExitTrigger(false);
    // Set before the hero leaves cover: gun levels end their zoom-in inside that call.
    _startToShot = true;
    // Curved-bullet levels have no raise to wait for: the launch starts here and its routine sets
    // the ready flag itself.
    if (slowBulletLevel()) {
        ShotSlowBUller();
    } else if (HeroController* found = hero()) {
        found->startToSniper();
    }
    // The first aim of the level closes the menu buttons, opens the shooting window and reports
    // the level start; the flag keeps later aims from repeating it.
    if (!_isFirstPricel) {
        _isFirstPricel = true;
        if (MainUI* screen = mainUI()) {
            for (const char* name : {"WANTED_window", "Button_shop", "Button_challenges", "Button_exit",
                                     "Button_arcade", "Button_to_arcade", "Button_free_money"}) {
                screen->HideObject(name);
            }
            setActive(screen->shotWindows, true);
        }
        if (GameController* controller = _gc.get()) {
            controller->SendEventLevelStart();
        }
    }
    setActive(_helper, false);
    setActive(_optionButton, false);
    setActive(_smallCross, false);
}

void CameraControll::gunGoToPlace() {
    // A second call during the lowering does nothing. A cancelled raise has to pass, though:
    // goToPlayStarted may still be true from the previous lowering, because it is zoomInEnded that
    // clears it.
    if (goToPlayStarted && _operState != StateOperType::runningToAim) {
        return;
    }
    _operState = StateOperType::runningToCover;
    goToPlayStarted = true;
    // A "ready again" still pending from the last shot would arm the rifle in cover and block every new aim.
    if (readyAgain_.valid()) {
        stopRoutine(readyAgain_);
        readyAgain_ = {};
    }
    if (const GameController* controller = _gc.get(); controller != nullptr && controller->LevelWIN()) {
        fovSequence.kill();
    }
    if (HeroController* found = hero()) {
        found->goToCover();
    }
    if (sniperLevel()) {
        if (MainUI* screen = mainUI()) {
            if (const engine::GameObject* scope = screen->scope.get()) {
                // The parameter is looked up first, so a scope whose animator lacks it is left
                // alone.
                if (engine::Animator* animator = scope->getComponent<engine::Animator>();
                    animator != nullptr && animator->hasParameter("ToShot")) {
                    animator->setBool("ToShot", false);
                }
            }
        }
    }
    if (!slowBulletLevel()) {
        setActive(_smallCross, true);
    }
    // Clearing both flags ends the current shot cycle, so the next aim starts unarmed and not
    // busy.
    _readyToAttack = false;
    _busy = false;
    // Locks gunGoToShot until zoomOutEnded reports the zoom back out. Other level types skip this
    // lock and may aim again at once.
    if (sniperLevel()) {
        _fovOut = false;
    }
}

// Called by name through invoke after a release. The touch test covers a finger that has come down
// again in the meantime.
void CameraControll::GoToCoverDelay() {
    if (!touch) {
        gunGoToPlace();
    }
}

// Completes a raise. Clearing goToPlayStarted matters as much as the ready flag: shot refuses
// while it is set, and gunGoToPlace would take the next lowering for one already under way.
void CameraControll::zoomInEnded() {
    _operState = StateOperType::aiming;
    _readyToAttack = true;
    setExitTrigger(true);
    goToPlayStarted = false;
}

// Completes a lowering: _fovOut lets gunGoToShot accept presses again, and clearing _startToShot
// ends edge turning until the next aim.
void CameraControll::zoomOutEnded() {
    _operState = StateOperType::idle;
    _readyToAttack = false;
    _busy = false;
    _startToShot = false;
    _fovOut = true;
}

// Ends the reload that returnAfterShot began. Until _isReloadAmo is cleared gunGoToShot refuses
// each press, so the reload bar must lead here.
void CameraControll::reloadEnd() {
    _isReloadAmo = false;
    setActive(_helper, true);
    if (HeroController* found = hero()) {
        found->reloadAmo();
    }
    if (MainUI* screen = mainUI()) {
        screen->disableBar();
    }
}

// --- Gun-level moves ---------------------------------------------------------------------------------------------

void CameraControll::CameraMoveToShootPos() {
    // Stopping the old move first lets a reversal start from wherever the camera is now, without
    // two tweens pulling at it. With no end point the camera simply stops there.
    cameraMoveSequence.kill();
    const engine::Transform* point = endPoint.get();
    if (point == nullptr) {
        return;
    }
    cameraMoveSequence = engine::Tweens::sequence();
    // The point's local position is applied as this object's local position, so the two match in
    // the world only if both hang under the same parent.
    cameraMoveSequence.append(
        engine::Tweens::localMove(transform(), point->localPosition(), camMoveTime).setEase(engine::Ease::Linear));
}

// The way back, by the same rules as CameraMoveToShootPos but toward startPoint.
void CameraControll::CameraMoveToCover() {
    cameraMoveSequence.kill();
    const engine::Transform* point = startPoint.get();
    if (point == nullptr) {
        return;
    }
    cameraMoveSequence = engine::Tweens::sequence();
    cameraMoveSequence.append(
        engine::Tweens::localMove(transform(), point->localPosition(), camMoveTime).setEase(engine::Ease::Linear));
}

// Swings the aim by a number of degrees over 0.3 seconds, after a wait of 0.12. The offset is
// added to the head's angles at the time of the call, its z part is ignored, and CameraLimits is
// not applied. A drag held at the same time writes lerpOperator as well.
void CameraControll::AddToLerpOperator(const glm::vec3& vector) {
    const engine::GameObject* head = _operator.get();
    const glm::vec3 remembered = head != nullptr ? head->transform().localEulerAngles() : glm::vec3(0.0f);
    // Shared because the tween's getter and setter both use it after this call has returned.
    auto offset = std::make_shared<glm::vec3>(0.0f);
    engine::Ref<CameraControll> self(this);
    engine::Tweens::to([offset] { return *offset; },
                       [offset, self, remembered](glm::vec3 value) {
                           *offset = value;
                           if (CameraControll* rig = self.get()) {
                               rig->lerpOperator =
                                   engine::Transform::fromEuler({remembered.x + value.x, remembered.y + value.y, 0.0f});
                           }
                       },
                       vector, 0.3f)
        .setDelay(0.12f)
        .setTarget(*this);
}

// Nudges the aim of a running drag according to where a shot came from. The direction to the
// shooter is flattened onto the plane facing the camera and turned into pitch and yaw: a shooter
// straight above gives d = (0, 1, 0) and a push of (1, 0, 0), pitch alone.
void CameraControll::HitHeroShakeDir(const glm::vec3& startOfTheShot) {
    const engine::Camera* camera = _camMain.get();
    const glm::vec3 normal = camera != nullptr ? camera->transform().forward() : transform().forward();
    glm::vec3 d = startOfTheShot - transform().position();
    d -= glm::dot(d, normal) * normal;
    const float length = glm::length(d);
    // A shot straight along the view has no sideways part; the zero vector then means no nudge and
    // avoids a division by zero.
    d = length > 0.00001f ? d / length : glm::vec3(0.0f);
    const glm::vec3 push(d.y, -d.x, 0.0f);
    engine::Ref<CameraControll> self(this);
    engine::Tweens::value(0.0f, 1.0f, 0.005f,
                          [self, push](float) {
                              if (CameraControll* rig = self.get()) {
                                  // cameraStartRot is changed and not lerpOperator, because a drag
                                  // rebuilds the latter from it each frame. A new press reads the
                                  // start angles afresh and drops the nudge.
                                  rig->cameraStartRot += push * 40.0f * engine::Time::scaledDelta();
                              }
                          })
        .setEase(engine::Ease::OutSine)
        .setTarget(*this);
}

// --- Curved bullet -----------------------------------------------------------------------------------------------

SlowmoBulletFlyController* CameraControll::SlowBulletMod() const noexcept {
    return slowBulletMod.get();
}

void CameraControll::ShotSlowBUller() {
    // From here CameraMove stops and gunGoToShot refuses presses; ShowSlowBulletEnd lifts the
    // lock.
    _slowBulletShooting = true;
    if (HeroController* found = hero()) {
        found->ToShowSlowBullet();
    }
    startRoutine(slowBulletLaunchLater());
}

engine::Routine CameraControll::slowBulletLaunchLater() {
    co_await engine::Wait{0.5f};
    // Sets by hand what zoomInEnded sets on other levels, so that gunGoToPlace sees a finished
    // aim.
    _readyToAttack = true;
    goToPlayStarted = false;
    ShotSlowBullet();
    // If nothing could be launched, ShowSlowBulletEnd has already gone to cover, and the guard in
    // gunGoToPlace turns this second call into a no-op.
    gunGoToPlace();
}

void CameraControll::ShotSlowBullet() {
    GameController* controller = _gc.get();
    if (controller != nullptr) {
        controller->AttamptEnemy();
    }
    SlowmoBulletFlyController* flight = slowBulletMod.get();
    engine::Camera* camera = _camMain.get();
    if (flight == nullptr || camera == nullptr) {
        // Nothing to launch: the rig must not stay locked in the launch.
        ShowSlowBulletEnd();
        return;
    }
    // Only the heading counts for the launch point, so the view direction is flattened. Looking
    // straight up or down leaves nothing to normalise, and the forward offset becomes zero.
    glm::vec3 f = camera->transform().forward();
    f.y = 0.0f;
    f = glm::length(f) < 0.00001f ? glm::vec3(0.0f) : glm::normalize(f);
    const engine::GameObject* head = _operator.get();
    const glm::vec3 from = head != nullptr ? head->transform().position() : camera->transform().position();
    const HeroController* shooter = hero();
    const engine::GameObject* hatHolder = shooter != nullptr ? shooter->hat.get() : nullptr;
    const float height = hatHolder != nullptr ? hatHolder->transform().position().y : from.y;
    // The bullet starts 1.2 units ahead of the head and 0.5 above the hat, or above the head if
    // there is no hat. With the head at x = 2 and a view along +x, it starts at x = 3.2.
    flight->transform().setPosition({from.x + 1.2f * f.x, height + 0.5f, from.z + 1.2f * f.z});
    flight->transform().setRotation(camera->transform().rotation());
    // The camera, the canvas and the operator are all switched off for the flight. The camera's
    // pose has to be copied before this, and the callback below switches the three on again.
    camera->gameObject().setActive(false);
    if (MainUI* screen = mainUI()) {
        screen->gameObject().setActive(false);
    }
    setActive(_operator, false);
    // The callback may run after the rig is destroyed, so it holds a Ref and gives up when that is
    // empty.
    const engine::Ref<CameraControll> self(this);
    flight->PlayScene([self] {
        CameraControll* rig = self.get();
        if (rig == nullptr) {
            return;
        }
        if (GameController* level = rig->_gc.get()) {
            level->SlowBulletBonusLevelStart = false;
        }
        rig->setActive(rig->_operator, true);
        if (engine::Camera* view = rig->_camMain.get()) {
            view->gameObject().setActive(true);
        }
        rig->setActive(rig->_helper, true);
        // A flight that ended before its clip did never brought the canvas back.
        if (MainUI* screen = rig->mainUI(); screen != nullptr && !screen->gameObject().activeSelf()) {
            screen->gameObject().setActive(true);
        }
    });
}

// Lifts the launch lock. goToPlayStarted is cleared first, since gunGoToPlace would otherwise
// return early after the lowering that followed the launch.
void CameraControll::ShowSlowBulletEnd() {
    _readyToAttack = false;
    goToPlayStarted = false;
    _slowBulletShooting = false;
    gunGoToPlace();
}

// --- Level hooks -------------------------------------------------------------------------------------------------

void CameraControll::levelWin(int moneyLevel, int moneyHeadShot) {
    // levelEnd stops dragging, new aims and shots, and keeps the reload bar from opening;
    // levelResuraction clears it.
    levelEnd = true;
    hideHudMarks();
    if (MainUI* screen = mainUI()) {
        screen->winUI(moneyLevel, moneyHeadShot);
    }
}

void CameraControll::levelLose() {
    levelEnd = true;
    hideHudMarks();
    if (MainUI* screen = mainUI()) {
        screen->LoseUI();
    }
}

void CameraControll::levelResuraction() {
    levelEnd = false;
    setActive(_helper, true);
    if (!slowBulletLevel()) {
        setActive(_smallCross, true);
    }
    if (CamShake* shake = CamShake::Instance.get()) {
        shake->ResetShakeObjectPosition();
    }
    // Sets the gates to the values at which gunGoToShot accepts a press, whatever step the lost
    // run was in: no lowering pending, no shot ready, no reload.
    _fovOut = true;
    _readyToAttack = false;
    _isReloadAmo = false;
    // After a loss by escape the head returns to its starting place. The controller's flag has to
    // be cleared too, because CameraMove does nothing while it is set.
    if (GameController* controller = _gc.get(); controller != nullptr && controller->LoseEscape()) {
        if (engine::GameObject* head = _operator.get()) {
            head->transform().setPosition(_startOperatorPos);
        }
        controller->LoseEscape(false);
    }
}

// --- The rifle shot ----------------------------------------------------------------------------------------------

void CameraControll::shot() {
    // Needs a finished raise, a running level and no lowering under way.
    if (!_readyToAttack || levelEnd || goToPlayStarted) {
        return;
    }
    HeroController* shooter = hero();
    if (GameController* controller = _gc.get()) {
        controller->AttamptEnemy();
    }
    if (shooter != nullptr) {
        // The round is taken before the ray and the recoil, so the later IsEmptyAmo checks count
        // this shot: the last round leads to the reload.
        shooter->minusAmo();
    }
    _isFirstShoot = true;
    ++shotCount_;
    if (shooter != nullptr) {
        shooter->shotFired();
    }

    if (const engine::Camera* camera = _camMain.get()) {
        if (rifleRay(camera->transform().position(), camera->transform().forward())) {
            // The kill-cam plays the shot: no sounds, no recoil, straight to the return step.
            _readyToAttack = false;
            startRoutine(returnAfterShot());
            return;
        }
    }

    // _busy marks a shot whose recoil has not been settled; returnAfterShot or gunGoToPlace clears
    // it.
    if (_busy) {
        return;
    }
    _readyToAttack = false;
    _busy = true;
    // The exit button stays hidden during the recoil, and returnAfterShot shows it again at its
    // end.
    setActive(_exitBtn, false);
    if (CamShake* shake = CamShake::Instance.get()) {
        shake->Shake(ShakeType::Hero_gun_shoot);
    }
    if (SoundControll* sound = SoundControll::sound.get()) {
        sound->playSound("sound/Hero_riffle/Riffle_Shoot", 1.0f, 0.0f, nullptr, 1.0f);
        // After the last round the between-shots sound is left out, as a full reload follows.
        if (shooter == nullptr || !shooter->IsEmptyAmo()) {
            sound->playSound("sound/Hero_riffle/Riffle_Reload_after_shoot", 0.4f, 0.0f, nullptr, 1.0f);
        }
    }
    startRecoil();
}

// Walks along the hits from the camera and applies the effect of each object struck. It returns
// true only when the kill-cam has taken the shot over; false covers a miss as well as an ordinary
// hit. The walk relies on the hits being ordered nearest first.
bool CameraControll::rifleRay(const glm::vec3& origin, const glm::vec3& direction) {
    // Colliders moved this frame (the opponents walk in their Updates) are where the player sees them.
    engine::Physics::syncTransforms();
    const std::vector<engine::RaycastHit> hits = engine::Physics::raycastAll(origin, direction, kRifleReach, kShotMask);
    if (hits.empty()) {
        return false;
    }
    const engine::GameObject* nearest = hits.front().gameObject.get();
    const std::string nearestName = nearest != nullptr ? nearest->name() : std::string();
    const HeroController* shooter = hero();
    const GameController* controller = _gc.get();
    // The hero's own damage comes first, then the level's figure; with neither, the hit does 0.
    const int damage = shooter != nullptr      ? shooter->GetDamagePower()
                       : controller != nullptr ? controller->DamageHero()
                                               : 0;

    for (std::size_t i = 0; i < hits.size(); ++i) {
        const engine::RaycastHit& hit = hits[i];
        engine::GameObject* object = hit.gameObject.get();
        if (object == nullptr) {
            continue;
        }
        // Copies: a hit may destroy or rename what it hits.
        const std::string name = object->name();
        const std::string tag = object->tag();
        if (rifleFliesThrough(name, tag)) {
            continue;
        }
        MyDebug::Log("Shot raycase name:" + nearestName + " | tag:" + tag);
        if (tag == "human") {
            Human* person = object->getComponentInParent<Human>();
            // Dead bandits and escaped targets take no damage, but their colliders do not stop the
            // bullet either.
            if (person != nullptr && !person->IsDead() && !person->TargetInEscape()) {
                // When the kill-cam starts, the damage is left to its callback. Adding it here as
                // well would count the hit twice.
                if (startKillCam(*person, hit, origin, damage)) {
                    return true;
                }
                person->addDamage(&hit, origin, damage);
            } else if (CivilBase* bystander = object->getComponentInParent<CivilBase>()) {
                // A dead bandit's or an escaped target's collider counts as a bystander's only if one is above it.
                bystander->AddDamage(hit, origin);
            }
        } else if (tag == "grenate") {
            if (GrenadeLogic* grenade = object->getComponent<GrenadeLogic>()) {
                grenade->Hit();
            }
        } else if (contains(name, "props")) {
            if (engine::Rigidbody* body = hit.rigidbody.get()) {
                // The vector from the muzzle to the body is not normalised, so the push grows with
                // distance: a body 5 units away gets an impulse of 50, one 20 units away gets 200.
                body->addForce((body->transform().position() - origin) * kPropsImpulse, engine::ForceMode::Impulse);
            }
        } else if (contains(name, "bottle")) {
            MyDebug::Log(name);
            if (BottleTrap* bottle = object->getComponent<BottleTrap>()) {
                bottle->startEffect();
            }
        } else if (tag == "explosiv") {
            if (Barrel_explosiv* barrel = object->getComponent<Barrel_explosiv>()) {
                barrel->startExolosiv();
            }
        } else if (tag == "traps") {
            // The spring sits two levels below the trap's root; a loose spring has no trap to set off.
            engine::Transform* parent = object->transform().parent();
            engine::Transform* root = parent != nullptr ? parent->parent() : nullptr;
            if (TrapsActivation* trap =
                    root != nullptr ? root->gameObject().getComponent<TrapsActivation>() : nullptr) {
                trap->activateTrap();
            }
        }
        // One impact per shot, on the first hit. A first hit named exactly "collider" is skipped
        // as invisible, so for the hits "collider" and "wall" the impact appears on the wall.
        const bool firstSolid = i == 0 || (i == 1 && hits[0].gameObject && hits[0].gameObject->name() == "collider");
        if (firstSolid) {
            impactAt(hit, true);
        }
        // The name is lowered first, so the case in which a shield part is named does not matter.
        // Stopping here protects whoever stands behind it.
        if (tag == "human" && contains(lower(name), "brake")) {
            // A shield takes the bullet.
            impactAt(hit, false);
            return false;
        }
        // People, explosives and traps let the bullet through, so one shot can strike several in a
        // row; the first object with another tag ends it.
        if (tag != "human" && tag != "explosiv" && tag != "traps") {
            return false;
        }
    }
    return false;
}

// A gate of 0 allows the kill-cam each time, a positive one only while the controller's count is
// still 0, and a negative one not at all.
bool CameraControll::CanShowSlowMoCinema() const {
    if (_headShotCinemaGate == 0) {
        return true;
    }
    const GameController* controller = _gc.get();
    return _headShotCinemaGate > 0 && controller != nullptr && controller->GetSlowBulletCinemaCountLevelShot() == 0;
}

// The last enemy's head shot flies in slow motion; the damage lands when the bullet arrives.
bool CameraControll::startKillCam(Human& person, const engine::RaycastHit& hit, const glm::vec3& origin, int damage) {
    GameController* controller = _gc.get();
    SlowmoBulletController* killCam = slowmoBullet.get();
    engine::Camera* camera = _camMain.get();
    if (controller == nullptr || killCam == nullptr || camera == nullptr || killCam->IsStart() ||
        !Human::IsHeadShotHit(hit) || !controller->IslastEnemy() || !CanShowSlowMoCinema()) {
        // Declining changes nothing, so the caller goes on with ordinary damage. This also covers
        // a kill-cam already in flight and a hit that is no head shot.
        return false;
    }
    engine::Ref<engine::GameObject> view(camera->gameObject());
    // The player's camera gives way to the kill-cam, which is placed at the same position and
    // rotation so the view carries on from there.
    view->setActive(false);
    controller->SlowBulletStart = true;
    killCam->transform().setPosition(camera->transform().position());
    killCam->transform().setRotation(camera->transform().rotation());
    engine::Ref<GameController> level(*controller);
    engine::Ref<Human> target(person);
    // The hit is a reference into rifleRay's local list, which is gone when the bullet arrives;
    // the callback needs its own copy.
    const engine::RaycastHit stored = hit;
    // The first callback gives the view back and clears SlowBulletStart, the second applies the
    // damage. Both use Refs, since the camera, the level or the target may be gone by then.
    killCam->PlayScene(
        person,
        [view, level] {
            if (engine::GameObject* object = view.get()) {
                object->setActive(true);
            }
            if (GameController* game = level.get()) {
                game->SlowBulletStart = false;
            }
        },
        [target, stored, origin, damage] {
            if (Human* enemy = target.get()) {
                enemy->addDamage(&stored, origin, damage);
            }
        },
        hero(), hit, controller->backGraundMusic.get());
    return true;
}

// Tells which colliders the bullet ignores altogether. The pieces match anywhere in a name, so
// "Riffle_01" passes, whereas "collider" has to be the whole name.
bool CameraControll::rifleFliesThrough(std::string_view name, std::string_view tag) noexcept {
    static constexpr std::array<std::string_view, 6> kPassedByName{"killBoxExplosiv", "saveArea", "Escape_Zone",
                                                                   "Riffle",          "Revolver", "killBox"};
    if (name == "collider") {
        return true;
    }
    if (std::any_of(kPassedByName.begin(), kPassedByName.end(),
                    [name](std::string_view piece) { return contains(name, piece); })) {
        return true;
    }
    // A hat is passed through unless it is tagged as part of a human, in which case it counts as a
    // hit.
    return contains(name, "Hat") && tag != "human";
}

void CameraControll::impactAt(const engine::RaycastHit& hit, bool facingNormal) {
    const engine::Prefab* effect = engine::Resources::load("prebaf/VFX/Bullet_Explosion_Fire");
    if (effect == nullptr) {
        return;
    }
    // The effect hangs two levels above the rig, so it does not swing along when this object moves
    // or turns.
    engine::Transform* parent = transform().parent();
    if (parent != nullptr) {
        parent = parent->parent();
    }
    engine::GameObject& spawned = engine::instantiate(*effect, hit.point, glm::quat(1.0f, 0.0f, 0.0f, 0.0f), parent);
    // Facing the normal turns the effect away from the surface it hit; otherwise it keeps the
    // unrotated pose.
    if (facingNormal) {
        spawned.transform().setForward(hit.normal);
    }
    engine::destroy(spawned, kImpactLife);
}

// Plays the kick as up to three separate sequences: view rotation, scope picture and field of
// view. Only the rotation one carries the shot cycle on, so each path through it has to end in
// returnAfterShot.
void CameraControll::startRecoil() {
    const HeroController* shooter = hero();
    // A level without the hero's recoil row still kicks, with the row's defaults.
    const RecoilTemplate fallback{};
    const RecoilTemplate& recoil = shooter != nullptr ? shooter->RecoilTemplate() : fallback;
    engine::Camera* camera = _camMain.get();
    if (camera == nullptr) {
        // With no camera there is nothing to kick, but the cycle still has to finish, or _busy
        // would stay set and the exit button hidden.
        startRoutine(returnAfterShot());
        return;
    }
    engine::Transform& view = camera->transform();
    engine::Ref<CameraControll> self(this);

    recoilSequence_.kill();
    recoilSequence_ = engine::Tweens::sequence();
    // Without a toss the sequence still lasts as long as the kick would, so the pause between
    // shots is unchanged. The view only settles to its neutral rotation, and recoilEnded is not
    // needed.
    if (recoil.bypassToss) {
        recoilSequence_.append(
            localRotation(view, glm::quat(1.0f, 0.0f, 0.0f, 0.0f), recoil.tossUpTime + recoil.tossReturnTime));
        recoilSequence_.onComplete([self] {
            if (CameraControll* rig = self.get()) {
                rig->startRoutine(rig->returnAfterShot());
            }
        });
    } else {
        oldRotation = view.localRotation();
        const glm::vec3 e = engine::Transform::toEuler(oldRotation);
        const glm::vec3 extra = recoil.tossUpPowerRandomAdd;
        // The random extra only ever strengthens the pitch and roll kick but may push the yaw to
        // either side.
        const float rx = engine::Random::range(0.0f, extra.x);
        const float ry = engine::Random::range(-extra.y, extra.y);
        const float rz = engine::Random::range(0.0f, extra.z);
        const glm::vec3 power = recoil.tossUpPower;
        // Subtracting pitch lifts the view: from 0, a power of 2 with a random 0.5 ends at -2.5
        // degrees.
        const glm::quat end =
            engine::Transform::fromEuler({e.x - (power.x + rx), e.y + power.y + ry, e.z + power.z + rz});
        // returnValue is the share of the kick that is taken back: 0 leaves the view where the
        // kick ended, 1 brings it fully back.
        glm::quat back = lerpRotation(end, oldRotation, recoil.returnValue);
        if (!recoil.returnToCenter) {
            back.y = end.y; // the side kick is not taken back
        }
        oldRotation = back;
        recoilSequence_.append(localRotation(view, end, recoil.tossUpTime).setEase(recoil.tossUpEase));
        recoilSequence_.append(localRotation(view, back, recoil.tossReturnTime).setEase(recoil.tossReturnEase));
        recoilSequence_.onComplete([self] {
            if (CameraControll* rig = self.get()) {
                rig->recoilEnded();
            }
        });
    }
    recoilSequence_.setUpdate(true).setTarget(*this);

    if (const MainUI* screen = mainUI()) {
        const engine::GameObject* scope = screen->scope.get();
        engine::Transform* kick = scope != nullptr ? scope->transform().child(0) : nullptr;
        if (kick != nullptr && !recoil.bypassScopeScale) {
            // The new kick replaces a running one. The way back aims at a scale of exactly 1, not
            // at the scale found here, so quick shots cannot leave the scope enlarged.
            scopeSequence_.kill();
            scopeSequence_ = engine::Tweens::sequence();
            scopeSequence_.append(
                engine::Tweens::scale(*kick, glm::vec3(recoil.scopeScaleMultipl), recoil.scopeRecoilTime)
                    .setEase(recoil.scopeInEase));
            scopeSequence_.append(
                engine::Tweens::scale(*kick, glm::vec3(1.0f), recoil.scopeReturnTime).setEase(recoil.scopeReturnEase));
            scopeSequence_.setUpdate(true).setTarget(*kick);
        }
        if (kick != nullptr && !recoil.bypassScopeShake) {
            if (ObjectShaker* shaker = kick->getComponent<ObjectShaker>()) {
                shaker->Shake(recoil.shakeType);
            }
        }
    }

    if (!recoil.bypassFov) {
        const float f = camera->fieldOfView();
        fovSequence.kill();
        fovSequence = engine::Tweens::sequence();
        // fovDelta is added to the current angle: 20 with a delta of 3 opens to 23 and then
        // returns to 20.
        fovSequence.append(engine::Tweens::fieldOfView(*camera, f + recoil.fovDelta, recoil.fovRecoilTime)
                               .setEase(recoil.fovRecoilEase));
        fovSequence.append(engine::Tweens::fieldOfView(*camera, f, recoil.fovReturnTime).setEase(recoil.fovReturnEase));
        fovSequence.setUpdate(true).setTarget(*camera);
    }
}

void CameraControll::recoilEnded() {
    engine::Camera* camera = _camMain.get();
    engine::GameObject* head = _operator.get();
    if (camera != nullptr && head != nullptr) {
        // The recoiled aim becomes the operator's, so a held finger drags on from where the kick left it.
        const glm::quat aimed = camera->transform().rotation();
        camera->transform().setLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        head->transform().setRotation(aimed);
        cameraStartRot = head->transform().localEulerAngles();
    }
    if (engine::Input::touchCount() > 0) {
        // The start angles now contain the drag so far, so the finger's start has to move along
        // with them. Otherwise the same drag would be added a second time.
        touchStartPosition = viewportOfTouch0();
    }
    startRoutine(returnAfterShot());
}

// Closes each sniper shot. An empty magazine goes to cover and reloads, a held finger keeps the
// aim, and otherwise the rifle waits a moment before it is lowered.
engine::Routine CameraControll::returnAfterShot() {
    const HeroController* shooter = hero();
    if (shooter != nullptr && shooter->IsEmptyAmo()) {
        // Set before the lowering, so that no press can raise the empty rifle until reloadEnd.
        _isReloadAmo = true;
        if (!levelEnd) {
            if (MainUI* screen = mainUI()) {
                screen->enableReloadBar();
            }
        }
        gunGoToPlace();
    } else if (fingerHeld()) {
        // The shot counts as settled at once, but _readyToAttack comes back only after the delay
        // in readyAgainLater. The routine is kept so that gunGoToPlace can stop it.
        _busy = false;
        readyAgain_ = startRoutine(readyAgainLater());
    } else {
        // The wait gives the player time to press again and keep the aim, so the finger is checked
        // a second time afterwards.
        co_await engine::Wait{StaticSetting::runTime().WaitToBack};
        if (fingerHeld()) {
            _busy = false;
            readyAgain_ = startRoutine(readyAgainLater());
        } else {
            gunGoToPlace();
        }
    }
    setActive(_exitBtn, true);
}

engine::Routine CameraControll::readyAgainLater() {
    co_await engine::Wait{kReadyAgainDelay};
    // The handle is dropped once the wait is over, so a later gunGoToPlace does not try to stop a
    // routine that has already done its work.
    readyAgain_ = {};
    // Only an aim that is still up may be armed again.
    if (_operState == StateOperType::aiming && !goToPlayStarted) {
        _readyToAttack = true;
    }
}

void CameraControll::describe(engine::ComponentDescriptor& descriptor) {
    // The strings are the names by which fields and methods are known outside the code, and they
    // may differ from the members, as "FovIn" does. GoToCoverDelay is also named by string in
    // CameraMove's invoke calls, so a rename has to cover both places.
    descriptor.field("FovIn", &CameraControll::fovIn)
        .field("cameraSpeed", &CameraControll::cameraSpeed)
        .field("_limitAngleXPlus", &CameraControll::_limitAngleXPlus)
        .field("_limitAngleXMinus", &CameraControll::_limitAngleXMinus)
        .field("_limitAngleYPlus", &CameraControll::_limitAngleYPlus)
        .field("_limitAngleYMinus", &CameraControll::_limitAngleYMinus)
        .field("camMoveTime", &CameraControll::camMoveTime)
        .field("startPoint", &CameraControll::startPoint)
        .field("endPoint", &CameraControll::endPoint)
        .field("slowBulletModPref", &CameraControll::slowBulletModPref)
        .field("levelEnd", &CameraControll::levelEnd)
        .method("gunGoToShot", &CameraControll::gunGoToShot)
        .method("gunGoToPlace", &CameraControll::gunGoToPlace)
        .method("GoToCoverDelay", &CameraControll::GoToCoverDelay)
        .method("reloadEnd", &CameraControll::reloadEnd)
        .method("CameraMoveToShootPos", &CameraControll::CameraMoveToShootPos)
        .method("CameraMoveToCover", &CameraControll::CameraMoveToCover)
        .method("isButtonCancelEnter", &CameraControll::isButtonCancelEnter)
        .method("isButtonCancelExit", &CameraControll::isButtonCancelExit)
        .method("levelLose", &CameraControll::levelLose)
        .method("levelResuraction", &CameraControll::levelResuraction);
}

REGISTER_COMPONENT(CameraControll);

} // namespace game
