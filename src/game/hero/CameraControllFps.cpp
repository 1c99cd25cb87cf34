/*
 * Turns a finger drag into the aim of a first-person head and fires while the drag lasts. Each
 * frame Update converts the drag into a target rotation, clamps it, asks the hands to start their
 * firing animation and eases the head toward the target. The shot method, also registered by name
 * for outside callers, spends one round, casts a ray from the camera and hands damage or effects
 * to what it meets. An emptied magazine blocks firing until reloadEnd refills it and makes the
 * next frame begin a new drag. Win and loss set levelEnd, which stops both aiming and shots until
 * levelResuraction clears it.
 */
#include "game/hero/CameraControllFps.h"

#include "engine/ComponentRegistry.h"
#include "engine/Engine.h"
#include "engine/Resources.h"
#include "engine/Strings.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/ForceMode.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/ui/EventSystem.h"
#include "game/hazards/Barrel_explosiv.h"
#include "game/hazards/TrapsActivation.h"
#include "game/hero/CameraControll.h"
#include "game/hero/HandControllerBonus.h"
#include "game/hero/HeroController.h"
#include "game/level/EntitiesLocator.h"
#include "game/level/GameController.h"
#include "game/level/SoundControll.h"
#include "game/level/StaticSetting.h"
#include "game/opponents/CivilBase.h"
#include "game/opponents/GrenadeLogic.h"
#include "game/opponents/Human.h"
#include "game/ui/MainUI.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace game {
namespace {

constexpr float kReach = 150.0f;
// As a bit mask, -257 is every bit set except bit 8 (value 256), so the ray skips layer 8 and
// tests all the others.
constexpr int kShotMask = -257;
// Blend rate per second for the head; Update multiplies it by the frame time and by how far the
// aim lags.
constexpr float kBlend = 15.0f;
constexpr float kImpactLife = 1.0f;
constexpr float kPropsImpulse = 10.0f;
constexpr int kUiLayer = 5;

// Brings an angle into -180..180 so that it can be compared with signed limits: 350 becomes -10,
// -190 becomes 170, and 180 stays 180. The fmod first removes whole turns, so one correction is
// enough.
float wrap180(float degrees) noexcept {
    degrees = std::fmod(degrees, 360.0f);
    if (degrees > 180.0f) {
        degrees -= 360.0f;
    } else if (degrees < -180.0f) {
        degrees += 360.0f;
    }
    return degrees;
}

// Touch 0 as a fraction of the view, which makes drag speed independent of resolution. Callers
// must first check that a touch exists. Without a main camera the configured screen size is used,
// with at least 1 as divisor to avoid dividing by zero.
glm::vec2 viewportOfTouch0() {
    const glm::vec2 screen = engine::Input::getTouch(0).position;
    if (const engine::Camera* camera = engine::Camera::main()) {
        const glm::vec3 viewport = camera->screenToViewportPoint(glm::vec3(screen, 0.0f));
        return {viewport.x, viewport.y};
    }
    const engine::EngineConfig& config = engine::Engine::current().config();
    return {screen.x / static_cast<float>(std::max(config.screenWidth, 1)),
            screen.y / static_cast<float>(std::max(config.screenHeight, 1))};
}

void setActive(const engine::Ref<engine::GameObject>& object, bool active) {
    if (engine::GameObject* found = object.get()) {
        found->setActive(active);
    }
}

} // namespace

void CameraControllFps::Awake() {
    EntitiesLocator::Instance().cameraControllFps = engine::Ref<CameraControllFps>(this);
}

void CameraControllFps::Start() {
    _camMain = engine::Ref<engine::Camera>(getComponent<engine::Camera>());
    const EntitiesLocator& locator = EntitiesLocator::Instance();
    _hc = locator.heroController;
    _mainUI = locator.mainUI;
    _gc = GameController::gameController;
    _handContr = engine::Ref<HandControllerBonus>(getComponent<HandControllerBonus>());
    if (engine::GameObject* head = engine::GameObject::find("FPS_char")) {
        _operator = engine::Ref<engine::GameObject>(head);
        // Local angles, the same space as the drag target: a head under a turned parent keeps its limits around
        // where it starts.
        _operatorEuler = head->transform().localEulerAngles();
        // The target starts at the head's present rotation, so the easing in Update leaves the
        // head still until the first drag.
        lerpOperator = head->transform().localRotation();
    }
    _helper = engine::Ref<engine::GameObject>(engine::GameObject::find("HELPER"));
    _optionButton = engine::Ref<engine::GameObject>(engine::GameObject::find("OPTIONS_Button"));
    _smallCross = engine::Ref<engine::GameObject>(engine::GameObject::find("CROSS_PISTOL"));
}

HandControllerBonus* CameraControllFps::hands() const {
    return _handContr.get();
}

// Falls back to the locator when the reference taken in Start is empty or its object is gone; the
// result can still be null, so callers test it.
HeroController* CameraControllFps::hero() const {
    if (HeroController* found = _hc.get()) {
        return found;
    }
    return EntitiesLocator::Instance().heroController.get();
}

MainUI* CameraControllFps::mainUI() const {
    if (MainUI* found = _mainUI.get()) {
        return found;
    }
    return EntitiesLocator::Instance().mainUI.get();
}

// True while the finger belongs to the interface: a button reported the pointer entering it, the
// selected object lies on the UI layer, or the settings are open. Update then treats the press as
// if no finger were down.
bool CameraControllFps::onInterface() const {
    if (_isGuiButton) {
        return true;
    }
    if (const engine::EventSystem* events = engine::EventSystem::current()) {
        if (const engine::GameObject* selected = events->currentSelectedGameObject();
            selected != nullptr && selected->layer() == kUiLayer) {
            return true;
        }
    }
    const MainUI* screen = mainUI();
    return screen != nullptr && screen->getSettingEnable();
}

// Clears both firing flags along with the hands' animation. If _pistolStartShoting stayed set,
// chechShot(false) would refuse to start the next burst.
void CameraControllFps::stopFiring() {
    _readyToAttack = false;
    _pistolStartShoting = false;
    if (HandControllerBonus* hand = hands()) {
        hand->StopShoting();
    }
}

void CameraControllFps::Update() {
    const GameController* controller = _gc.get();
    // A paused or busy rig skips the whole frame, including the easing of the head, and keeps its
    // drag state as it was.
    if ((controller != nullptr && controller->pause) || _busy) {
        return;
    }
    const bool fingerDown = engine::Input::getMouseButton(0);
    MainUI* screen = mainUI();
    // The connection is tested only before the first press of the level; once FirstShoot has run,
    // a lost connection no longer interrupts play.
    if (fingerDown && !_isFirstPricel && StaticSetting::internetDown()) {
        if (screen != nullptr) {
            screen->showInternetOff();
        }
        return;
    }
    engine::GameObject* head = _operator.get();
    const bool shopOpen = screen != nullptr && screen->ShopOpen();
    if (!fingerDown || onInterface() || shopOpen || levelEnd) {
        // Stopped whenever no finger aims, also after a takeover ended the drag without lifting the first finger.
        if (touch || _pistolStartShoting || _readyToAttack) {
            const HeroController* shooter = hero();
            // The helper returns only when the player could aim again. A missing hero counts as
            // alive, and after a reload reloadEnd shows the helper instead.
            if (!_isReloadAmo && (shooter == nullptr || !shooter->HeroDead()) && !levelEnd) {
                setActive(_helper, true);
            }
            stopFiring();
        }
        touch = false;
    } else {
        if (!_isFirstPricel) {
            FirstShoot();
        }
        // A drag is measured from the head angles and finger position at its start, so touching
        // the screen does not make the aim jump. Only a real touch sets the flag; a mouse button
        // alone starts no drag.
        if (!touch) {
            if (head != nullptr) {
                cameraStartRot = head->transform().localEulerAngles();
            }
            if (engine::Input::touchCount() > 0) {
                touchStartPosition = viewportOfTouch0();
                fingerId = engine::Input::getTouch(0).fingerId;
                touch = true;
                _readyToAttack = true;
                setActive(_helper, false);
            }
        }
        if (touch && engine::Input::touchCount() > 0) {
            touchEndPosition = viewportOfTouch0();
            // Measuring the new finger against the old finger's start point would throw the aim
            // aside. With touch cleared, the next frame begins a fresh drag from the new finger.
            if (engine::Input::getTouch(0).fingerId != fingerId) {
                // Another finger took over touch 0: the drag ends, and with it the firing.
                touch = false;
                stopFiring();
                return;
            }
            const float dx = touchEndPosition.x - touchStartPosition.x;
            const float dy = touchEndPosition.y - touchStartPosition.y;
            _moveX = dx * cameraSpeed;
            _moveY = -dy * cameraSpeed;
            // Computed from the start angles each frame rather than accumulated, so moving the
            // finger back undoes the turn. With cameraSpeed 40, a drag of 0.25 of the view to the
            // right adds 10 degrees of yaw, and the same drag upward takes 10 from the pitch.
            lerpOperator = engine::Transform::fromEuler(
                {cameraStartRot.x - dy * cameraSpeed, cameraStartRot.y + dx * cameraSpeed, 0.0f});
            limits();
            // Called on every frame of the drag, but _pistolStartShoting lets it start the
            // animation only once. It also starts firing when an earlier frame was refused.
            chechShot(false);
        }
    }
    if (head == nullptr) {
        return;
    }
    engine::Transform& headTransform = head->transform();
    const glm::vec3 target = lerpOperator * glm::vec3(0.0f, 0.0f, 1.0f);
    const glm::vec3 now = headTransform.localRotation() * glm::vec3(0.0f, 0.0f, 1.0f);
    // Angle in degrees between the current and wanted view directions. The clamp keeps rounding
    // from pushing the dot product past 1, where acos gives NaN.
    const float angle =
        glm::degrees(std::acos(std::clamp(glm::dot(glm::normalize(now), glm::normalize(target)), -1.0f, 1.0f)));
    // The further the aim lags, the faster it catches up. At 60 frames per second the base step is
    // 15/60 = 0.25; a lag of up to 5 degrees keeps it, while 20 degrees multiplies it by 4 and
    // reaches the target at once. The upper clamp prevents overshoot on long frames.
    const float t = std::clamp(engine::Time::scaledDelta() * kBlend * std::max(angle / 5.0f, 1.0f), 0.0f, 1.0f);
    headTransform.setLocalRotation(glm::slerp(headTransform.localRotation(), lerpOperator, t));
}

// Keeps the target within the limits around the starting angles; the Y limits bound pitch and the
// X limits bound yaw. Each minus limit must not exceed its plus limit, as std::clamp requires.
// With a start pitch of 350 and limits -10 and 65, the range is -20 to 55, and a pitch of 345
// passes as -15. Unwrapped, it would be cut to 55.
void CameraControllFps::limits() {
    const glm::vec3 euler = engine::Transform::toEuler(lerpOperator);
    const float startPitch = wrap180(_operatorEuler.x);
    const float startYaw = wrap180(_operatorEuler.y);
    const float pitch = std::clamp(wrap180(euler.x), startPitch + _limitAngleYMinus, startPitch + _limitAngleYPlus);
    const float yaw = std::clamp(wrap180(euler.y), startYaw + _limitAngleXMinus, startYaw + _limitAngleXPlus);
    lerpOperator = engine::Transform::fromEuler({pitch, yaw, 0.0f});
}

// Starts the hands' firing animation and returns whether it did. It fires no ray itself; that is
// the work of shot. A hard check skips only the test for firing already under way, so reload,
// level end and an open shop still refuse.
bool CameraControllFps::chechShot(bool hardCheck) {
    const MainUI* screen = mainUI();
    const bool shopOpen = screen != nullptr && screen->ShopOpen();
    if ((!hardCheck && _pistolStartShoting) || !_readyToAttack || _isReloadAmo || levelEnd || shopOpen) {
        return false;
    }
    _pistolStartShoting = true;
    if (HandControllerBonus* hand = hands()) {
        hand->startAnimShotMain();
    }
    return true;
}

// Switches the screen from the menu to play and reports the level start. The flag is set first,
// and Update tests it so that later presses do not repeat this.
void CameraControllFps::FirstShoot() {
    _isFirstPricel = true;
    if (MainUI* screen = mainUI()) {
        for (const char* name : {"WANTED_window", "Button_shop", "Button_challenges", "Button_exit", "Button_arcade"}) {
            screen->HideObject(name);
        }
        setActive(screen->shotWindows, true);
        if (engine::GameObject* row = screen->PistolBullCount()) {
            row->setActive(true);
        }
    }
    if (GameController* controller = _gc.get()) {
        controller->SendEventLevelStart();
    }
}

// Fires one round. The round is spent before the ray is cast, so a miss costs as much as a hit,
// and without a camera the shot still uses ammunition and plays its sound.
void CameraControllFps::shot() {
    if (_isReloadAmo || levelEnd) {
        return;
    }
    GameController* controller = _gc.get();
    if (controller != nullptr) {
        controller->AttamptEnemy();
    }
    HeroController* shooter = hero();
    if (shooter != nullptr) {
        shooter->minusAmo();
        shooter->shotFired();
    }
    if (const engine::Camera* camera = _camMain.get()) {
        const glm::vec3 origin = camera->transform().position();
        const glm::vec3 direction = camera->transform().forward();
        // The hero's damage comes first, then the level controller's value; with neither present
        // the hit deals 0.
        const int damage = shooter != nullptr      ? shooter->GetDamagePower()
                           : controller != nullptr ? controller->DamageHero()
                                                   : 0;
        // Colliders must match the transforms moved earlier in this frame, or the ray would test
        // old positions.
        engine::Physics::syncTransforms();
        const std::vector<engine::RaycastHit> hits = engine::Physics::raycastAll(origin, direction, kReach, kShotMask);
        // The walk stops at the first object that halts the bullet, so it depends on the hits
        // being ordered from near to far.
        for (std::size_t i = 0; i < hits.size(); ++i) {
            const engine::RaycastHit& hit = hits[i];
            engine::GameObject* object = hit.gameObject.get();
            if (object == nullptr) {
                continue;
            }
            const std::string name = object->name();
            const std::string tag = object->tag();
            if (CameraControll::rifleFliesThrough(name, tag)) {
                continue;
            }
            // At most one spark per shot, turned along the surface normal and removed after
            // kImpactLife seconds.
            if (i == 0) {
                if (const engine::Prefab* impact = engine::Resources::load("prebaf/VFX/Bullet_Explosion_Fire")) {
                    engine::GameObject& spark =
                        engine::instantiate(*impact, hit.point, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
                    spark.transform().setForward(hit.normal);
                    engine::destroy(spark, kImpactLife);
                }
            }
            // The first matching branch wins, so an object with "props" in its name is pushed even
            // if its tag is explosiv. The person is looked up through the parents because the
            // collider hit may sit on a child. The hit passed by pointer belongs to the local list
            // and ends with this call.
            if (tag == "human") {
                if (Human* person = object->getComponentInParent<Human>()) {
                    person->addDamage(&hit, origin, damage);
                } else if (CivilBase* bystander = object->getComponentInParent<CivilBase>()) {
                    bystander->AddDamage(hit, origin);
                }
            } else if (tag == "grenate") {
                if (GrenadeLogic* grenade = object->getComponent<GrenadeLogic>()) {
                    grenade->Hit();
                }
            } else if (engine::contains(name, "props")) {
                if (engine::Rigidbody* body = hit.rigidbody.get()) {
                    // The offset is not normalised, so the push grows with distance: a body 3
                    // units from the camera gets an impulse of 30, one at 10 units gets 100.
                    body->addForce((body->transform().position() - origin) * kPropsImpulse, engine::ForceMode::Impulse);
                }
            } else if (tag == "explosiv") {
                if (Barrel_explosiv* barrel = object->getComponent<Barrel_explosiv>()) {
                    barrel->startExolosiv();
                }
            } else if (tag == "traps") {
                // The trap component is expected exactly two levels above the collider; a
                // shallower hierarchy simply triggers nothing.
                engine::Transform* parent = object->transform().parent();
                engine::Transform* root = parent != nullptr ? parent->parent() : nullptr;
                if (TrapsActivation* trap =
                        root != nullptr ? root->gameObject().getComponent<TrapsActivation>() : nullptr) {
                    trap->activateTrap();
                }
            }
            // The bullet goes on through people, barrels and traps, and ends at anything else. A
            // person in front of a wall is hurt, then the wall stops the walk.
            if (tag != "human" && tag != "explosiv" && tag != "traps") {
                break;
            }
        }
    }
    // Tested after the ray, so the last round still hits. _isReloadAmo then blocks both shot and
    // chechShot until reloadEnd.
    if (shooter != nullptr && shooter->IsEmptyAmo()) {
        _isReloadAmo = true;
        _pistolStartShoting = false;
        if (HandControllerBonus* hand = hands()) {
            hand->StopShoting();
            hand->reload();
        }
        // The level was still running on entry, but the hits above may have ended it, and then no
        // reload bar should appear.
        if (!levelEnd) {
            if (MainUI* screen = mainUI()) {
                screen->enableReloadBar();
            }
        }
    }
    if (SoundControll* sound = SoundControll::sound.get()) {
        sound->playSound("sound/Hero_pistol/Revolver_shoot", 1.0f, 0.0f, nullptr, 1.0f);
    }
}

// Refills the magazine and lifts the reload block. Clearing touch matters when the finger stayed
// down: the next Update sees a new drag, arms _readyToAttack and firing resumes without lifting
// the finger.
void CameraControllFps::reloadEnd() {
    _isReloadAmo = false;
    _readyToAttack = false;
    _pistolStartShoting = false;
    touch = false;
    if (!engine::Input::getMouseButton(0)) {
        setActive(_helper, true);
    }
    if (HeroController* shooter = hero()) {
        shooter->reloadAmo();
    }
    if (MainUI* screen = mainUI()) {
        screen->disableBar();
    }
}

void CameraControllFps::showHud(bool shown) {
    setActive(_helper, shown);
    setActive(_smallCross, shown);
}

// levelEnd is set before the rest so that any later Update or shot already sees the level as over,
// and Update does not bring the helper back.
void CameraControllFps::levelWin(int levelMoney, int headShotMoney) {
    levelEnd = true;
    showHud(false);
    if (MainUI* ui = mainUI()) {
        ui->winUI(levelMoney, headShotMoney);
    }
    stopFiring();
}

void CameraControllFps::levelLose() {
    levelEnd = true;
    showHud(false);
    if (MainUI* ui = mainUI()) {
        ui->LoseUI(false);
    }
    stopFiring();
}

// Lifts the block set by a win or loss. The firing flags start cleared, so Update arms the weapon
// again only when a new drag begins.
void CameraControllFps::levelResuraction() {
    levelEnd = false;
    showHud(true);
    _isReloadAmo = false;
    _readyToAttack = false;
    _pistolStartShoting = false;
}

// The strings are independent of the C++ identifiers: when a member is renamed its string must
// stay, or data and callers that use the registered name no longer match.
void CameraControllFps::describe(engine::ComponentDescriptor& descriptor) {
    descriptor.field("levelEnd", &CameraControllFps::levelEnd)
        .field("cameraSpeed", &CameraControllFps::cameraSpeed)
        .field("_limitAngleXPlus", &CameraControllFps::_limitAngleXPlus)
        .field("_limitAngleXMinus", &CameraControllFps::_limitAngleXMinus)
        .field("_limitAngleYPlus", &CameraControllFps::_limitAngleYPlus)
        .field("_limitAngleYMinus", &CameraControllFps::_limitAngleYMinus)
        .method("shot", &CameraControllFps::shot)
        .method("FirstShoot", &CameraControllFps::FirstShoot)
        .method("reloadEnd", &CameraControllFps::reloadEnd)
        .method("levelLose", &CameraControllFps::levelLose)
        .method("levelResuraction", &CameraControllFps::levelResuraction)
        .method("isButtonCancelEnter", &CameraControllFps::isButtonCancelEnter)
        .method("isButtonCancelExit", &CameraControllFps::isButtonCancelExit);
}

REGISTER_COMPONENT(CameraControllFps);

} // namespace game
