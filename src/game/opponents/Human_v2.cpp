/*
 * Runs one enemy component that behaves as a route shooter, a grenadier, a sniper or a horseman.
 * An alarm enters through attemptStart and may pass through delay routines before it takes effect.
 * From then on frameStep hands each frame to a single step function chosen by kind. Longer actions
 * such as throws, fades and stops run as coroutines that share flags with those steps: a raised
 * flag makes the step stand back until the routine lowers it. For this reason continueShot has to
 * lower the flags itself after it stops the routines.
 */
#include "game/opponents/Human_v2.h"

#include "engine/ComponentRegistry.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/Strings.h"
#include "engine/Time.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/Tween.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/render/ParticleSystem.h"
#include "game/hero/BulletTrailEffectSniper.h"
#include "game/hero/HeroController.h"
#include "game/level/GameController.h"
#include "game/level/SoundControll.h"
#include "game/opponents/GrenadeLogic.h"
#include "game/opponents/WaitPointHorse.h"
#include "game/ui/GrenadeWaitBar.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

#include <glm/gtc/quaternion.hpp>

namespace game {
namespace {

// The rider's side and arm fades step every 16 ms for 0.2 s.
constexpr float kFadeStep = 0.016f;
constexpr float kFadeTime = 0.2f;
// Thirteen steps fit in a fade (0 to 0.192 s), so 0.1 a step sums to 1.3 and a layer starting at 0
// is full by the tenth. sideFade then writes exact end weights.
constexpr float kSideFadeDelta = 0.1f;
// Over thirteen steps this sums to 1.04, just over a full swing of the arm layer; armFade also
// ends on an exact weight.
constexpr float kArmFadeDelta = 0.08f;
// The saddle pose is sampled at this many seconds per degree of turn toward the hero.
constexpr float kPoseSecondsPerDegree = 0.0166f;
// Seconds between two looks at the watched figure, so its death may be noticed up to 0.4 s late.
constexpr float kDeadHumanLook = 0.4f;

// Does nothing without an animator, a controller or the named parameter, so kinds with different
// controllers can share the calling code.
void resetTriggerOn(engine::Animator* animator, const char* name) {
    if (animator != nullptr && animator->controller() != nullptr && animator->hasParameter(name)) {
        animator->resetTrigger(name);
    }
}

void setBoolOn(engine::Animator* animator, const char* name, bool value) {
    if (animator != nullptr && animator->controller() != nullptr && animator->hasParameter(name)) {
        animator->setBool(name, value);
    }
}

// Gives 0 when there is no controller, the layer is out of range or the state is not found;
// aimFromSaddle reads 0 as "length unknown" and must not divide by it.
float stateLength(const engine::Animator& animator, int layer, std::string_view state) {
    const engine::AnimatorController* controller = animator.controller();
    if (controller == nullptr || layer < 0 || layer >= static_cast<int>(controller->layers().size())) {
        return 0.0f;
    }
    for (const engine::AnimatorState& candidate : controller->layers()[static_cast<std::size_t>(layer)].states) {
        if (candidate.name == state) {
            return candidate.length;
        }
    }
    return 0.0f;
}

} // namespace

// Reads a shot count from a waypoint's name: an 's' followed by digits, with anything after the
// digits ignored. "s3" gives 3 and "s12b" gives 12, while "s" and "start" give nothing, which
// routeStepV2 treats as a point to run past. "s0" is a valid count of zero, not a missing one.
std::optional<int> Human_v2::shotCountOf(std::string_view pointName) {
    if (pointName.size() < 2 || pointName.front() != 's') {
        return std::nullopt;
    }
    int count = 0;
    std::size_t digits = 0;
    // The cast matters because isdigit is undefined for negative char values.
    for (std::size_t i = 1; i < pointName.size() && std::isdigit(static_cast<unsigned char>(pointName[i])); ++i) {
        // Capping at every digit, not once at the end, keeps a long run of digits from growing the
        // count without bound.
        count = std::min(count * 10 + (pointName[i] - '0'), kMaxShotsAtPoint);
        ++digits;
    }
    if (digits == 0) {
        return std::nullopt;
    }
    return count;
}

// --- Set-up -------------------------------------------------------------------------------------------------------

void Human_v2::Awake() {
    if (GrenadeWaitBar* bar = WaitBarAttackObject.get()) {
        bar->Hide();
    }
    if (engine::Transform* start = transform().find("Grenade_start")) {
        _grenadeStart = engine::Ref<engine::Transform>(start);
    }
    if (TypeNewEnemy == TypeNewEnemyEnum::horseMan) {
        // A horseman keeps the hat and body he is authored with, and only rides.
        _randomMesh = false;
        // Without this flag frameStep would hand the horse to the base class and horseStep would
        // not run.
        NewLogicEnemy = true;
        Loop = false;
        // The Inner values are the running counters; the authored ones stay untouched so that each
        // pause and series can be reloaded from them.
        _waitAfterShotHorseInner = _waitAfterShotHorse;
        _waitShotSeriaHorseInner = _waitShotSeriaHorse;
        _shotCountHorseInner = _shotCountHorse;
        if (const engine::Animator* rider = _animHorseMan.get()) {
            _bendLayer = rider->getLayerIndex("Bend");
        }
    }
}

void Human_v2::Start() {
    Human::Start();
    if (TypeNewEnemy == TypeNewEnemyEnum::horseMan && _bendLayer < 0) {
        // The rider's animator may have bound its controller after the horse woke up.
        if (const engine::Animator* rider = _animHorseMan.get()) {
            _bendLayer = rider->getLayerIndex("Bend");
        }
    }
    if (TypeNewEnemy != TypeNewEnemyEnum::sniper) {
        return;
    }
    // Working copies for sniperStep to count down; the authored delays remain as reload values.
    _coverShotInner = coverShot;
    _firstShotInner = firstShot;
    _nextShotInner = nextShot;
    humanType = HumanType::idle;
    humanBanditType = HumanBanditType::idleShot;
    if (engine::Animator* animator = anim.get();
        animator != nullptr && animator->controller() != nullptr && animator->hasParameter("idleType")) {
        animator->setInteger("idleType", upType ? 1 : 2);
    }
    // The aimed shots fly at the hero's chest mark; a hero without one is aimed at where it stands.
    if (const HeroController* hero = _hero.get()) {
        // The mark's position is stored once here, and fireSniperTracer uses that stored point
        // instead of looking the hero up again.
        const engine::Transform* mark = hero->transform().find("forShot");
        _forShot = mark != nullptr ? mark->position() : hero->transform().position();
    }
    facePlayer();
}

// --- Alarm --------------------------------------------------------------------------------------------------------

void Human_v2::attemptStart() {
    // A figure still held back by its wave manager keeps its alarm for the release, which alarms it again.
    if (_attampt_v2 || (waitPack && TypeNewEnemy != TypeNewEnemyEnum::horseMan)) {
        return;
    }
    // Set before any delay begins, so a second alarm during the wait does not start a second
    // routine.
    _attampt_v2 = true;
    // A horseman bypasses startRule, so deadHumanWait and waitForStart do not hold him back; his
    // own start delay does.
    if (TypeNewEnemy == TypeNewEnemyEnum::horseMan) {
        if (_waitAttemtHorsStart > 0.0f) {
            startRoutine(horseStartDelay());
        } else {
            _isAttempt = true;
        }
        return;
    }
    startRule();
}

// Settles the start conditions one at a time. Each wait routine removes its own condition and
// calls back here, so the waits add up: with a figure to outlive and waitForStart at 2, the start
// comes 2 s after that death is noticed. The base alarm runs once neither condition is left.
void Human_v2::startRule() {
    if (deadHumanWait) {
        startRoutine(waitForDeadHuman());
        return;
    }
    if (waitForStart > 0.0f) {
        startRoutine(waitThenStart(waitForStart));
        return;
    }
    Human::attemptStart();
}

engine::Routine Human_v2::horseStartDelay() {
    co_await engine::Wait{_waitAttemtHorsStart};
    // Killed meanwhile, the horse still sets off: on its exit line.
    _isAttempt = true;
}

engine::Routine Human_v2::waitForDeadHuman() {
    while (true) {
        co_await engine::Wait{kDeadHumanLook};
        const engine::GameObject* watched = deadHumanWait.get();
        const Human* other = watched != nullptr ? watched->getComponent<Human>() : nullptr;
        // A watched object that is gone, or that carries no Human, counts as dead; otherwise this
        // figure would wait forever.
        if (other == nullptr || other->IsDead()) {
            break;
        }
    }
    // Must be cleared before startRule, which would otherwise start this same wait again.
    deadHumanWait.reset();
    startRule();
}

engine::Routine Human_v2::waitThenStart(float seconds) {
    co_await engine::Wait{seconds};
    // Zeroed so that startRule falls through to the base alarm instead of waiting a second time.
    waitForStart = 0.0f;
    startRule();
}

// --- Per frame ----------------------------------------------------------------------------------------------------

void Human_v2::frameStep() {
    if (!NewLogicEnemy) {
        Human::frameStep();
        return;
    }
    if (TypeNewEnemy == TypeNewEnemyEnum::horseMan) {
        // The horse keeps moving through the pause and after the rider's death.
        horseStep();
        return;
    }
    if (_isDead) {
        return;
    }
    const GameController* controller = _gc.get();
    // While this returns true the rest of the step is skipped, which freezes the sniper's
    // countdowns as well. No game controller counts as not paused.
    if (_pause.follow(controller != nullptr && controller->pause, _ai.get(), anim.get())) {
        return;
    }
    // The sniper gets his step even before the alarm, because sniperStep turns him toward the hero
    // first and tests _isAttempt afterwards.
    if (TypeNewEnemy == TypeNewEnemyEnum::sniper) {
        sniperStep();
    } else if (_isAttempt) {
        routeStepV2();
    } else {
        patrolStep();
    }
}

// Moves an alarmed figure through its route in three exclusive phases: held by a grenade routine,
// shooting at a point, or walking to the next one. Arrival is noticed only in the walking phase.
void Human_v2::routeStepV2() {
    // grenadeAttack owns the whole stop, including the move onward, so nothing here may interfere
    // until it lowers this flag.
    if (TypeNewEnemy == TypeNewEnemyEnum::grenade && _waitAttackGranade) {
        return;
    }
    if (_isShotting) {
        facePlayer();
        // Shots still owed, or a final position, keep the figure in place. shotEnd lowers the
        // count, and the frame that finds it at zero sends the figure on.
        if (_endPosition || _countShotInPoint > 0) {
            return;
        }
        setAgentSpeed(speedWhenGoToShot);
        goOn();
        return;
    }
    // _isSearche is raised by goOn, so a figure that has just been given a new destination is not
    // taken as having arrived already.
    if (wayPointsBandit.empty() || remainingDistance() >= kArrivalDistanceV2 || _isIdle || _isSearche) {
        return;
    }
    heightSnap();
    const int count = static_cast<int>(wayPointsBandit.size());
    // Guards the lookup below against an index outside the current list.
    wayPointBanditInner = std::clamp(wayPointBanditInner, 0, count - 1);
    const engine::Transform* reached = wayPointsBandit[static_cast<std::size_t>(wayPointBanditInner)].get();
    // The index moves on before any shooting, so that goOn later heads for the next point. With
    // three points, reaching index 2 wraps it to 0 and, without Loop, also marks the route as
    // finished.
    ++wayPointBanditInner;
    if (wayPointBanditInner >= count) {
        wayPointBanditInner = 0;
        if (!Loop) {
            _endPosition = true;
        }
    }
    if (reached != nullptr) {
        if (const std::optional<int> shots = shotCountOf(reached->gameObject().name())) {
            _countShotInPoint = *shots;
            openFireAtPoint();
            return;
        }
    }
    // A last point with no count in its name still opens fire; _endPosition alone then keeps the
    // figure shooting.
    if (_endPosition) {
        openFireAtPoint();
        return;
    }
    goOn();
}

void Human_v2::openFireAtPoint() {
    facePlayer();
    // The figure stands still while it shoots. goOn does not restore the speed, so whoever ends
    // the stop must set it before calling goOn.
    setAgentSpeed(0.0f);
    if (TypeNewEnemy == TypeNewEnemyEnum::grenade) {
        startRoutine(grenadeAttack());
        return;
    }
    // Gunners and cannoneers carry a rifle on foot: they fire its shots like any route figure.
    _isShotting = true;
    // A leftover "attempt" trigger could otherwise pull the animator back out of the shot.
    resetTriggerOn(anim.get(), "attempt");
    trigger("shot");
}

// Sends the figure to the waypoint at the current index and switches it from shooting to
// searching. It does not advance the index; routeStepV2 did that on arrival.
void Human_v2::goOn() {
    if (wayPointsBandit.empty()) {
        // Nowhere to go: the figure holds where it stands and keeps firing.
        _endPosition = true;
        return;
    }
    wayPointBanditInner = std::clamp(wayPointBanditInner, 0, static_cast<int>(wayPointsBandit.size()) - 1);
    setDestination(wayPointsBandit[static_cast<std::size_t>(wayPointBanditInner)].get());
    searchPath();
    _isSearche = true;
    _isShotting = false;
    trigger("attempt");
    startRoutine(CancelSearh(1.0f));
}

void Human_v2::facePlayer() {
    const HeroController* hero = _hero.get();
    if (hero == nullptr) {
        return;
    }
    glm::vec3 toward = hero->transform().position();
    // Taking the figure's own height leaves a level direction, so it turns without tilting toward
    // a hero above or below.
    toward.y = transform().position().y;
    // A hero straight above or below leaves no direction to look in, so the old facing is kept.
    if (glm::distance(toward, transform().position()) > 1e-4f) {
        transform().lookAt(toward);
    }
}

// --- Shooting at route points -------------------------------------------------------------------------------------

void Human_v2::shotEnd() {
    --_countShotInPoint;
    if (_countShotInPoint > 0 || _endPosition) {
        Human::shotEnd();
    }
}

// Marking the end position pins the figure here: routeStepV2 does not send a shooting figure
// onward while it is set.
void Human_v2::stopAndShot() {
    _endPosition = true;
    resetTriggerOn(anim.get(), "attempt");
    Human::stopAndShot();
}

engine::Routine Human_v2::grenadeAttack() {
    if (levelEnded()) {
        co_return;
    }
    // Keeps routeStepV2 out for all the throws at this point, through the waits before and after
    // each one.
    _waitAttackGranade = true;
    // Each throw is one of the point's shots; the grenadier throws again from the same point while any remain
    // (for good at the route's end), and only then runs on.
    do {
        trigger("readyGrenade");
        _waitAttackTimeInner = WaitAttackTime;
        if (GrenadeWaitBar* bar = WaitBarAttackObject.get()) {
            bar->Show(WaitAttackTime, WaitAttackTime);
        }
        // Counted frame by frame rather than with one long wait, so that the bar can follow and a
        // death cuts the wind-up short.
        while (_waitAttackTimeInner > 0.0f && !_isDead) {
            co_await engine::NextFrame{};
            _waitAttackTimeInner -= engine::Time::scaledDelta();
            if (GrenadeWaitBar* bar = WaitBarAttackObject.get()) {
                // The last frame usually overshoots below zero, and the bar should not be given a
                // negative time.
                bar->UpdateParams(std::max(_waitAttackTimeInner, 0.0f), WaitAttackTime);
            }
        }
        if (_isDead) {
            co_return;
        }
        _isShotting = true;
        if (GrenadeWaitBar* bar = WaitBarAttackObject.get()) {
            bar->Hide();
        }
        resetTriggerOn(anim.get(), "attempt");
        trigger("shot");
        _waitAfterAttackTime = WaitAfterAttackTime;
        while (_waitAfterAttackTime > 0.0f) {
            co_await engine::NextFrame{};
            _waitAfterAttackTime -= engine::Time::scaledDelta();
        }
        // With a count of 2 the body runs twice: 2 to 1 repeats, 1 to 0 leaves the loop. The body
        // also runs once for a count of 0, as the test comes after the throw.
        --_countShotInPoint;
        _isShotting = false;
    } while (!_isDead && !levelEnded() && (_countShotInPoint > 0 || _endPosition));
    _waitAttackGranade = false;
    if (_isDead || levelEnded()) {
        co_return;
    }
    // openFireAtPoint set the speed to zero, so it has to be restored before the grenadier is sent
    // on.
    setAgentSpeed(speedWhenGoToShot);
    goOn();
}

void Human_v2::ShowGrenadeConteyner() {
    engine::GameObject* hand = GrenadeConteyner.get();
    if (hand == nullptr) {
        return;
    }
    // Shrunk to nothing before it is switched on, so the grenade grows into the hand over one
    // second and does not appear at full size first.
    hand->transform().setLocalScale(glm::vec3(0.0f));
    hand->setActive(true);
    engine::Tweens::scale(hand->transform(), glm::vec3(1.0f), 1.0f).setTarget(*hand);
}

void Human_v2::ThrowGrenade() {
    if (engine::GameObject* hand = GrenadeConteyner.get()) {
        // Ends the growing started by ShowGrenadeConteyner; it was tagged with this same object so
        // that it can be found here.
        engine::Tweens::killTarget(*hand);
        hand->setActive(false);
    }
    // Tested after the hand is emptied: a dead grenadier still loses the held grenade but throws
    // none.
    if (_isDead) {
        return;
    }
    const engine::Prefab* grenadeTemplate = engine::Resources::load("prebaf/Projectiles/Granade");
    if (grenadeTemplate == nullptr) {
        engine::Log::warning("Human_v2: the grenade template \"prebaf/Projectiles/Granade\" is missing");
        return;
    }
    engine::Transform* landing = nullptr;
    // A random child of the target container is the landing place; with no container or no
    // children, the grenade goes for the hero.
    if (const engine::Transform* points = PointForTargetGrenade.get(); points != nullptr && points->childCount() > 0) {
        landing = points->child(engine::Random::range(0, points->childCount()));
    } else if (HeroController* hero = _hero.get()) {
        landing = &hero->transform();
    }
    if (landing == nullptr) {
        return;
    }
    const engine::Transform* from = _grenadeStart.get();
    // Without a "Grenade_start" child, the throw begins 1.6 units above the figure's origin.
    const glm::vec3 start = from != nullptr ? from->position() : transform().position() + glm::vec3(0.0f, 1.6f, 0.0f);
    engine::GameObject& grenade =
        engine::instantiate(*grenadeTemplate, start, glm::quat(1.0f, 0.0f, 0.0f, 0.0f), transform().parent());
    if (GrenadeLogic* logic = grenade.getComponent<GrenadeLogic>()) {
        logic->SetData(*landing, EaseFly, HeightFly, SpeedFly);
    }
}

// --- Sniper -------------------------------------------------------------------------------------------------------

void Human_v2::sniperStep() {
    facePlayer();
    if (!_isAttempt || _shotBegan) {
        return;
    }
    const HeroController* hero = _hero.get();
    if (hero == nullptr) {
        return;
    }
    const float dt = engine::Time::scaledDelta();
    if (!hero->OpenForAttackSniper()) {
        // Going into cover cancels the follow-up rhythm, so the next exposure begins with the
        // firstShot delay again.
        _firstShotEnd = false;
        _coverShotInner -= dt;
        if (_coverShotInner < 0.0f) {
            _notDamage = true;
            // Holds the countdowns at the top of this step until sniperShotEnd lowers the flag.
            _shotBegan = true;
            _coverShotInner = coverShot;
            setBoolOn(anim.get(), "canShot", true);
        }
        return;
    }
    _notDamage = false;
    if (!_firstShotEnd) {
        _firstShotInner -= dt;
        if (_firstShotInner < 0.0f) {
            _procent100 = true;
            _firstShotEnd = true;
            _firstShotInner = firstShot;
            // Reloaded here so that the second shot waits the full nextShot time, whatever was
            // left from an earlier exposure.
            _nextShotInner = nextShot;
            setBoolOn(anim.get(), "canShot", true);
        }
        return;
    }
    _nextShotInner -= dt;
    if (_nextShotInner < 0.0f) {
        _procent100 = true;
        _nextShotInner = nextShot;
        setBoolOn(anim.get(), "canShot", true);
    }
}

// Plays sound, muzzle flash and tracer for one shot and schedules the damage. The damage does not
// depend on the tracer touching anything; the two run side by side.
void Human_v2::sniperShotEffect() {
    if (_isDead) {
        return;
    }
    if (SoundControll* sound = SoundControll::sound.get()) {
        sound->playSound("sound/Enemy_riffle/Enemy_rifle_" + std::to_string(engine::Random::range(1, 3)), 1.0f, 0.0f,
                         &gameObject(), 1.0f);
    }
    glm::vec3 from = transform().position();
    if (engine::ParticleSystem* muzzle = effectShot.get()) {
        muzzle->play();
        from = muzzle->transform().position();
    }
    fireSniperTracer(from);
    // Whether the shot hurts is settled at the moment of firing, from the flag sniperStep set for
    // cover or exposure.
    if (!_notDamage) {
        startRoutine(sniperHitLater());
    }
}

// An aimed shot (or one with no cover points to miss into) flies at the hero; the rest strike the hero's cover.
void Human_v2::fireSniperTracer(const glm::vec3& from) {
    const engine::Prefab* tracerTemplate = engine::Resources::load("VFX/sniper_bullet_trail");
    if (tracerTemplate == nullptr) {
        return;
    }
    engine::GameObject& tracer =
        engine::instantiate(*tracerTemplate, from, transform().rotation(), transform().parent());
    BulletTrailEffectSniper* trail = tracer.getComponent<BulletTrailEffectSniper>();
    if (trail == nullptr) {
        return;
    }
    const engine::Transform* container = _targetForShotContayner.get();
    const bool aimed = _procent100 && !_notDamage;
    if (aimed || container == nullptr || _idForShot.empty()) {
        trail->setVector(_forShot);
        return;
    }
    // The list holds child indices into the target container, not names or object ids.
    const int pick =
        _idForShot[static_cast<std::size_t>(engine::Random::range(0, static_cast<int>(_idForShot.size())))];
    // An index with no matching child falls back to the stored hero point, so the tracer still
    // gets a target.
    if (engine::Transform* point = container->child(pick)) {
        trail->setVector(point->gameObject());
    } else {
        trail->setVector(_forShot);
    }
}

engine::Routine Human_v2::sniperHitLater() {
    // Taken before the delay, so the hit reports where the sniper stood when he fired.
    const glm::vec3 from = transform().position();
    co_await engine::Wait{kShotDelay};
    // Looked up after the delay, because the hero may have gone in the meantime.
    if (HeroController* hero = _hero.get()) {
        hero->setDamage(kSniperDamage, from, false, true);
    }
}

// Closes a shot: the aim must be earned again by a countdown, sniperStep may count once more, and
// the animator leaves its shooting condition.
void Human_v2::sniperShotEnd() {
    _procent100 = false;
    _shotBegan = false;
    setBoolOn(anim.get(), "canShot", false);
}

// --- Horseman -----------------------------------------------------------------------------------------------------

void Human_v2::horseStep() {
    if (!_isAttempt) {
        return;
    }
    if (_isDead) {
        if (_exitRideDone) {
            return;
        }
        // Points that no longer exist are dropped first, since the front one is dereferenced
        // below.
        while (!_wayPointsDead.empty() && !_wayPointsDead.front()) {
            _wayPointsDead.erase(_wayPointsDead.begin());
        }
        if (_wayPointsDead.empty()) {
            // Keeps a further step from asking for the destruction again. A horse with no exit
            // line comes here on its first step after death.
            _exitRideDone = true;
            engine::destroy(gameObject());
            return;
        }
        if (rideToward(*_wayPointsDead.front().get(), _speedDead)) {
            _wayPointsDead.erase(_wayPointsDead.begin());
        }
        return;
    }
    // Shooting advances alongside the ride, on the start line, on the loop and while standing at a
    // loop point.
    horseShootingStep();
    while (!_wayPointsStart.empty() && !_wayPointsStart.front()) {
        _wayPointsStart.erase(_wayPointsStart.begin());
    }
    if (!_wayPointsStart.empty()) {
        engine::Transform& point = *_wayPointsStart.front().get();
        if (rideToward(point, _speedStart)) {
            horseArrivedAt(point);
            _wayPointsStart.erase(_wayPointsStart.begin());
        }
        return;
    }
    if (_wayPointsLoop.empty() || _waitLoopPoint) {
        return;
    }
    _loopMovePoint = true;
    _loopMoveInnet = std::clamp(_loopMoveInnet, 0, static_cast<int>(_wayPointsLoop.size()) - 1);
    engine::Transform* point = _wayPointsLoop[static_cast<std::size_t>(_loopMoveInnet)].get();
    if (point == nullptr) {
        _loopMoveInnet = (_loopMoveInnet + 1) % static_cast<int>(_wayPointsLoop.size());
        return;
    }
    if (!rideToward(*point, _speedLoop)) {
        return;
    }
    horseArrivedAt(*point);
    // At a stand the index stays put until loopPointWait has finished. If continueShot cuts that
    // wait off, the horse counts as arriving at the same point again and waits anew.
    if (const WaitPointHorse* stand = point->gameObject().getComponent<WaitPointHorse>();
        stand != nullptr && stand->Wait > 0.0f) {
        _waitLoopPoint = true;
        startRoutine(loopPointWait(stand->Wait));
        return;
    }
    _loopMoveInnet = (_loopMoveInnet + 1) % static_cast<int>(_wayPointsLoop.size());
}

engine::Routine Human_v2::loopPointWait(float seconds) {
    co_await engine::Wait{seconds};
    _waitLoopPoint = false;
    if (!_wayPointsLoop.empty()) {
        _loopMoveInnet = (_loopMoveInnet + 1) % static_cast<int>(_wayPointsLoop.size());
    }
}

// Moves the horse one frame toward the point and tells whether it is within kHorsePointReach. At
// speed 10 and a 0.02 s frame the step is 0.2, so a point 5 away is 4.8 away afterwards. A
// negative speed counts as zero.
bool Human_v2::rideToward(const engine::Transform& point, float speedOfRide) {
    const glm::vec3 from = transform().position();
    const glm::vec3 to = point.position();
    const glm::vec3 offset = to - from;
    const float distance = glm::length(offset);
    const float step = std::max(speedOfRide, 0.0f) * engine::Time::scaledDelta();
    // Only the heading ignores height; the movement itself follows slopes along the full offset.
    glm::vec3 flat(offset.x, 0.0f, offset.z);
    if (glm::length(flat) > 1e-4f) {
        // The horse runs head first along its line.
        transform().lookAt(from + flat);
    }
    // Landing exactly on a point within one step prevents overshoot, and also covers a distance of
    // zero, which the division could not take.
    transform().setPosition(distance <= step ? to : from + offset / distance * step);
    return glm::distance(transform().position(), to) < kHorsePointReach;
}

// Looks for "sht" in the point's name in either case, so "SHT_2" matches. Such a point enables the
// shooting cycle in horseshootingStep; other points change nothing.
void Human_v2::horseArrivedAt(const engine::Transform& point) {
    if (!engine::contains(engine::lower(point.gameObject().name()), "sht")) {
        return;
    }
    _canShotHorse = true;
    const float side = heroSideX();
    if (side != _lastInnerStoronaHorse) {
        _lastInnerStoronaHorse = side;
        startRoutine(sideFade(side < 0.0f));
    }
}

engine::Routine Human_v2::sideFade(bool left) {
    engine::Animator* rider = _animHorseMan.get();
    if (rider == nullptr) {
        co_return;
    }
    // A layer the controller does not have gives a negative index and is left out below.
    const int toward = rider->getLayerIndex(left ? "Horseman_Run_L" : "Horseman_Run_R");
    const int away = rider->getLayerIndex(left ? "Horseman_Run_R" : "Horseman_Run_L");
    for (float elapsed = 0.0f; elapsed < kFadeTime; elapsed += kFadeStep) {
        if (toward >= 0) {
            rider->setLayerWeight(toward, rider->getLayerWeight(toward) + kSideFadeDelta);
        }
        if (away >= 0) {
            rider->setLayerWeight(away, rider->getLayerWeight(away) - kSideFadeDelta);
        }
        co_await engine::Wait{kFadeStep};
        // Fetched again after every wait, since the rider's animator may be gone by the time the
        // routine resumes.
        rider = _animHorseMan.get();
        if (rider == nullptr) {
            co_return;
        }
    }
    if (toward >= 0) {
        rider->setLayerWeight(toward, 1.0f);
    }
    if (away >= 0) {
        rider->setLayerWeight(away, 0.0f);
    }
}

void Human_v2::horseShootingStep() {
    if (!_canShotHorse) {
        return;
    }
    const float dt = engine::Time::scaledDelta();
    if (_startHorseShot) {
        // Repeated each frame of the series, because horse and hero both move and the angle
        // between them changes.
        aimFromSaddle();
        _waitShotSeriaHorseInner -= dt;
        if (_waitShotSeriaHorseInner > 0.0f) {
            return;
        }
        _waitShotSeriaHorseInner = _waitShotSeriaHorse;
        if (engine::Animator* pistol = _animHorseManPistol.get();
            pistol != nullptr && pistol->controller() != nullptr) {
            pistol->play("Pistol_shoot", -1, 0.0f);
        }
        effectShotPlay();
        --_shotCountHorseInner;
        if (_shotCountHorseInner > 0) {
            return;
        }
        if (!_handCorutineIsActive) {
            startRoutine(armFade(false));
        }
        _shotCountHorseInner = _shotCountHorse;
        _waitShotSeriaHorseInner = _waitShotSeriaHorse;
        _waitAfterShotHorseInner = _waitAfterShotHorse;
        return;
    }
    // The pause does not run while the arm is moving, so two fades cannot overlap on the same
    // layer.
    if (_handCorutineIsActive) {
        return;
    }
    _waitAfterShotHorseInner -= dt;
    if (_waitAfterShotHorseInner <= 0.0f) {
        _waitAfterShotHorseInner = _waitAfterShotHorse;
        startRoutine(armFade(true));
    }
}

// Raises or lowers the arm layer and switches the series on or off. The two directions differ in
// timing: lowering ends the series at once, while raising starts it only after the arm is fully
// up.
engine::Routine Human_v2::armFade(bool raise) {
    _handCorutineIsActive = true;
    if (!raise) {
        _startHorseShot = false;
    } else {
        // The pose is set before the layer gains weight, so the arm comes up already pointing at
        // the hero.
        aimFromSaddle();
    }
    const float delta = raise ? kArmFadeDelta : -kArmFadeDelta;
    for (float elapsed = 0.0f; elapsed < kFadeTime; elapsed += kFadeStep) {
        if (engine::Animator* rider = _animHorseMan.get(); rider != nullptr && _bendLayer >= 0) {
            rider->setLayerWeight(_bendLayer, rider->getLayerWeight(_bendLayer) + delta);
        }
        co_await engine::Wait{kFadeStep};
    }
    if (engine::Animator* rider = _animHorseMan.get(); rider != nullptr && _bendLayer >= 0) {
        rider->setLayerWeight(_bendLayer, raise ? 1.0f : 0.0f);
    }
    _startHorseShot = raise;
    _handCorutineIsActive = false;
}

// Turns the angle to the hero into a moment of the pose animation. At 90 degrees that is 90 *
// 0.0166 = 1.494 s; in a state 3 s long, play starts at the fraction 0.498. With an unknown length
// it starts at 0.
void Human_v2::aimFromSaddle() {
    engine::Animator* rider = _animHorseMan.get();
    const HeroController* hero = _hero.get();
    if (rider == nullptr || hero == nullptr || _bendLayer < 0 || rider->controller() == nullptr) {
        return;
    }
    const std::string pose = std::string("Horseman_pose_sh_") + (heroSideX() < 0.0f ? "L" : "R");
    glm::vec3 forward = transform().forward();
    glm::vec3 toHero = hero->transform().position() - transform().position();
    forward.y = 0.0f;
    toHero.y = 0.0f;
    float degrees = 0.0f;
    if (glm::length(forward) > 1e-4f && glm::length(toHero) > 1e-4f) {
        forward = glm::normalize(forward);
        toHero = glm::normalize(toHero);
        // The result is signed, from -180 to 180, but only its size is used below; the side is
        // already chosen in the pose name.
        degrees = glm::degrees(std::atan2(glm::cross(forward, toHero).y, glm::dot(forward, toHero)));
    }
    const float length = stateLength(*rider, _bendLayer, pose);
    const float seconds = std::abs(degrees) * kPoseSecondsPerDegree;
    rider->play(pose, _bendLayer, length > 0.0f ? seconds / length : 0.0f);
}

// Collects the points still to be ridden, in start, loop, exit order, skipping those that are
// gone. Points already passed on the start and exit lines are missing because horseStep erased
// them. The pointers are not owned and last only as long as their transforms.
std::vector<const engine::Transform*> Human_v2::RidingPoints() const {
    std::vector<const engine::Transform*> points;
    for (const auto* line : {&_wayPointsStart, &_wayPointsLoop, &_wayPointsDead}) {
        for (const engine::Ref<engine::Transform>& point : *line) {
            if (const engine::Transform* live = point.get()) {
                points.push_back(live);
            }
        }
    }
    return points;
}

// The hero's sideways offset in the horse's own space: negative selects the left pose and layer.
// Without a hero it is 0, which counts as right.
float Human_v2::heroSideX() const {
    const HeroController* hero = _hero.get();
    return hero != nullptr ? transform().inverseTransformPoint(hero->transform().position()).x : 0.0f;
}

// --- Revival and death --------------------------------------------------------------------------------------------

void Human_v2::continueShot() {
    if (_isDead) {
        return;
    }
    // Has to come before the flags are lowered, or a routine still running could raise them again.
    stopAllRoutines();
    _waitAttackGranade = false;
    _isShotting = false;
    // What the stopped routines would have cleared is cleared here, so every kind resumes through its own steps.
    _isSearche = false;
    _shotBegan = false;
    _waitLoopPoint = false;
    // An arm fade stopped halfway would otherwise leave this set, and horseShootingStep would wait
    // for a routine that no longer exists.
    _handCorutineIsActive = false;
    if (GrenadeWaitBar* bar = WaitBarAttackObject.get()) {
        bar->Hide();
    }
}

// Clears away this class's own extras, the bar and the scope glint, before the base class handles
// the death. A second call does nothing.
void Human_v2::dead() {
    if (_isDead) {
        return;
    }
    if (GrenadeWaitBar* bar = WaitBarAttackObject.get()) {
        bar->Hide();
    }
    if (engine::ParticleSystem* glint = scopeEffect.get()) {
        engine::destroy(glint->gameObject());
    }
    Human::dead();
}

// Without a game controller the level counts as still running.
bool Human_v2::levelEnded() const {
    const GameController* controller = _gc.get();
    return controller != nullptr && controller->LevelEnd();
}

// Registers the base class's entries first, then this class's own. The four methods at the end are
// not called by any step here; they are reached through their registered names, so a renamed
// method must keep its string for existing callers.
void Human_v2::describe(engine::ComponentDescriptor& descriptor) {
    Human::describe(descriptor);
    descriptor.field("deadHumanWait", &Human_v2::deadHumanWait)
        .field("waitForStart", &Human_v2::waitForStart)
        .field("NewLogicEnemy", &Human_v2::NewLogicEnemy)
        .field("Loop", &Human_v2::Loop)
        .field("TypeNewEnemy", &Human_v2::TypeNewEnemy)
        .field("WaitBarAttackObject", &Human_v2::WaitBarAttackObject)
        .field("GrenadeConteyner", &Human_v2::GrenadeConteyner)
        .field("WaitAttackTime", &Human_v2::WaitAttackTime)
        .field("WaitAfterAttackTime", &Human_v2::WaitAfterAttackTime)
        .field("PointForTargetGrenade", &Human_v2::PointForTargetGrenade)
        .field("EaseFly", &Human_v2::EaseFly)
        .field("HeightFly", &Human_v2::HeightFly)
        .field("SpeedFly", &Human_v2::SpeedFly)
        .field("scopeEffect", &Human_v2::scopeEffect)
        .field("coverShot", &Human_v2::coverShot)
        .field("firstShot", &Human_v2::firstShot)
        .field("nextShot", &Human_v2::nextShot)
        .field("upType", &Human_v2::upType)
        .field("_wayPointsStart", &Human_v2::_wayPointsStart)
        .field("_wayPointsLoop", &Human_v2::_wayPointsLoop)
        .field("_wayPointsDead", &Human_v2::_wayPointsDead)
        .field("_waitAttemtHorsStart", &Human_v2::_waitAttemtHorsStart)
        .field("_speedStart", &Human_v2::_speedStart)
        .field("_speedLoop", &Human_v2::_speedLoop)
        .field("_speedDead", &Human_v2::_speedDead)
        .field("_animHorseMan", &Human_v2::_animHorseMan)
        .field("_animHorseManPistol", &Human_v2::_animHorseManPistol)
        .field("_waitAfterShotHorse", &Human_v2::_waitAfterShotHorse)
        .field("_shotCountHorse", &Human_v2::_shotCountHorse)
        .field("_waitShotSeriaHorse", &Human_v2::_waitShotSeriaHorse)
        .method("sniperShotEffect", &Human_v2::sniperShotEffect)
        .method("sniperShotEnd", &Human_v2::sniperShotEnd)
        .method("ShowGrenadeConteyner", &Human_v2::ShowGrenadeConteyner)
        .method("ThrowGrenade", &Human_v2::ThrowGrenade);
}

REGISTER_COMPONENT(Human_v2);

} // namespace game
