/*
 * Keeps the hero's health, ammunition, rifle values and stance, with behaviour that depends on the
 * level's game type. Start caches the scene's objects, then loads the parameters and fills the
 * magazine, in that order. startToSniper and goToCover switch the stance and with it the countdown
 * that setDamage consults; a counted hit goes through takeHit, which calls fall when health runs
 * low, and heroResuraction puts the hero back in play. Lookups such as controller() and rig() fall
 * back to shared registries when a cached reference is empty.
 */
#include "game/hero/HeroController.h"

#include "engine/ComponentRegistry.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/anim/Animator.h"
#include "engine/render/Camera.h"
#include "game/hero/CamShake.h"
#include "game/hero/CameraControll.h"
#include "game/hero/CameraControllFps.h"
#include "game/hero/CameraShake.h"
#include "game/hero/HandControllerBonus.h"
#include "game/hero/OperatorController.h"
#include "game/hero/RecoilTemplates.h"
#include "game/hero/RiflesTemplates.h"
#include "game/level/EntitiesLocator.h"
#include "game/level/GameController.h"
#include "game/level/SoundControll.h"
#include "game/level/StaticSetting.h"
#include "game/opponents/RagdollController.h"
#include "game/ui/HeroHealBar.h"
#include "game/ui/HitBarUI.h"
#include "game/ui/MainUI.h"
#include "game/weapons/IWeapon.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

namespace game {
namespace {

using Types = GameController::GameTypes;

// The levels where the rifle table's row sets damage and ammunition; UpdateHeroParams selects a
// rifle for these alone.
bool rifleLevel(Types type) noexcept {
    return type == Types::Sniper || type == Types::SlowBullet;
}
// The levels played with an IWeapon found under the hero's parent. Bonus is in neither group and
// is handled by its own branches.
bool gunLevel(Types type) noexcept {
    return type == Types::Gatling || type == Types::Cannon || type == Types::Pistol;
}

// Callers compute in 64 bits and narrow here, so extreme levels saturate at the int limits instead
// of overflowing.
int clampToInt(std::int64_t value) noexcept {
    return static_cast<int>(
        std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// --- The zoom on "Operator" ------------------------------------------------------------------------------------

void zoom(engine::GameObject* head, bool in) {
    OperatorController* operatorZoom = head != nullptr ? head->getComponent<OperatorController>() : nullptr;
    if (operatorZoom == nullptr) {
        return;
    }
    if (in) {
        operatorZoom->pricelFovIn();
    } else {
        operatorZoom->pricelFovOut();
    }
}

void playSound(const std::string& path) {
    if (SoundControll* sound = SoundControll::sound.get()) {
        sound->playSound(path, 1.0f, 0.0f, nullptr, 1.0f);
    }
}

} // namespace

HeroController::HeroController() = default;

// --- Lifecycle -------------------------------------------------------------------------------------------------

void HeroController::Awake() {
    // CameraController reads this entry in its Start, so it is filled here and not in this class's
    // own Start.
    EntitiesLocator::Instance().heroController = engine::Ref<HeroController>(this);
}

void HeroController::Start() {
    _gc = GameController::gameController;
    const GameController* gc = _gc.get();
    const Types type = gc != nullptr ? gc->gameType : Types::Sniper;
    if (gc != nullptr) {
        _timerToDamageHero = gc->TimeToDamageHero();
    }
    _maxHP = GetHealth();
    _currHP = _maxHP;
    const EntitiesLocator& locator = EntitiesLocator::Instance();
    _mainUI = locator.mainUI;
    if (const MainUI* ui = _mainUI.get()) {
        const engine::GameObject* windows = ui->shotWindows.get();
        const engine::Transform* health = windows != nullptr ? windows->transform().find("Health") : nullptr;
        _bar = engine::Ref<HeroHealBar>(health != nullptr ? health->gameObject().getComponent<HeroHealBar>() : nullptr);
    }
    if (type == Types::Bonus) {
        // Beyond giving access to the camera, this reference marks the hero as open to attack:
        // exposed() and OpenForAttackSniper() return true whenever it is set.
        _camFPS = locator.cameraControllFps;
    } else {
        const engine::Transform* parent = transform().parent();
        engine::Transform* head = parent != nullptr ? parent->find("Operator") : nullptr;
        engine::GameObject* headObject = head != nullptr ? &head->gameObject() : engine::GameObject::find("Operator");
        _operator = engine::Ref<engine::GameObject>(headObject);
        _operAnim = engine::Ref<engine::Animator>(headObject != nullptr ? headObject->getComponent<engine::Animator>()
                                                                        : nullptr);
        _cam = locator.cameraControll;
        _an = engine::Ref<engine::Animator>(getComponent<engine::Animator>());
        if (gunLevel(type)) {
            const engine::Transform* holder = transform().parent();
            weapone = engine::Ref<IWeapon>(
                holder != nullptr ? holder->gameObject().getComponentInChildren<IWeapon>(true) : nullptr);
        }
    }
    // The parameters come first because on rifle levels they write the magazine size to the
    // controller, and reloadAmo reads it back from there. The refill also starts the 1.5 s lock,
    // so further refills are ignored until it passes.
    UpdateHeroParams();
    reloadAmo();
    _heroABConfigDamage = 8;
    _timerToDamageHeroInner = _timerToDamageHero;
}

void HeroController::Update() {
    const GameController* gc = controller();
    // An ordinary shot counts once this reaches zero. It runs while the hero is out of cover, or
    // throughout a bonus level, and may go below zero until something resets it.
    if (_timerToDamageStart || (gc != nullptr && gc->gameType == Types::Bonus)) {
        _timerToDamageHeroInner -= engine::Time::scaledDelta();
    }
}

GameController* HeroController::controller() const {
    GameController* gc = _gc.get();
    return gc != nullptr ? gc : GameController::gameController.get();
}

CameraControll* HeroController::rig() const {
    CameraControll* camera = _cam.get();
    return camera != nullptr ? camera : EntitiesLocator::Instance().cameraControll.get();
}

// The cached screen comes first, then the one on "Canvas", then the registered one; the result may
// still be null.
MainUI* HeroController::mainUI() const {
    if (MainUI* screen = _mainUI.get()) {
        return screen;
    }
    if (const engine::GameObject* canvas = engine::GameObject::find("Canvas")) {
        if (MainUI* screen = canvas->getComponent<MainUI>()) {
            return screen;
        }
    }
    return EntitiesLocator::Instance().mainUI.get();
}

IWeapon* HeroController::Weapone() const noexcept {
    return weapone.get();
}

HandControllerBonus* HeroController::bonusHands() const {
    const engine::Camera* camera = engine::Camera::main();
    return camera != nullptr ? camera->getComponent<HandControllerBonus>() : nullptr;
}

engine::Animator* HeroController::heroAnimator() const {
    engine::Animator* animator = _an.get();
    return animator != nullptr ? animator : getComponent<engine::Animator>();
}

// --- Cover and aim ---------------------------------------------------------------------------------------------

void HeroController::aimTriggers(const char* trigger) {
    if (engine::Animator* animator = heroAnimator()) {
        animator->setTrigger(trigger);
    }
    if (engine::Animator* head = _operAnim.get()) {
        head->setTrigger(trigger);
    }
}

void HeroController::startToSniper() {
    const GameController* gc = controller();
    const Types type = gc != nullptr ? gc->gameType : Types::Sniper;
    // Gun levels move the view and the weapon by their own calls; elsewhere the "Operator"
    // animator gets the same trigger as the body so that both clips start together.
    if (gunLevel(type)) {
        if (engine::Animator* animator = heroAnimator()) {
            animator->setTrigger("ToShot");
        }
        if (CameraControll* camera = rig()) {
            camera->CameraMoveToShootPos();
        }
        if (IWeapon* weapon = weapone.get()) {
            weapon->ChangeGunState(IWeapon::GunStates::ToAim);
        }
    } else {
        aimTriggers("ToShot");
    }
    zoom(_operator.get(), true);
    // Leaving cover gives the hero the full delay before ordinary shots count; goToCover resets it
    // too, so time spent exposed does not carry over.
    _timerToDamageStart = true;
    _timerToDamageHeroInner = _timerToDamageHero;
}

void HeroController::goToCover() {
    const GameController* gc = controller();
    const Types type = gc != nullptr ? gc->gameType : Types::Sniper;
    if (gunLevel(type)) {
        if (engine::Animator* animator = heroAnimator()) {
            animator->setTrigger("ToCover");
        }
        // Only this branch asks for a pending reload; on the other levels checkToReload has to be
        // called separately.
        checkToReload();
        if (IWeapon* weapon = weapone.get()) {
            weapon->ChangeGunState(IWeapon::GunStates::ToIdle);
        }
    } else {
        aimTriggers("ToCover");
    }
    zoom(_operator.get(), false);
    _timerToDamageStart = false;
    _timerToDamageHeroInner = _timerToDamageHero;
}

void HeroController::checkToReload() {
    const GameController* gc = controller();
    if (gc != nullptr && gc->gameType == Types::Bonus) {
        return;
    }
    const CameraControll* camera = rig();
    if (camera != nullptr && camera->IsReloadAmo()) {
        if (engine::Animator* animator = heroAnimator()) {
            animator->setTrigger("ToReload");
        }
    }
}

void HeroController::ToShowSlowBullet() {
    for (engine::Animator* animator : {heroAnimator(), _operAnim.get()}) {
        if (animator != nullptr) {
            // A leftover cover request could pull the animator back out of the shot pose, so it is
            // dropped first.
            animator->resetTrigger("ToCover");
            animator->setTrigger("ToShot");
        }
    }
}

bool HeroController::OpenForAttackSniper() const {
    if (const CameraControll* camera = rig();
        camera != nullptr && camera->OperState() == CameraControll::StateOperType::aiming) {
        return true;
    }
    return _camFPS.get() != nullptr;
}

void HeroController::SetHeroMeshState(bool state) {
    // Shows or hides the first two children by index, so their order in the hierarchy matters; a
    // missing child is skipped.
    for (int index = 0; index < 2; ++index) {
        if (engine::Transform* child = transform().child(index)) {
            child->gameObject().setActive(state);
        }
    }
}

// --- Hits ------------------------------------------------------------------------------------------------------

bool HeroController::exposed() const {
    if (const CameraControll* camera = rig(); camera != nullptr && camera->ReadyToAttack()) {
        return true;
    }
    return _camFPS.get() != nullptr;
}

// The damage argument is ignored: takeHit derives the loss from full health. Nothing is counted
// after a win or while the slow bullet runs.
void HeroController::setDamage(int /*dam*/, const glm::vec3& startOfTheShot, bool isGrenade, bool isSniper) {
    const GameController* gc = controller();
    if (gc != nullptr && (gc->LevelWIN() || gc->SlowBulletStart)) {
        return;
    }
    // A fallen hero has been reported once; later shots at the body change nothing.
    if (_heroDead) {
        return;
    }
    const bool open = exposed();
    // A sniper's shot counts even in cover. In the open a grenade counts at once and an ordinary
    // shot when the delay has run out. Behind cover a grenade counts if GranateDamageOnWall is
    // set, and an ordinary shot is dropped.
    const bool counted = isSniper || (open && (isGrenade || _timerToDamageHeroInner <= 0.0f)) ||
                         (!open && isGrenade && StaticSetting::GranateDamageOnWall);
    if (counted) {
        takeHit(startOfTheShot);
    } else if (isGrenade) {
        // A grenade that lands while the hero is behind cover only jolts the view.
        if (engine::Camera* camera = engine::Camera::main()) {
            if (CameraShake* jitter = camera->getComponent<CameraShake>()) {
                jitter->Shake();
            }
        }
    }
}

void HeroController::takeHit(const glm::vec3& startOfTheShot) {
    playSound("sound/Impact_hero/bullet_impact_body_flesh_" + std::to_string(engine::Random::range(1, 4)));
    // Single precision on purpose: an eighth of 100 truncates to 12, so the eighth hit leaves 4 and kills.
    const int loss = static_cast<int>(GetAbConfigHpDamage() * static_cast<float>(_maxHP));
    // Subtracting in 64 bits avoids overflow, and the upper bound is kept at zero or more because
    // std::clamp requires its bounds in order.
    _currHP = clampToInt(std::clamp<std::int64_t>(static_cast<std::int64_t>(_currHP) - loss, 0, std::max(_maxHP, 0)));
    // Restarting the delay spaces out ordinary hits; without it, each shot that follows in the
    // same exposure would count.
    _timerToDamageHeroInner = _timerToDamageHero;
    if (CamShake* shake = CamShake::Instance.get()) {
        shake->Shake(ShakeType::Hero_hit, false, glm::vec3(0.0f));
    }
    const GameController* gc = controller();
    if (gc == nullptr || gc->gameType == Types::Sniper) {
        if (CameraControll* camera = rig()) {
            camera->HitHeroShakeDir(startOfTheShot);
        }
    } else if (gc->gameType != Types::SlowBullet) {
        // No jolt of the view toward the shooter here: a corner of the screen tells the side instead.
        if (MainUI* screen = mainUI()) {
            screen->setDamageHeroUI(startOfTheShot);
        }
    }
    if (HeroHealBar* bar = _bar.get()) {
        bar->setUIBar(_currHP, _maxHP);
    }
    if (const MainUI* ui = _mainUI.get()) {
        const engine::GameObject* arrow = ui->hitBar.get();
        if (HitBarUI* hitBar = arrow != nullptr ? arrow->getComponent<HitBarUI>() : nullptr) {
            hitBar->Hit(startOfTheShot);
        }
    }
    engine::Log::info("ABConfig _currHP:", _currHP);
    // Truncation leaves a remainder, so the hero falls at 5 or less. At 110 health a hit takes 13,
    // eight leave 6, and it is the ninth that brings him down.
    if (_currHP <= 5) {
        fall();
    }
}

void HeroController::fall() {
    GameController* gc = controller();
    if (gc != nullptr && gc->gameType == Types::Bonus) {
        if (HandControllerBonus* hands = bonusHands()) {
            hands->dead();
        }
    }
    if (gc != nullptr) {
        gc->heroDead();
    }
    _heroDead = true;
    // The hands' clip is the whole fall in a bonus level, so the ragdoll and escape zone steps
    // below are skipped.
    if (gc != nullptr && gc->gameType == Types::Bonus) {
        return;
    }
    RagdollController* ragdoll = getComponent<RagdollController>();
    if (ragdoll == nullptr) {
        ragdoll = gameObject().getComponentInChildren<RagdollController>(true);
    }
    if (ragdoll != nullptr) {
        ragdoll->EnablePhysics();
    }
    if (engine::GameObject* escape = engine::GameObject::find("Escape_Zone")) {
        engine::destroy(*escape);
    }
}

void HeroController::GrenadeBoom(const engine::Transform& tr) {
    // The grenade's position serves as the shot's origin, which steers the direction shown for the
    // hit.
    setDamage(0, tr.position(), true, false);
}

void HeroController::TimeToDamagePlusKill() {
    // Adds to what is left and is not capped: 0.5 s becomes 2.5 s, and repeated calls stack until
    // the next hit or change of stance.
    _timerToDamageHeroInner += 2.0f;
}

void HeroController::heroResuraction() {
    const GameController* gc = controller();
    if (gc != nullptr && gc->gameType == Types::Bonus) {
        if (HandControllerBonus* hands = bonusHands()) {
            hands->rezuraktion();
        }
        if (MainUI* screen = mainUI()) {
            if (engine::GameObject* row = screen->PistolBullCount()) {
                row->setActive(true);
            }
        }
    } else {
        if (RagdollController* ragdoll = getComponent<RagdollController>()) {
            ragdoll->DisablePhysics();
        }
        if (engine::Animator* animator = heroAnimator()) {
            // The animator is turned on before play, and requests left from before the fall are
            // cleared so that none takes him out of the idle clip.
            animator->setEnabled(true);
            animator->resetTrigger("ToShot");
            animator->resetTrigger("ToCover");
            animator->resetTrigger("ToReload");
            animator->play("Hero_cover_idle");
        }
    }
    _currHP = _maxHP;
    // The magazine is set directly, not through reloadAmo, so the 1.5 s lock cannot refuse it.
    _countAmo = gc != nullptr ? gc->CountAmo() : GetHeroAmmoAmount();
    _heroDead = false;
    // Two seconds more before ordinary shots count again, on top of whatever the countdown holds
    // at the revival.
    _timerToDamageHeroInner += 2.0f;
    if (HeroHealBar* bar = _bar.get()) {
        bar->setUIBar(_currHP, _maxHP);
        bar->enabledBar();
    }
}

// --- Ammunition ------------------------------------------------------------------------------------------------

void HeroController::minusAmo() {
    // The guard stops integer overflow, not an empty magazine: the count can pass below zero, so
    // callers decide when to stop.
    if (_countAmo > std::numeric_limits<int>::min()) {
        --_countAmo;
    }
    if (MainUI* screen = mainUI()) {
        screen->setAmoUI(_countAmo);
    }
}

bool HeroController::ReloadedStart() const noexcept {
    // A negative stamp reads as no refill yet. With a stamp of 10.0 the lock holds until 11.5.
    return reloadedAt_ >= 0.0 && engine::Time::timeAsDouble() - reloadedAt_ < 1.5;
}

void HeroController::reloadAmo() {
    if (ReloadedStart()) {
        return;
    }
    // A time stamp rather than a routine: a hero switched off inside the 1.5 s must not stay locked out of refills.
    reloadedAt_ = engine::Time::timeAsDouble();
    if (MainUI* screen = mainUI()) {
        screen->reloadAmoUi();
    }
    const GameController* gc = controller();
    _countAmo = gc != nullptr ? gc->CountAmo() : GetHeroAmmoAmount();
}

void HeroController::reloadEndAnim() {
    const GameController* gc = controller();
    // Bonus levels keep the reload state in the first-person camera, other levels in the rig, so
    // the end of the clip is passed to whichever applies.
    if (gc != nullptr && gc->gameType == Types::Bonus) {
        CameraControllFps* camera = _camFPS.get();
        if (camera == nullptr) {
            camera = EntitiesLocator::Instance().cameraControllFps.get();
        }
        if (camera != nullptr) {
            camera->reloadEnd();
        }
        return;
    }
    if (CameraControll* camera = rig()) {
        camera->reloadEnd();
    }
}

void HeroController::playReload() {
    playSound("sound/Hero_riffle/Riffle_reload");
}

// --- Stats -----------------------------------------------------------------------------------------------------

void HeroController::selectRifle(const GameController& gc) {
    const RiflesTemplates* rifles = RiflesTemplates::Instance.get();
    const int id = gc.CurrSkinRiffle();
    const HeroRifles* row = rifles != nullptr ? rifles->GetRifle(id) : nullptr;
    if (row == nullptr && rifles != nullptr && !rifles->heroRifles.empty()) {
        // The id comes from the save or a shop; a table shorter than the id range gets the first rifle.
        engine::Log::error("Rifle ", id, " has no row in the rifle table; the hero carries rifle 0");
        row = &rifles->heroRifles.front();
    }
    // There is no row here when the table is missing or empty. hasRifleRow_ then sends the stat
    // getters to the controller's values, so the blank template's numbers are not used while a
    // controller exists.
    if (row == nullptr) {
        engine::Log::warning("This level has no rifle table; the hero uses the level's own values");
        rifleTemplate = HeroRifles{};
        hasRifleRow_ = false;
    } else {
        // A copy, so later changes to the table reach the hero at the next UpdateHeroParams.
        rifleTemplate = *row;
        hasRifleRow_ = true;
    }
    // Looked up after the rifle is chosen, since the rifle names its recoil type.
    const RecoilTemplates* recoils = RecoilTemplates::Instance.get();
    const game::RecoilTemplate* recoil =
        recoils != nullptr ? recoils->GetTemplateByType(rifleTemplate.recoilType) : nullptr;
    if (recoil != nullptr) {
        recoilTemplate = *recoil;
        return;
    }
    if (recoils == nullptr) {
        engine::Log::warning("This level has no recoil table; the rifle kicks with the default recoil");
    } else {
        engine::Log::error("No recoil row \"", recoilTypeName(rifleTemplate.recoilType),
                           "\" in this level; the rifle kicks with the default recoil");
    }
    recoilTemplate = game::RecoilTemplate{};
    recoilTemplate.name = std::string(recoilTypeName(rifleTemplate.recoilType));
}

void HeroController::UpdateHeroParams() {
    _gc = GameController::gameController;
    GameController* gc = _gc.get();
    if (gc == nullptr) {
        return;
    }
    if (rifleLevel(gc->gameType)) {
        if (!_an) {
            _an = engine::Ref<engine::Animator>(getComponent<engine::Animator>());
        }
        // The rifle must be selected first: damage, ammunition and, on Sniper levels, reload speed
        // are worked out below from its row.
        selectRifle(*gc);
        _damage = GetDamagePower();
        const HeroController* registered = EntitiesLocator::Instance().heroController.get();
        if (engine::Animator* animator = _an.get()) {
            animator->setFloat("reloadSpeed", (registered != nullptr ? registered : this)->GetReloadSpeed());
        }
        // Stored in the controller because reloadAmo and heroResuraction take the magazine size
        // from there.
        gc->CountAmo(GetHeroAmmoAmount());
    } else if (gc->gameType == Types::Bonus) {
        if (engine::Camera* camera = engine::Camera::main()) {
            _camFPS = engine::Ref<CameraControllFps>(camera->getComponent<CameraControllFps>());
        }
    } else if (engine::GameObject* rifleHolder = riffle.get()) {
        rifleHolder->setActive(false);
    }
    if (!_mainUI) {
        if (const engine::GameObject* canvas = engine::GameObject::find("Canvas")) {
            _mainUI = engine::Ref<MainUI>(canvas->getComponent<MainUI>());
        }
    }
    if (MainUI* screen = _mainUI.get()) {
        screen->reloadAmoUi();
    }
}

int HeroController::GetHealth() const {
    const GameController* gc = controller();
    if (gc == nullptr) {
        // Keeps a maximum already set, and starts from 100 otherwise.
        return _maxHP > 0 ? _maxHP : 100;
    }
    if (gc->gameType == Types::Sniper) {
        // Level 1 is the base of 100 and each further level adds 10, so level 4 gives 130.
        return clampToInt(100 + 10 * (static_cast<std::int64_t>(gc->HeroHealthLevel()) - 1));
    }
    return gc->StartHeroHealth();
}

int HeroController::GetDamagePower() const {
    const GameController* gc = controller();
    if (gc == nullptr) {
        return _damage;
    }
    if (rifleLevel(gc->gameType) && hasRifleRow_) {
        // Level 1 adds nothing and each level above it adds 15: a row damage of 40 at level 3
        // gives 70.
        const float power =
            rifleTemplate.damage + 15.0f * static_cast<float>(static_cast<std::int64_t>(gc->HeroDamageLevel()) - 1);
        return clampToInt(GameController::roundHalfToEven(static_cast<double>(power)));
    }
    return gc->StartHeroDamage();
}

float HeroController::GetReloadSpeed() const {
    const GameController* gc = controller();
    if (gc == nullptr) {
        return rifleTemplate.reloadSpeed;
    }
    if (gc->gameType == Types::Sniper && hasRifleRow_) {
        // 1.0 is the controller's neutral speed: a row of 1.2 and a controller value of 1.5 give
        // 1.7. SlowBullet levels skip the row here, unlike for damage and ammunition.
        return rifleTemplate.reloadSpeed + (gc->ReloadSpeed() - 1.0f);
    }
    return gc->ReloadSpeed();
}

float HeroController::GetFovChangeSpeed() const {
    const GameController* gc = controller();
    if (gc == nullptr) {
        return rifleTemplate.aimSpeed;
    }
    if (gc->gameType == Types::Sniper && hasRifleRow_) {
        // 30 is neutral, and a lower AimSpeed() lowers the result by the difference: a row value
        // of 28 with 25 gives 23.
        return rifleTemplate.aimSpeed - (30.0f - gc->AimSpeed());
    }
    return gc->AimSpeed();
}

int HeroController::GetHeroAmmoAmount() const {
    const GameController* gc = controller();
    std::int64_t amount = rifleTemplate.ammo;
    if (gc != nullptr) {
        // A BulletRifl() of 4 is neutral: a row of 6 with BulletRifl() at 5 gives 7. Without a
        // rifle row the controller's number stands alone.
        amount = rifleLevel(gc->gameType) && hasRifleRow_
                     ? static_cast<std::int64_t>(rifleTemplate.ammo) + gc->BulletRifl() - 4
                     : static_cast<std::int64_t>(gc->BulletRifl());
    }
    // Never negative, and capped at MaxBulletLevel, whatever the upgrades add up to.
    return static_cast<int>(std::clamp<std::int64_t>(amount, 0, StaticSetting::MaxBulletLevel));
}

float HeroController::GetAbConfigHpDamage() const {
    // Zero counts as 8, which keeps it out of the division. A value of 4 would give 0.25, or 25
    // points from 100 health.
    const float value =
        _heroABConfigDamage == 8 || _heroABConfigDamage == 0 ? 0.125f : 1.0f / static_cast<float>(_heroABConfigDamage);
    engine::Log::info("ABConfig _dam:", value);
    return value;
}

void HeroController::describe(engine::ComponentDescriptor& descriptor) {
    descriptor.field("hat", &HeroController::hat)
        .field("riffle", &HeroController::riffle)
        .method("reloadEndAnim", &HeroController::reloadEndAnim)
        .method("playReload", &HeroController::playReload)
        .method("startToSniper", &HeroController::startToSniper)
        .method("goToCover", &HeroController::goToCover)
        .method("checkToReload", &HeroController::checkToReload)
        .method("ToShowSlowBullet", &HeroController::ToShowSlowBullet)
        .method("reloadAmo", &HeroController::reloadAmo)
        .method("minusAmo", &HeroController::minusAmo)
        .method("heroResuraction", &HeroController::heroResuraction)
        .method("UpdateHeroParams", &HeroController::UpdateHeroParams)
        .method("TimeToDamagePlusKill", &HeroController::TimeToDamagePlusKill);
}

REGISTER_COMPONENT(HeroController);

} // namespace game
