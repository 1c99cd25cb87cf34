/*
 * Runs an opponent from patrol through alarm and shooting to death. Init gathers the hero, hit
 * points, looks, agent and animator; frameStep then picks one movement method per frame from the
 * alarm state and the role. Shooting is driven by animation: a "shot" trigger plays a clip, whose
 * events call effectShotPlay and shotEnd, and shotEnd schedules the next trigger. Hits enter
 * through addDamage or addDamageExplosuv and end in dead, which informs wave managers, level and
 * hero. _isShotting, _isIdle and _isSearche tell the movement methods to hold back, and the
 * routines clear them after their waits.
 */
#include "game/opponents/Human.h"

#include "engine/ComponentRegistry.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/Strings.h"
#include "engine/Time.h"
#include "engine/anim/Animator.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/Texture.h"
#include "engine/ui/Text.h"
#include "game/hero/BulletTrailEffect.h"
#include "game/hero/CamShake.h"
#include "game/hero/HeroController.h"
#include "game/level/EntitiesLocator.h"
#include "game/level/GameController.h"
#include "game/level/SoundControll.h"
#include "game/opponents/EnemyHideManager.h"
#include "game/opponents/MeshConteiner.h"
#include "game/opponents/RagdollController.h"
#include "game/opponents/WaveManager.h"
#include "game/ui/HealthBar.h"
#include "game/ui/MainUI.h"

#include <algorithm>
#include <string>
#include <string_view>

namespace game {
namespace {

using Types = GameController::GameTypes;

using engine::contains;
using engine::lower;

// A "Canvas" object without a MainUI is no failure: the locator's screen is the second choice, and
// it may be empty, so callers check the result.
MainUI* levelScreen() {
    if (const engine::GameObject* canvas = engine::GameObject::find("Canvas")) {
        if (MainUI* screen = canvas->getComponent<MainUI>()) {
            return screen;
        }
    }
    return EntitiesLocator::Instance().mainUI.get();
}

engine::SkinnedMeshRenderer* bodyRendererOf(const engine::GameObject* body, const engine::GameObject& figure) {
    const engine::GameObject* holder = body != nullptr ? body : &figure;
    return holder->getComponentInChildren<engine::SkinnedMeshRenderer>(true);
}

// An empty name keeps the present texture. Only the first material is changed, so further
// materials on the body keep theirs.
void setMainTexture(engine::SkinnedMeshRenderer& renderer, const std::string& textureName) {
    if (textureName.empty()) {
        return;
    }
    const std::vector<std::shared_ptr<engine::Material>>& materials = renderer.materials();
    if (!materials.empty() && materials.front()) {
        materials.front()->setTexture("_MainTex", engine::Texture::find(textureName));
    }
}

} // namespace

// --- Set-up -------------------------------------------------------------------------------------------------------

void Human::Start() {
    Init();
}

void Human::Init() {
    // Start and EnableEnemyFromWaveManager can both get here, in either order. A second run would
    // refill the hit points and add another health bar.
    if (isInit) {
        return;
    }
    isInit = true;
    _gc = GameController::gameController;
    GameController* controller = _gc.get();
    if (controller != nullptr) {
        // The hero named by the level controller is preferred, and the locator is asked only when
        // that gives none. Hit points depend on the hero's power, so this has to come first.
        if (const engine::GameObject* heroObject = controller->hero.get()) {
            _hero = engine::Ref<HeroController>(heroObject->getComponent<HeroController>());
        }
    }
    if (!_hero) {
        _hero = EntitiesLocator::Instance().heroController;
    }
    if (controller != nullptr) {
        // Single precision on purpose: the truncation decides whether a figure survives one body shot.
        const float power = static_cast<float>(heroDamagePower());
        // In a sniper level, power 80 gives 96 hit points, so one body shot of 80 leaves 16 and a
        // second one kills. Other levels use the controller's fixed number.
        int hitPoints = controller->gameType == Types::Sniper ? static_cast<int>(power * 1.2f) : controller->maxHPEnemy;
        // A boss replaces that number in either kind of level. Power 80 gives exactly
        // BossMaxHPEnemy; power 130 gives one and a half times as much, so 400 becomes 600.
        if (humanBanditType == HumanBanditType::boss) {
            hitPoints =
                static_cast<int>(((power - 80.0f) / 100.0f + 1.0f) * static_cast<float>(controller->BossMaxHPEnemy));
        }
        _maxHP = hitPoints;
        _currHP = hitPoints;
        _damage = controller->damageEnemy;
    }
    setMesh();

    anim = engine::Ref<engine::Animator>(getComponent<engine::Animator>());
    _ai = engine::Ref<engine::NavMeshAgent>(getComponent<engine::NavMeshAgent>());
    if (engine::NavMeshAgent* agent = _ai.get()) {
        agent->speed = speed;
    }
    // The weapon is taken to be the parent of the muzzle effect. It is remembered now so that dead
    // can drop it later.
    if (const engine::ParticleSystem* muzzle = effectShot.get()) {
        if (engine::Transform* weapon = muzzle->transform().parent()) {
            _weapon = engine::Ref<engine::GameObject>(weapon->gameObject());
        }
    }
    // The stored numbers are positions in the container's child list, not objects. effectShotPlay
    // passes them back to child, so the order of these children must not change during the level.
    if (engine::GameObject* container = engine::GameObject::find("targetForShot")) {
        _targetForShotContayner = engine::Ref<engine::Transform>(container->transform());
        const std::vector<engine::Transform*>& points = container->transform().children();
        for (int i = 0; i < static_cast<int>(points.size()); ++i) {
            if (!contains(points[static_cast<std::size_t>(i)]->gameObject().name(), "collider")) {
                _idForShot.push_back(i);
            }
        }
    }
    if (humanType != HumanType::idle && !wayPoints.empty()) {
        // The authored start index may lie outside the route, so it is brought into range before
        // it is used: with three points, 7 becomes 2.
        wayPointInner = std::clamp(wayPointInner, 0, static_cast<int>(wayPoints.size()) - 1);
        setDestination(wayPoints[static_cast<std::size_t>(wayPointInner)].get());
    }
    _yStart = transform().position().y;
    if (humanType == HumanType::idle) {
        trigger("pointStay");
    }
    // The bar hangs 2.4 units above the root as a child, so it follows the figure. It learns its
    // owner before it is switched off, and loseHitPoints reaches it through _healbar.
    if (const engine::Prefab* barTemplate = engine::Resources::load("prebaf/UI/HealthBar")) {
        engine::GameObject& bar =
            engine::instantiate(*barTemplate, transform().position() + glm::vec3(0.0f, 2.4f, 0.0f),
                                glm::quat(1.0f, 0.0f, 0.0f, 0.0f), &transform());
        if (HealthBar* healthBar = bar.getComponent<HealthBar>()) {
            healthBar->setEnemy(*this);
        }
        bar.setActive(false);
        _healbar = engine::Ref<engine::GameObject>(bar);
    }
    if (controller != nullptr && controller->gameType == Types::SlowBullet) {
        if (MainUI* screen = levelScreen()) {
            screen->AddEnemyArrow(*this);
        }
    }
}

void Human::setMesh() {
    // A chosen hat marks the figure as dressed. getTargetMeshData may have dressed it before Init
    // runs, and a second random draw would make it differ from what was already shown.
    if (hatToThrow) {
        return;
    }
    engine::GameObject* holder = hatObj.get();
    // Shielded figures and those without random looks keep their authored meshes. The whole hat
    // holder then becomes the hat that can be thrown.
    if (DefenseEnable || !_randomMesh) {
        if (holder != nullptr) {
            holder->setActive(true);
            hatToThrow = hatObj;
        }
        return;
    }
    // A scene without the mesh store keeps its authored meshes; the hats are still chosen by role.
    MeshConteiner* store = MeshConteiner::meshCont.get();
    engine::SkinnedMeshRenderer* body = bodyRendererOf(bodyMesh.get(), gameObject());
    if (store != nullptr && body != nullptr && !store->meshBandits.empty()) {
        body->setSharedMesh(store->meshBandits[static_cast<std::size_t>(
            engine::Random::range(0, static_cast<int>(store->meshBandits.size())))]);
    }
    const bool marked = humanBanditType == HumanBanditType::target || humanBanditType == HumanBanditType::boss;
    if (marked) {
        // A target or boss wears one randomly picked child of the holder, and only that child
        // comes off later. A holder without children serves as the hat itself.
        if (holder != nullptr && holder->transform().childCount() > 0) {
            const int pick = engine::Random::range(0, holder->transform().childCount());
            engine::GameObject& chosen = holder->transform().child(pick)->gameObject();
            chosen.setActive(true);
            hatToThrow = engine::Ref<engine::GameObject>(chosen);
        } else if (holder != nullptr) {
            holder->setActive(true);
            hatToThrow = hatObj;
        }
        if (store != nullptr && body != nullptr) {
            if (humanBanditType == HumanBanditType::target && !store->texureSkins.empty()) {
                setMainTexture(*body, store->texureSkins[static_cast<std::size_t>(
                                          engine::Random::range(0, static_cast<int>(store->texureSkins.size())))]);
            } else if (humanBanditType == HumanBanditType::boss) {
                setMainTexture(*body, store->bossSkinn);
            }
        }
        if (humanBanditType == HumanBanditType::boss) {
            if (MainUI* screen = levelScreen()) {
                screen->setBossUi();
            }
        }
        return;
    }
    if (holder == nullptr) {
        return;
    }
    // Ordinary figures throw the whole holder. The random head mesh only changes how it looks, so
    // without a store the hat can still come off.
    hatToThrow = hatObj;
    if (store != nullptr && !store->meshBanditHeads.empty()) {
        if (auto* filter = holder->getComponentInChildren<engine::MeshFilter>(true)) {
            filter->setSharedMesh(store->meshBanditHeads[static_cast<std::size_t>(
                engine::Random::range(0, static_cast<int>(store->meshBanditHeads.size())))]);
        }
    }
}

Human::TargetMeshData Human::getTargetMeshData() {
    // Before Init the looks are not settled yet, so they are drawn here; the later Init then finds
    // the hat chosen and keeps it.
    if (!isInit) {
        setMesh();
    }
    // Without an authored body the renderer is looked up under the figure itself.
    return {hatToThrow, bodyMesh ? bodyMesh : engine::Ref<engine::GameObject>(gameObject())};
}

// --- Per frame ----------------------------------------------------------------------------------------------------

void Human::Update() {
    frameStep();
}

void Human::frameStep() {
    // The order matters: a dead figure skips even the pause handling, and a paused one takes no
    // step. Before the alarm a boss patrols like the others.
    if (_isDead) {
        return;
    }
    const GameController* controller = _gc.get();
    if (_pause.follow(controller != nullptr && controller->pause, _ai.get(), anim.get())) {
        return;
    }
    if (!_isAttempt) {
        patrolStep();
    } else if (humanBanditType == HumanBanditType::boss) {
        bossStep();
    } else {
        routeStep();
    }
}

void Human::patrolStep() {
    if (humanType == HumanType::idle || !_ai || wayPoints.empty()) {
        return;
    }
    // The same three conditions open the next step as on the other routes: near the point, not
    // standing, and the lock after the last destination expired.
    if (remainingDistance() >= kArrivalDistance || _isIdle || _isSearche) {
        return;
    }
    heightSnap();
    // The patrol is a ring: with three points, index 2 is followed by 0.
    wayPointInner = (wayPointInner + 1) % static_cast<int>(wayPoints.size());
    setDestination(wayPoints[static_cast<std::size_t>(wayPointInner)].get());
    searchPath();
    _isSearche = true;
    // The next destination is already set at this point; the stop only takes the speed away.
    // StayEnd therefore just has to restore the speed for the walk to go on.
    if (humanType == HumanType::walkAndStop && stayWaitSecond != 0.0f) {
        trigger("pointStay");
        _isIdle = true;
        setAgentSpeed(0.0f);
        startRoutine(StayEnd(stayWaitSecond));
    }
    startRoutine(CancelSearh(stayWaitSecond));
}

void Human::routeStep() {
    // Once _isShotting is set the route is finished for this figure. The two idle roles never walk
    // a route after the alarm.
    if (_isShotting || humanBanditType == HumanBanditType::idleShot ||
        humanBanditType == HumanBanditType::idleNOTSHOT) {
        return;
    }
    if (wayPointsBandit.empty() || remainingDistance() >= kArrivalDistance || _isIdle || _isSearche) {
        return;
    }
    heightSnap();
    const int count = static_cast<int>(wayPointsBandit.size());
    // The index is clamped before use because a route may be shorter than the stored position.
    wayPointBanditInner = std::clamp(wayPointBanditInner, 0, count - 1);
    const engine::Transform* current = wayPointsBandit[static_cast<std::size_t>(wayPointBanditInner)].get();
    // The name is lowered first, so both "Point_H" and "point_h1" mark a hide point. The test
    // looks at the point just reached, before the index moves on.
    if (current != nullptr && contains(lower(current->gameObject().name()), "_h")) {
        // A hide point: the pose is held for good; only a revival makes the figure shoot.
        playAttemptIdle();
        setAgentSpeed(0.0f);
        _isShotting = true;
        lookAt();
        return;
    }
    if (wayPointBanditInner + 1 < count) {
        ++wayPointBanditInner;
        setDestination(wayPointsBandit[static_cast<std::size_t>(wayPointBanditInner)].get());
        searchPath();
        _isSearche = true;
        // A runNonStop figure, or one with no waiting time, skips the stand and goes on at its
        // present speed. The lock is set in both cases.
        if (humanBanditType != HumanBanditType::runNonStop && stayWaitSecondBandit != 0.0f) {
            trigger("pointStay");
            _isIdle = true;
            setAgentSpeed(0.0f);
            startRoutine(StayEnd(stayWaitSecondBandit));
        }
        startRoutine(CancelSearh(1.0f));
        return;
    }
    // The last point is reached. _isShotting is set even for figures that escape without firing,
    // because it is what stops this method from handling the same arrival again.
    _isShotting = true;
    setAgentSpeed(0.0f);
    if (humanBanditType == HumanBanditType::civil || (humanBanditType == HumanBanditType::target && _targetInEscape)) {
        trigger("targetInEscape");
        trigger("pointStay");
        return;
    }
    trigger("shot");
    lookAt();
}

void Human::bossStep() {
    if (_isShotting) {
        // effectShotPlay raises the counter, so the pause begins after the third shot. _waitBoss
        // keeps the following frames from starting more pauses while the first one runs.
        if (_bossShotCount > 2 && !_waitBoss) {
            _waitBoss = true;
            startRoutine(bossPause());
        }
        lookAt();
        return;
    }
    if (wayPointsBandit.empty() || remainingDistance() >= kBossArrivalDistance || _isIdle || _isSearche) {
        return;
    }
    heightSnap();
    // The index moves on at arrival, but the destination is given only after the volley, in
    // bossPause. The boss thus fires from the point it has just reached.
    wayPointBanditInner = (wayPointBanditInner + 1) % static_cast<int>(wayPointsBandit.size());
    setAgentSpeed(0.0f);
    _isShotting = true;
    trigger("shot");
}

engine::Routine Human::bossPause() {
    co_await engine::Wait{1.0f};
    // Released before the death check, so the flag does not stay set after the wait.
    _waitBoss = false;
    if (_isDead) {
        co_return;
    }
    // Without this reset shotEnd would keep refusing to schedule shots after the third one, and
    // the next volley would end after its first.
    _bossShotCount = 0;
    if (wayPointsBandit.empty()) {
        // Without a route the boss fires its next volley from where it stands.
        trigger("shot");
        co_return;
    }
    setAgentSpeed(speedWhenGoToShot);
    wayPointBanditInner = std::clamp(wayPointBanditInner, 0, static_cast<int>(wayPointsBandit.size()) - 1);
    setDestination(wayPointsBandit[static_cast<std::size_t>(wayPointBanditInner)].get());
    searchPath();
    _isSearche = true;
    // Clearing the flag hands control back to the walking half of bossStep. The lock set just
    // above keeps it from taking the old position for an arrival.
    _isShotting = false;
    trigger("attempt");
    startRoutine(CancelSearh(1.0f));
}

engine::Routine Human::StayEnd(float seconds) {
    co_await engine::Wait{seconds};
    // A figure that began firing during the stand (the alarm came) keeps its place while it shoots.
    if (humanBanditType == HumanBanditType::idleNOTSHOT || !_ai || _isContinueGame || _isDead || _isShotting) {
        co_return;
    }
    _isIdle = false;
    // An idleShot figure has no route after the alarm, so it leaves the stand without getting its
    // speed back.
    if (_isAttempt && humanBanditType == HumanBanditType::idleShot) {
        co_return;
    }
    // The alarm may have come during the wait, so the speed is chosen by the state at its end and
    // not at its start.
    setAgentSpeed(_isAttempt ? speedWhenGoToShot : speed);
    trigger("goToPoing");
}

engine::Routine Human::CancelSearh(float seconds) {
    co_await engine::Wait{seconds};
    _isSearche = false;
}

// --- Alarm --------------------------------------------------------------------------------------------------------

void Human::attemptStart() {
    // A figure held by a wave manager lets the alarm pass without recording it.
    // EnableEnemyFromWaveManager can therefore raise it later, and it still takes full effect.
    if (_isAttempt || waitPack) {
        return;
    }
    _isAttempt = true;
    if (_isDead) {
        return;
    }
    // The two idle roles stay in place and are settled here; the other roles go on to their routes
    // below.
    switch (humanBanditType) {
    case HumanBanditType::idleShot:
        openFire();
        return;
    case HumanBanditType::idleNOTSHOT:
        setAgentSpeed(0.0f);
        playAttemptIdle();
        return;
    default:
        break;
    }
    if (!wayPointsBandit.empty()) {
        wayPointBanditInner = 0;
        setDestination(wayPointsBandit.front().get());
        searchPath();
        setAgentSpeed(speedWhenGoToShot);
        startRoutine(CancelSearh(1.0f));
        trigger("attempt");
        return;
    }
    // Without a route only a target or boss opens fire on the spot. Other roles are alarmed but
    // keep still.
    if (humanBanditType == HumanBanditType::target || humanBanditType == HumanBanditType::boss) {
        openFire();
    }
}

void Human::openFire() {
    _isShotting = true;
    setAgentSpeed(0.0f);
    trigger("shot");
    lookAt();
}

// Unlike openFire this also disables the agent, so later calls to setDestination and searchPath
// have no effect.
void Human::stopAndShot() {
    if (_isShotting || _isDead) {
        return;
    }
    _isShotting = true;
    setAgentSpeed(0.0f);
    stopNavigation();
    trigger("shot");
    lookAt();
}

void Human::lookAt() {
    if (const HeroController* hero = _hero.get()) {
        transform().lookAt(hero->transform().position());
        // The figure is turned now and once more a frame later, with the hero's position at that
        // time.
        startRoutine(lookAtNextFrame());
    }
}

engine::Routine Human::lookAtNextFrame() {
    co_await engine::NextFrame{};
    if (const HeroController* hero = _hero.get(); hero != nullptr && !_isDead) {
        transform().lookAt(hero->transform().position());
    }
}

void Human::playAttemptIdle() {
    if (engine::Animator* animator = anim.get()) {
        animator->play(attempIdleType == HumanAttempIdleTypeEnum::aim ? "attempt_aim" : "attempt_behind_shelter");
    }
}

// --- Shooting -----------------------------------------------------------------------------------------------------

void Human::effectShotPlay() {
    engine::ParticleSystem* muzzle = effectShot.get();
    // An unarmed figure has nothing to fire, whatever its clip raises.
    if (_isDead || muzzle == nullptr) {
        return;
    }
    const GameController* controller = _gc.get();
    // While the slow bullet is in flight the shot is silent. Otherwise the clip family follows
    // usesRifleSound, and the bonus level plays it at pitch 0.6.
    if (controller == nullptr || !controller->SlowBulletStart) {
        if (SoundControll* sound = SoundControll::sound.get()) {
            const std::string clip = std::string(usesRifleSound() ? "sound/Enemy_riffle/Enemy_rifle_"
                                                                  : "sound/Enemy_pistol/Enemy_revolver_") +
                                     std::to_string(engine::Random::range(1, 3));
            const bool slow = controller != nullptr && controller->SlowBulletBonusLevelStart;
            sound->playSound(clip, 1.0f, 0.0f, &gameObject(), slow ? 0.6f : 1.0f);
        }
    }
    muzzle->play();
    // Counted for all shooters, though only the boss logic reads it, in bossStep and shotEnd.
    ++_bossShotCount;

    // The aim of the previous shot is cleared first, so that a shot without a valid point goes to
    // the hero and not to an old target.
    _targetForShot.reset();
    if (const engine::Transform* container = _targetForShotContayner.get();
        container != nullptr && !_idForShot.empty()) {
        const int pick =
            _idForShot[static_cast<std::size_t>(engine::Random::range(0, static_cast<int>(_idForShot.size())))];
        if (const engine::Transform* point = container->child(pick)) {
            _targetForShot = engine::Ref<engine::GameObject>(point->gameObject());
        }
    }
    const glm::vec3 from = muzzle->transform().position();
    if (const engine::Prefab* tracerTemplate = engine::Resources::load("prebaf/VFX/Bullet")) {
        engine::GameObject& tracer =
            engine::instantiate(*tracerTemplate, from, transform().rotation(), transform().parent());
        if (BulletTrailEffect* trail = tracer.getComponent<BulletTrailEffect>()) {
            // The aim points serve the look of the tracer alone. The damage below is scheduled
            // whichever point was picked, and even if no tracer could be loaded.
            if (engine::GameObject* aim = _targetForShot.get()) {
                trail->setVector(*aim);
            } else if (const HeroController* hero = _hero.get()) {
                trail->setVector(hero->transform().position());
            }
        }
    }
    startRoutine(hitHeroLater(_damage, from));
}

// The hit lands once the tracer has flown; the shooter's death does not call it back.
engine::Routine Human::hitHeroLater(int damage, glm::vec3 from) {
    co_await engine::Wait{kShotDelay};
    // The hero is asked for after the wait, since it may be gone by then.
    if (HeroController* hero = _hero.get()) {
        // Not a grenade, not a sniper shot: the hero decides whether it counts.
        hero->setDamage(damage, from, false, false);
    }
}

void Human::shotEnd() {
    if (_isDead) {
        return;
    }
    // After the level has ended no further shot is scheduled, which breaks the chain of clips.
    if (const GameController* controller = _gc.get(); controller != nullptr && controller->LevelEnd()) {
        return;
    }
    // The boss stops after three shots and leaves the next volley to bossPause.
    if (humanBanditType == HumanBanditType::boss && _bossShotCount > 2) {
        return;
    }
    // The pause varies by up to 15 percent either way, so that a group does not fire in step: a
    // shotWait of 2 gives between 1.7 and 2.3 seconds.
    const float jitter = engine::Random::range(-shotWait, shotWait) * 0.15f;
    startRoutine(shotPause(shotWait + jitter));
}

engine::Routine Human::shotPause(float seconds) {
    co_await engine::Wait{seconds};
    if (!_isDead) {
        reloadStep();
    }
}

void Human::reloadStep() {
    // With _shotToReloadRifl at 3 and the counter at 0, three calls fire and the fourth makes a
    // rifleman reload and start again at 0. Other figures fire on that call too and never reload.
    if (_shotToReloadRiflInner < _shotToReloadRifl) {
        ++_shotToReloadRiflInner;
        trigger("shot");
    } else if (isRifleman()) {
        trigger("reload");
        _shotToReloadRiflInner = 0;
    } else {
        ++_shotToReloadRiflInner;
        trigger("shot");
    }
}

void Human::continueShot() {
    if (_isDead) {
        return;
    }
    _targetInEscape = false;
    lookAt();
    reloadStep();
    setAgentSpeed(0.0f);
    _isShotting = true;
    // The flag makes a StayEnd still waiting from before give up; it would otherwise set the
    // figure walking while it shoots.
    _isContinueGame = true;
}

bool Human::isRifleman() const {
    const engine::ParticleSystem* muzzle = effectShot.get();
    // The rifle is recognised by the name of the muzzle effect, with this spelling and case.
    // usesRifleSound looks at the figure's name instead, so the two can disagree.
    return muzzle != nullptr && contains(muzzle->gameObject().name(), "Riffle");
}

bool Human::usesRifleSound() const {
    return humanBanditType == HumanBanditType::boss || contains(gameObject().name(), "rifl");
}

// --- Hits ---------------------------------------------------------------------------------------------------------

bool Human::IsHeadShotHit(const engine::RaycastHit& hit) {
    const engine::Transform* part = hit.transform();
    // The struck collider tells the body part more exactly than the hit's own transform, which
    // serves when no collider is given.
    if (const engine::Collider* collider = hit.collider.get()) {
        part = &collider->transform();
    }
    if (part == nullptr) {
        return false;
    }
    const std::string& name = part->gameObject().name();
    if (name == "head" || name == "Hat_Mesh") {
        return true;
    }
    // Hats of marked figures lie two levels below "Targets_hats": the part, its parent, then that
    // holder. A part with a shorter chain is no hat.
    const engine::Transform* parent = part->parent();
    const engine::Transform* grandparent = parent != nullptr ? parent->parent() : nullptr;
    return grandparent != nullptr && grandparent->gameObject().name() == "Targets_hats";
}

void Human::addDamage(const engine::RaycastHit* rc, const glm::vec3& gunPos, int damage) {
    // The guard drops further hits for kHitGuard seconds, so one shot that touches several parts
    // costs hit points once.
    if (_isSetDamage || _isDead) {
        return;
    }
    _isSetDamage = true;
    // Hit points are settled first, because the branch below reads _currHP to choose between a
    // wounded and a falling figure.
    const int shown = loseHitPoints(rc, damage);
    engine::Rigidbody* hitBody = rc != nullptr ? rc->rigidbody.get() : nullptr;
    if (_currHP > 0) {
        surviveHit(hitBody, gunPos, shown);
    } else {
        fallFromHit(hitBody, gunPos);
    }
    startRoutine(clearHitGuard());
}

int Human::loseHitPoints(const engine::RaycastHit* rc, int damage) {
    _currHP -= damage;
    const engine::Transform* hitPart = rc != nullptr ? rc->transform() : nullptr;
    const bool shieldPart = hitPart != nullptr && contains(lower(hitPart->gameObject().name()), "brake");
    // A hit on the shield part sets the hit points to half the maximum whatever the damage was:
    // 100 become 50. Other parts of a shielded figure lose the plain damage.
    if (DefenseEnable && shieldPart) {
        _currHP = _maxHP / 2;
    }
    if (engine::GameObject* bar = _healbar.get()) {
        if (HealthBar* healthBar = bar->getComponent<HealthBar>()) {
            healthBar->hideBegin();
        }
    }
    int shown = damage;
    // A shield rules out the head-shot bonus. The plain damage is already taken off here, so
    // headShot only adds its own share.
    if (!DefenseEnable && hitPart != nullptr && IsHeadShotHit(*rc)) {
        shown += headShot(*hitPart, damage);
    }
    _currHP = std::clamp(_currHP, 0, 1000);
    return shown;
}

int Human::headShot(const engine::Transform& hitPart, int damage) {
    GameController* controller = _gc ? _gc.get() : GameController::gameController.get();
    const Types type = controller != nullptr ? controller->gameType : Types::Sniper;
    int extra = damage;
    if (type == Types::Sniper && humanBanditType != HumanBanditType::boss) {
        // A rifle head shot kills any figure but the boss outright; the number shows the plain damage.
        _currHP = 0;
        extra = 0;
    } else {
        // The damage counts a second time: from 100 hit points a hit of 40 leaves 60 in
        // loseHitPoints and 20 here, and the number shown is 80. A slow-bullet level kills at once
        // but shows the doubled number too.
        _currHP -= damage;
        if (type == Types::SlowBullet) {
            _currHP = 0;
        }
    }
    // Only a killing head shot earns the head-shot counter and its effect.
    if (_currHP <= 0 && controller != nullptr) {
        controller->sheadShot(hitPart.position() + 2.0f * glm::vec3(0.0f, 1.0f, 0.0f));
    }
    return extra;
}

void Human::surviveHit(engine::Rigidbody* hitBody, const glm::vec3& gunPos, int shown) {
    // The hat comes off at the first survived hit, whichever part was struck. It is detached
    // before it is pushed, so that it flies free of the figure.
    throwHat();
    pushHat();
    if (DefenseEnable) {
        breakShield(hitBody, gunPos);
    }
    showDamageNumber(shown);
    startRoutine(hitWobble());
}

void Human::breakShield(engine::Rigidbody* hitBody, const glm::vec3& gunPos) {
    if (hitBody != nullptr && contains(lower(hitBody->gameObject().name()), "brake")) {
        // The shield part has to leave kinematic mode before the push and spin, which would
        // otherwise do nothing.
        hitBody->setIsKinematic(false);
        hitBody->addForce(_power * (hitBody->transform().position() - gunPos) + glm::vec3(0.0f, 150.0f, 0.0f),
                          engine::ForceMode::Impulse);
        hitBody->addTorque(glm::vec3(static_cast<float>(engine::Random::range(-50, 50)),
                                     static_cast<float>(engine::Random::range(-50, 50)),
                                     static_cast<float>(engine::Random::range(-50, 50))),
                           engine::ForceMode::Impulse);
    }
    // The shield goes with its first hit, whatever part took it.
    DefenseEnable = false;
}

void Human::showDamageNumber(int shown) {
    const engine::Prefab* textTemplate = engine::Resources::load("prebaf/UI/textDamage");
    if (textTemplate == nullptr) {
        return;
    }
    const engine::Camera* camera = engine::Camera::main();
    // The number takes the camera's rotation so that it faces the player. It hangs under the
    // figure's parent, so it does not turn with the wobble.
    const glm::quat facing = camera != nullptr ? camera->transform().rotation() : glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    engine::GameObject& text = engine::instantiate(*textTemplate, transform().position() + glm::vec3(0.0f, 2.0f, -2.0f),
                                                   facing, transform().parent());
    if (engine::Text* label = text.getComponentInChildren<engine::Text>(true)) {
        label->setText(std::to_string(shown));
    }
}

void Human::fallFromHit(engine::Rigidbody* hitBody, const glm::vec3& gunPos) {
    // Physics is enabled before the push below, because forces do not move kinematic bodies.
    if (RagdollController* ragdoll = getComponent<RagdollController>()) {
        ragdoll->EnablePhysics();
    }
    dead();
    if (hitBody != nullptr) {
        hitBody->addForce(_power * (hitBody->transform().position() - gunPos) + glm::vec3(0.0f, 250.0f, 0.0f),
                          engine::ForceMode::Impulse);
    }
    setAgentSpeed(0.0f);
    stopNavigation();
    throwHat();
    if (CamShake* shake = CamShake::Instance.get()) {
        shake->Vibrate();
    }
}

void Human::addDamageExplosuv(bool skip) {
    if (_isDead) {
        return;
    }
    // A blast kills outright, except for a boss when skip is false.
    if (humanBanditType != HumanBanditType::boss || skip) {
        if (RagdollController* ragdoll = getComponent<RagdollController>()) {
            ragdoll->EnablePhysics();
        }
        throwHat();
        _currHP = 0;
        dead();
        setAgentSpeed(0.0f);
        stopNavigation();
        return;
    }
    // The boss takes twice the hero's power instead: at power 80 it loses 160. With no hit record
    // there is no body part, so neither the head nor the shield rule applies and no body is
    // pushed.
    addDamage(nullptr, transform().position(), 2 * heroDamagePower());
}

engine::Routine Human::hitWobble() {
    const float angle = engine::Random::range(0.0f, 100.0f) > 50.0f ? 4.0f : -4.0f;
    const glm::vec3 axis =
        engine::Random::range(0.0f, 100.0f) > 50.0f ? glm::vec3(0.0f, 1.0f, 0.0f) : glm::vec3(1.0f, 0.0f, 0.0f);
    // Twelve frames turn by 4 degrees each, 48 in all, and twelve turn back. Death ends the wobble
    // halfway, so that it does not turn the ragdoll.
    for (int frame = 0; frame < 24; ++frame) {
        if (_isDead) {
            co_return;
        }
        transform().rotate(axis * (frame < 12 ? angle : -angle), engine::Transform::Space::World);
        co_await engine::NextFrame{};
    }
}

engine::Routine Human::clearHitGuard() {
    co_await engine::Wait{kHitGuard};
    _isSetDamage = false;
}

void Human::throwHat() {
    engine::GameObject* hat = hatToThrow.get();
    // The "Untagged" tag marks a hat already thrown, so a killing hit after a survived one does
    // not detach or queue it again.
    if (hat == nullptr || hat->compareTag("Untagged")) {
        return;
    }
    hat->transform().setParent(transform().parent(), true);
    hat->setTag("Untagged");
    if (EnemyHideManager* cleaner = EntitiesLocator::Instance().enemyHideManager.get()) {
        cleaner->AddObject(*hat);
    }
}

// The hat may have been cleaned away already: a figure must stay killable without it.
void Human::pushHat() {
    engine::GameObject* hat = hatToThrow.get();
    if (hat == nullptr) {
        return;
    }
    if (engine::Rigidbody* body = hat->getComponentInChildren<engine::Rigidbody>(true)) {
        body->setIsKinematic(false);
        body->addForce(glm::vec3(0.0f, 1.0f, 1.0f), engine::ForceMode::Impulse);
    }
}

// --- Death --------------------------------------------------------------------------------------------------------

void Human::dead() {
    if (_isDead) {
        return;
    }
    // The singleton steps in when the figure dies before Init has filled _gc.
    GameController* controller = _gc ? _gc.get() : GameController::gameController.get();
    const bool slowBulletLevel = controller != nullptr && controller->gameType == Types::SlowBullet;
    if (slowBulletLevel) {
        if (MainUI* screen = levelScreen()) {
            screen->RemoveEnemyArrow(*this);
        }
    }
    if (engine::GameObject* bar = _healbar.get()) {
        bar->setActive(false);
    }
    // Set before any notice goes out, so that a listener that reports this death again is stopped
    // by the check at the top.
    _isDead = true;
    // A copy: a manager may release the next figure, which can change what this one holds.
    const std::vector<engine::Ref<WaveManager>> managers = waveManager;
    for (const engine::Ref<WaveManager>& manager : managers) {
        if (WaveManager* live = manager.get()) {
            live->EnemyKilled(*this);
        }
    }
    // The level learns of the death before the objects are queued below, because
    // EnemyHideManager::CanAdd reads its kill counts.
    if (controller != nullptr) {
        switch (humanBanditType) {
        case HumanBanditType::target:
        case HumanBanditType::boss:
            controller->targetIsDead();
            break;
        case HumanBanditType::civil:
            controller->civilIsDead();
            break;
        default:
            controller->enemyIsDead();
            break;
        }
    }
    HeroController* hero = _hero.get();
    if (hero == nullptr) {
        hero = EntitiesLocator::Instance().heroController.get();
    }
    if (hero != nullptr) {
        hero->TimeToDamagePlusKill();
    }
    engine::GameObject* weapon = _weapon.get();
    // A figure killed before Init has no stored weapon yet, so it is found again through the
    // muzzle's parent.
    if (weapon == nullptr && effectShot) {
        if (engine::Transform* parent = effectShot->transform().parent()) {
            weapon = &parent->gameObject();
        }
    }
    if (weapon != nullptr) {
        // The weapon leaves the figure first, so that corpse and weapon can be hidden as separate
        // objects at different times.
        weapon->transform().setParent(transform().parent(), true);
        if (EnemyHideManager* cleaner = EntitiesLocator::Instance().enemyHideManager.get()) {
            cleaner->AddObject(gameObject());
            cleaner->AddObject(*weapon);
        }
    }
    if (slowBulletLevel && controller != nullptr) {
        controller->TryDeleteHelper();
    }
}

// --- Escape and waves ---------------------------------------------------------------------------------------------

void Human::setLoseEscape() {
    _targetInEscape = true;
}

void Human::devEscape() {
    _targetInEscape = true;
    // No shot follows. The flag keeps routeStep from moving the figure and makes a waiting StayEnd
    // give up.
    _isShotting = true;
    setAgentSpeed(0.0f);
    trigger("targetInEscape");
    trigger("pointStay");
}

void Human::SetWaveManager(WaveManager& _waveManager, bool _hide) {
    waveManager.emplace_back(_waveManager);
    // From now on attemptStart ignores the alarm until the figure is released. Several managers
    // may hold one figure, and dead informs each of those still alive.
    waitPack = true;
    if (_hide) {
        gameObject().setActive(false);
    }
}

void Human::EnableEnemyFromWaveManager(bool alarm) {
    waitPack = false;
    gameObject().setActive(true);
    if (alarm) {
        // A figure that was hidden may not have run Start yet. Init has to come before the alarm,
        // which needs the agent, the animator and the hero.
        Init();
        attemptStart();
    }
}

// --- Path agent and animator --------------------------------------------------------------------------------------

void Human::setAgentSpeed(float value) {
    // Speeds pass through _pause like the pause itself in frameStep, so the two do not set the
    // agent independently.
    _pause.setSpeed(value, _ai.get());
}

void Human::setDestination(const engine::Transform* point) {
    engine::NavMeshAgent* agent = _ai.get();
    // The point may be an empty scene reference, and the agent is disabled after death or
    // stopAndShot; the request is then dropped and the old destination stays.
    if (agent == nullptr || point == nullptr || !agent->isActiveAndEnabled()) {
        return;
    }
    agent->setDestination(point->position());
}

void Human::searchPath() {
    if (engine::NavMeshAgent* agent = _ai.get(); agent != nullptr && agent->isActiveAndEnabled()) {
        agent->searchPath();
    }
}

float Human::remainingDistance() const {
    const engine::NavMeshAgent* agent = _ai.get();
    // No agent reads as arrived. patrolStep checks for the agent itself, while routeStep would go
    // on through its points without moving.
    return agent != nullptr ? agent->remainingDistance() : 0.0f;
}

void Human::stopNavigation() {
    if (engine::NavMeshAgent* agent = _ai.get()) {
        agent->setEnabled(false);
    }
}

void Human::heightSnap() {
    const GameController* controller = _gc.get();
    // On levels with real height differences the starting height does not fit the later points, so
    // the figure keeps its current one.
    if (controller != nullptr && controller->Is3DWalking) {
        return;
    }
    glm::vec3 position = transform().position();
    position.y = _yStart;
    transform().setPosition(position);
}

void Human::trigger(const char* name) {
    if (engine::Animator* animator = anim.get(); animator != nullptr && animator->controller() != nullptr) {
        animator->setTrigger(name);
    }
}

int Human::heroDamagePower() const {
    // The power is asked from the hero found in Init, then from the locator's hero, then from the
    // level's setting. The fixed 80 remains for a scene with none of these.
    if (const HeroController* hero = _hero.get()) {
        return hero->GetDamagePower();
    }
    if (const HeroController* hero = EntitiesLocator::Instance().heroController.get()) {
        return hero->GetDamagePower();
    }
    const GameController* controller = GameController::gameController.get();
    return controller != nullptr ? controller->DamageHero() : 80;
}

// effectShotPlay and shotEnd have to stay listed by name, because the clips reach them that way
// and the shooting chain depends on both.
void Human::describe(engine::ComponentDescriptor& descriptor) {
    descriptor.field("humanType", &Human::humanType)
        .field("speed", &Human::speed)
        .field("stayWaitSecond", &Human::stayWaitSecond)
        .field("wayPoints", &Human::wayPoints)
        .field("relaxIdleType", &Human::relaxIdleType)
        .field("humanBanditType", &Human::humanBanditType)
        .field("speedWhenGoToShot", &Human::speedWhenGoToShot)
        .field("stayWaitSecondBandit", &Human::stayWaitSecondBandit)
        .field("shotWait", &Human::shotWait)
        .field("wayPointsBandit", &Human::wayPointsBandit)
        .field("attempIdleType", &Human::attempIdleType)
        .field("hatObj", &Human::hatObj)
        .field("effectShot", &Human::effectShot)
        .field("DefenseEnable", &Human::DefenseEnable)
        .field("bodyMesh", &Human::bodyMesh)
        .field("waveManager", &Human::waveManager)
        .method("Init", &Human::Init)
        .method("attemptStart", &Human::attemptStart)
        .method("stopAndShot", &Human::stopAndShot)
        .method("continueShot", &Human::continueShot)
        .method("effectShotPlay", &Human::effectShotPlay)
        .method("shotEnd", &Human::shotEnd)
        .method("setLoseEscape", &Human::setLoseEscape)
        .method("devEscape", &Human::devEscape);
}

REGISTER_COMPONENT(Human);

} // namespace game
