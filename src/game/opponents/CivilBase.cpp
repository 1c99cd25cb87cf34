/*
 * Moves a bystander through two phases, a calm stroll and a reaction to the level's alarm, until a
 * hit or blast turns it into a ragdoll. Start picks standing or walking and subscribes to the
 * alarm; Update then runs one step method per frame, chosen by _isAttempt. Both step methods share
 * _isIdle, which means standing, and _isSearche, a timed lock that keeps one arrival from being
 * counted twice. The alarm only stops the figure and starts the fear clip; the clip's end calls
 * FearEnd, which decides what follows. Death ends the steps for good.
 */
#include "game/opponents/CivilBase.h"

#include "engine/ComponentRegistry.h"
#include "engine/Strings.h"
#include "engine/anim/Animator.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/ForceMode.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "game/hero/CameraShake.h"
#include "game/level/GameController.h"
#include "game/opponents/RagdollController.h"

#include <algorithm>
#include <string>

namespace game {
namespace {

// The head part must be named exactly "head", in lower case, while a hat matches anywhere in the
// name and in any case: "Hat_Mesh" counts, "Head" does not.
bool nameMeansHead(const std::string& name) {
    if (name == "head") {
        return true;
    }
    return engine::contains(engine::lower(name), "hat");
}

} // namespace

// Returns string literals, so the pointer stays valid and needs no release. The spellings are
// animator state names and differ in case. A value outside the enum falls through to "idle".
const char* CivilBase::poseState(IdleTypeEnum type) noexcept {
    switch (type) {
    case IdleTypeEnum::fan:
        return "Fan";
    case IdleTypeEnum::vote:
        return "Vote";
    case IdleTypeEnum::idle:
        return "idle";
    case IdleTypeEnum::streeamer:
        return "Streeamer";
    case IdleTypeEnum::talk:
        return "Talk";
    }
    return "idle";
}

void CivilBase::Start() {
    _gc = GameController::gameController;
    if (GameController* controller = _gc.get()) {
        // The handler captures this, so the connection must not outlive the component: OnDestroy
        // drops it, and AttemptStart drops it earlier once the alarm has been taken.
        attemptConnection = controller->OnAttemptEvent.connectScoped([this] { AttemptStart(); });
    }
    _anim = engine::Ref<engine::Animator>(getComponent<engine::Animator>());
    _ai = engine::Ref<engine::NavMeshAgent>(getComponent<engine::NavMeshAgent>());
    // Strolling needs both a walking type and at least one point. Otherwise the figure is marked
    // as standing, which also keeps relaxStep from acting on it.
    if (CivilRelaxType != CivilRelaxTypeEnum::civil_idle && !wayPointsRelax.empty()) {
        wayPointRelaxInner = 0;
        setAgentSpeed(speedRelax);
        headFor(wayPointsRelax.front().get());
    } else {
        _isIdle = true;
        setAgentSpeed(0.0f);
    }
    // The starting height is the reference that heightSnap restores at route points.
    _yStart = transform().position().y;
}

void CivilBase::OnDestroy() {
    attemptConnection.disconnect();
}

void CivilBase::Update() {
    if (_isDead) {
        return;
    }
    const GameController* controller = _gc.get();
    // The pause check comes before both steps, so no arrival is handled and no new destination is
    // given while the level is paused.
    if (_pause.follow(controller != nullptr && controller->pause, _ai.get(), _anim.get())) {
        return;
    }
    if (_isAttempt) {
        attemptStep();
    } else {
        relaxStep();
    }
}

void CivilBase::relaxStep() {
    if (CivilRelaxType == CivilRelaxTypeEnum::civil_idle || wayPointsRelax.empty()) {
        return;
    }
    // Arrival needs a remaining path shorter than 0.7, a figure that is not standing, and an
    // expired lock. The lock covers the time just after a new destination, when the agent may
    // still report the distance of the old path.
    if (remainingDistance() >= kArrivalDistance || _isIdle || _isSearche) {
        return;
    }
    heightSnap();
    ++wayPointRelaxInner;
    // With three points the index runs 0, 1, 2 and ends the route on reaching 3. The looping type
    // resets it to 0 and schedules another round; the other walking type stays where it stopped.
    if (wayPointRelaxInner >= static_cast<int>(wayPointsRelax.size())) {
        _isIdle = true;
        play("idle");
        setAgentSpeed(0.0f);
        if (CivilRelaxType == CivilRelaxTypeEnum::civil_walk_loop) {
            wayPointRelaxInner = 0;
            startRoutine(walkAgain(stayWaitSecond));
        }
        return;
    }
    headFor(wayPointsRelax[static_cast<std::size_t>(wayPointRelaxInner)].get());
    _isSearche = true;
    startRoutine(clearArrivalLock(stayWaitSecond));
}

engine::Routine CivilBase::walkAgain(float seconds) {
    co_await engine::Wait{seconds};
    // The figure may have died or been alarmed during the wait, so the state is checked again
    // before it walks. Without this check a calm walk could override the reaction to the alarm.
    if (_isDead || !_ai || _isAttempt) {
        co_return;
    }
    setAgentSpeed(speedRelax);
    _isIdle = false;
    play("Walk");
    headFor(wayPointsRelax.front().get());
    _isSearche = true;
    startRoutine(clearArrivalLock(stayWaitSecond));
}

engine::Routine CivilBase::clearArrivalLock(float seconds) {
    co_await engine::Wait{seconds};
    _isSearche = false;
}

void CivilBase::AttemptStart() {
    if (_isAttempt) {
        return;
    }
    // The alarm is needed once, so the subscription is dropped here. This can run from inside the
    // event's own call, which the event has to tolerate. The figure then stands until FearEnd.
    attemptConnection.disconnect();
    trigger("attempt");
    setAgentSpeed(0.0f);
    _isAttempt = true;
}

void CivilBase::FearEnd() {
    // Guards against the clip's event arriving before an alarm, after death or a second time; a
    // repeat would send a fleeing figure back to its first escape point.
    if (!_isAttempt || _isDead || fearEnded) {
        return;
    }
    fearEnded = true;
    if (CivilAttemptType == CivilAttemptTypeEnum::idle) {
        setAgentSpeed(0.0f);
        trigger("fear");
        return;
    }
    if (wayPointsAttempt.empty()) {
        return;
    }
    wayPointAttemptInner = 0;
    trigger("run");
    headFor(wayPointsAttempt.front().get());
    // speedWhenGoToAttempt defaults to zero, so a fleeing figure needs a speed authored in the
    // scene to move at all.
    setAgentSpeed(speedWhenGoToAttempt);
    _isSearche = true;
    startRoutine(clearArrivalLock(1.0f));
}

// Does nothing until FearEnd has run, so the fear clip plays out on the spot. Unlike the stroll,
// the escape route is walked once and ends in the fear pose.
void CivilBase::attemptStep() {
    if (CivilAttemptType == CivilAttemptTypeEnum::idle || !fearEnded || wayPointsAttempt.empty()) {
        return;
    }
    if (remainingDistance() >= kArrivalDistance || _isIdle || _isSearche) {
        return;
    }
    heightSnap();
    ++wayPointAttemptInner;
    if (wayPointAttemptInner >= static_cast<int>(wayPointsAttempt.size())) {
        _isIdle = true;
        play("fear");
        setAgentSpeed(0.0f);
        return;
    }
    headFor(wayPointsAttempt[static_cast<std::size_t>(wayPointAttemptInner)].get());
    _isSearche = true;
    startRoutine(clearArrivalLock(stayWaitSecond));
}

void CivilBase::dead() {
    _isDead = true;
}

void CivilBase::AddDamage(const engine::RaycastHit& rc, const glm::vec3& gunPos) {
    if (_isDead) {
        return;
    }
    // Death is recorded before any effect runs, so a further bullet in the same frame returns at
    // the check above and scores no second head shot.
    dead();
    if (const engine::Transform* part = rc.transform(); part != nullptr && nameMeansHead(part->gameObject().name())) {
        GameController* controller = _gc ? _gc.get() : GameController::gameController.get();
        if (controller != nullptr) {
            controller->sheadShot(part->position() + 2.0f * glm::vec3(0.0f, 1.0f, 0.0f));
        }
    }
    // The ragdoll is switched on before the push below, because a kinematic body ignores forces.
    ragdollAndStop();
    throwHat();
    if (engine::Rigidbody* body = rc.rigidbody.get()) {
        // The push points from the gun to the body and grows with distance: a body 5 units ahead
        // at gun height gets 50 forward and 250 up.
        body->addForce(10.0f * (body->transform().position() - gunPos) + glm::vec3(0.0f, 250.0f, 0.0f),
                       engine::ForceMode::Impulse);
    }
    if (engine::Camera* camera = engine::Camera::main()) {
        if (CameraShake* jitter = camera->getComponent<CameraShake>()) {
            jitter->vibrate();
        }
    }
}

void CivilBase::addDamageExplosuv() {
    ragdollAndStop();
    dead();
}

// Shared by bullet and blast. The agent is looked up directly when _ai is still empty, so a figure
// hit before Start is stopped as well.
void CivilBase::ragdollAndStop() {
    if (RagdollController* ragdoll = getComponent<RagdollController>()) {
        ragdoll->EnablePhysics();
    }
    setAgentSpeed(0.0f);
    if (engine::NavMeshAgent* agent = _ai ? _ai.get() : getComponent<engine::NavMeshAgent>()) {
        agent->setEnabled(false);
    }
}

void CivilBase::throwHat() {
    engine::GameObject* hat = HatToThrow.get();
    if (hat == nullptr) {
        return;
    }
    // The hat moves to the figure's own parent so that it no longer follows the ragdoll. Its rigid
    // body may sit on the hat or on a child, and has to leave kinematic mode to fall.
    hat->transform().setParent(transform().parent(), true);
    hat->setTag("Untagged");
    engine::Rigidbody* body = hat->getComponent<engine::Rigidbody>();
    if (body == nullptr) {
        body = hat->getComponentInChildren<engine::Rigidbody>(true);
    }
    if (body != nullptr) {
        body->setIsKinematic(false);
    }
}

void CivilBase::heightSnap() {
    glm::vec3 position = transform().position();
    position.y = _yStart;
    transform().setPosition(position);
}

// An agent that is missing or disabled, as after death, is left alone, as is an empty scene
// reference. The destination is set before the search, which works from it.
void CivilBase::headFor(const engine::Transform* point) {
    engine::NavMeshAgent* agent = _ai.get();
    if (agent == nullptr || point == nullptr || !agent->isActiveAndEnabled()) {
        return;
    }
    agent->setDestination(point->position());
    agent->searchPath();
}

// Speed changes go through _pause and not straight to the agent, so that the pause helper knows
// the speed in force.
void CivilBase::setAgentSpeed(float value) {
    _pause.setSpeed(value, _ai.get());
}

float CivilBase::remainingDistance() const {
    const engine::NavMeshAgent* agent = _ai.get();
    // Without an agent the distance is 0, below kArrivalDistance, so the figure counts as having
    // arrived.
    return agent != nullptr ? agent->remainingDistance() : 0.0f;
}

void CivilBase::trigger(const char* name) {
    // An animator without a controller has no states or triggers, so the request is dropped; play
    // follows the same rule.
    if (engine::Animator* animator = _anim.get(); animator != nullptr && animator->controller() != nullptr) {
        animator->setTrigger(name);
    }
}

void CivilBase::play(const char* state) {
    if (engine::Animator* animator = _anim.get(); animator != nullptr && animator->controller() != nullptr) {
        animator->play(state);
    }
}

// The quoted names are how fields and methods are known outside the code, so renaming a member
// does not call for a new text here. FearEnd has to stay listed, as an animation event raises it.
void CivilBase::describe(engine::ComponentDescriptor& descriptor) {
    descriptor.field("CivilRelaxType", &CivilBase::CivilRelaxType)
        .field("CivilAttemptType", &CivilBase::CivilAttemptType)
        .field("IdleType", &CivilBase::IdleType)
        .field("HatToThrow", &CivilBase::HatToThrow)
        .field("speedRelax", &CivilBase::speedRelax)
        .field("stayWaitSecond", &CivilBase::stayWaitSecond)
        .field("wayPointsRelax", &CivilBase::wayPointsRelax)
        .field("speedWhenGoToAttempt", &CivilBase::speedWhenGoToAttempt)
        .field("wayPointsAttempt", &CivilBase::wayPointsAttempt)
        .method("AttemptStart", &CivilBase::AttemptStart)
        .method("FearEnd", &CivilBase::FearEnd)
        .method("addDamageExplosuv", &CivilBase::addDamageExplosuv);
}

REGISTER_COMPONENT(CivilBase);

} // namespace game
