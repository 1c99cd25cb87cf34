/*
 * Drives the hero through a five-state machine fed from two sides. FixedUpdate turns stick input
 * into velocity and switches between standing and running states, while Update scans for resource
 * nodes and targets and starts extraction or shooting. Both go through setStateAndAnim, which
 * keeps the animator's state number and layer weights in step with _heroState. The tool and
 * revolver helpers keep the two sets mutually exclusive and record what is held in two flags that
 * setStateAndAnim reads, so models are changed before a switch that depends on them. Timed work
 * runs in routines, and those that must not overlap keep a handle that they clear on finishing.
 */
#include "game/arcade/HeroControllerArcade.h"

#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/anim/Animator.h"
#include "engine/physics/ForceMode.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "game/arcade/ArcadeGameController.h"
#include "game/arcade/ArcadeMainUi.h"
#include "game/arcade/ArcadeSetting.h"
#include "game/arcade/FloatingStick.h"
#include "game/arcade/ResursController.h"
#include "game/arcade/ShootingTargetController.h"
#include "game/arcade/SoundControllerArcade.h"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>
#include <string>

namespace game {
namespace {

using Tool = BlackSmitDataSave::ToolsTypeEnum;

constexpr float ShotForce = 130.0f;
constexpr float ShootRunSpeedFactor = 0.7f;
constexpr float RampSeconds = 0.3f;
// Change of the "direction" parameter per second. Over RampSeconds it covers 3.0 * 0.3 = 0.9, and
// directionRamp sets the exact end value afterwards.
constexpr float RampRate = 3.0f;
constexpr int ScanEveryFrames = 6;

// Builds the rotation that faces along a vector of any length. A zero or vertical vector gives the
// identity rotation, because the cross product with up vanishes there and the look-at basis would
// be undefined.
glm::quat lookRotation(const glm::vec3& direction) {
    const float length = glm::length(direction);
    const glm::vec3 up(0.0f, 1.0f, 0.0f);
    // Straight up or down has no heading to look along.
    if (length <= 1e-6f || glm::length(glm::cross(direction / length, up)) <= 1e-4f) {
        return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    }
    return glm::quatLookAtLH(direction / length, up);
}

// Normalised linear interpolation along the shorter way.
glm::quat nlerp(const glm::quat& from, glm::quat to, float t) {
    // A quaternion and its negative describe the same rotation. A negative dot product means the
    // blend would take the long way round, so the sign is flipped first.
    if (glm::dot(from, to) < 0.0f) {
        to = -to;
    }
    return glm::normalize(glm::quat(from.w + (to.w - from.w) * t, from.x + (to.x - from.x) * t,
                                    from.y + (to.y - from.y) * t, from.z + (to.z - from.z) * t));
}

// The number is appended without padding, so a prefix has to bring its own leading zero, as the
// footstep one does.
std::string randomClip(const char* prefix) {
    return std::string(prefix) + std::to_string(engine::Random::range(1, 4));
}

} // namespace

void HeroControllerArcade::Awake() {
    instance = engine::Ref<HeroControllerArcade>(this);
}

// Caches the singletons and sibling components the other methods use. The references come first
// because UpdataParamsHero reads _gc and _setting, and hideAllTools needs _anim to clear its
// layer.
void HeroControllerArcade::Start() {
    _gc = ArcadeGameController::Instance;
    _setting = ArcadeSetting::Instanse;
    _joystik = FloatingStick::joystikController;
    _shootingCont = ShootingTargetController::Instance;
    _anim = engine::Ref<engine::Animator>(getComponent<engine::Animator>());
    _rb = engine::Ref<engine::Rigidbody>(getComponent<engine::Rigidbody>());
    // The nodes are collected once, here. A node added to the level later is not in the list that
    // checkDistToRes walks.
    if (const engine::GameObject* nodes = engine::GameObject::find("resurses")) {
        for (ResursController* node : nodes->getComponentsInChildren<ResursController>()) {
            _allResursInLevel.emplace_back(node);
        }
    }
    for (auto [revolver, effect] :
         {std::pair{&_revolverLeft, &_resolverLeftEffect}, std::pair{&_revolverRight, &_resolverRightEffect}}) {
        if (const engine::GameObject* model = revolver->get()) {
            *effect = engine::Ref<engine::ParticleSystem>(model->getComponentInChildren<engine::ParticleSystem>(true));
        }
    }
    UpdataParamsHero();
    hideAllTools();
    // The pause starts full, so the first shot comes after a whole _shootingTimePaused of aiming.
    _shootingTimePausedInner = _shootingTimePaused;
}

void HeroControllerArcade::UpdataParamsHero() {
    // Falling back to the singletons lets this work before Start has filled the cached references.
    // If either one is missing, the speed keeps its previous value, which is 1 at first.
    const ArcadeGameController* controller = _gc ? _gc.get() : ArcadeGameController::Instance.get();
    const ArcadeSetting* setting = _setting ? _setting.get() : ArcadeSetting::Instanse.get();
    if (controller != nullptr && setting != nullptr) {
        _speedHero = setting->SpeedAtLevel(controller->GetLevelUgrade(UpgrateType::Speed));
    }
}

void HeroControllerArcade::SetPositionStart() {
    if (const engine::GameObject* spawn = _heroSpawm.get()) {
        transform().setPosition(spawn->transform().position());
    }
}

bool HeroControllerArcade::BackPackIsFull(ResursTypeEnum type) const {
    // Money leaves before the HUD call, so asking about it does not change the "backpack full"
    // notice.
    if (type == ResursTypeEnum::mainMoney) {
        return false;
    }
    const ArcadeGameController* controller = _gc ? _gc.get() : ArcadeGameController::Instance.get();
    const bool full = controller != nullptr && controller->BackPackIsFull();
    // The query also has a side effect: it shows or hides the HUD notice according to the result.
    // Without a controller the backpack counts as not full.
    if (ArcadeMainUi* hud = ArcadeMainUi::Instanse.get()) {
        hud->ShowOrHideInfoIsFullBack(full);
    }
    return full;
}

// --- Movement ----------------------------------------------------------------------------------------------------

void HeroControllerArcade::FixedUpdate() {
    engine::Rigidbody* body = _rb.get();
    if (_heroStopped || body == nullptr) {
        return;
    }
    // Horizontal speed is cleared at the start of the step, so the hero halts as soon as the stick
    // is released instead of sliding. The vertical part is kept, so falling goes on.
    glm::vec3 velocity = body->velocity();
    velocity.x = 0.0f;
    velocity.z = 0.0f;
    body->setVelocity(velocity);
    const FloatingStick* stick = _joystik.get();
    if (stick == nullptr) {
        // A missing stick is looked up again here and used from the next physics step. Until then
        // the hero has no horizontal speed.
        _joystik = FloatingStick::joystikController;
    } else {
        const glm::vec2 input = stick->Direction();
        const bool locked = _gc && _gc->StopAllClickToUi();
        // A UI lock counts as a released stick. Running while shooting becomes standing and
        // shooting, and walking becomes idle and starts the wait before trading.
        if (glm::length(input) < 1e-5f || locked) {
            if (_heroState == HeroState::shootRun) {
                setStateAndAnim(HeroState::shoot);
            } else if (_heroState == HeroState::walk) {
                setStateAndAnim(HeroState::idle);
                restartStandStill();
            }
        } else {
            // A pending wait has to be cancelled as soon as the stick moves. Otherwise it would
            // run out during the walk and open trading for a moving hero.
            if (_coroutineToCanSpend.valid()) {
                stopRoutine(_coroutineToCanSpend);
                _coroutineToCanSpend = {};
            }
            _canSpendResurs = false;
            glm::vec3 direction =
                glm::vec3(0.0f, 0.0f, 1.0f) * stick->Vertical() + glm::vec3(1.0f, 0.0f, 0.0f) * stick->Horizontal();
            // The direction is normalised, so the stick gives only a heading: a slight tilt runs
            // as fast as a full one. It is applied along the world axes, with no camera rotation.
            const float length = glm::length(direction);
            direction = length > 1e-5f ? direction / length : glm::vec3(0.0f);
            // Running while shooting is slower: a speed of 4 becomes 2.8.
            const float speed = _speedHero * (_heroState == HeroState::shootRun ? ShootRunSpeedFactor : 1.0f);
            velocity = glm::vec3(direction.x * speed, body->velocity().y, direction.z * speed);
            body->setVelocity(velocity);
            if (_heroState == HeroState::shootRun) {
                const glm::vec3 target = targetPosition();
                const glm::vec3 here = transform().position();
                // Compares the distance to the target now and after one more step at this
                // velocity. Going from 5 to 4.9 gives 0 (approaching, or equal), going from 5 to
                // 5.1 gives 1 (backing away).
                const float now = glm::distance(here, target);
                const float next = glm::distance(here + velocity * engine::Time::fixedDelta(), target);
                const float value = now >= next ? 0.0f : 1.0f;
                // A new ramp starts only when the value flips. Starting one in each physics step
                // would cut the previous ramp short before it could finish.
                if (value != _lastDiractionShotSpeed) {
                    if (_swichDirectionShootRun.valid()) {
                        stopRoutine(_swichDirectionShootRun);
                    }
                    _swichDirectionShootRun = startRoutine(directionRamp(value));
                    _lastDiractionShotSpeed = value;
                }
            } else {
                // Any stick movement leaves idle, shoot or extract here, which is also how a swing
                // is broken off. A held target picks shootRun over walk.
                setStateAndAnim(_targetShooting ? HeroState::shootRun : HeroState::walk);
                // Only a hero that is not shooting turns toward its movement. While shooting,
                // shootingStep turns it toward the target, and the two would pull against each
                // other.
                if (_heroState != HeroState::shoot && _heroState != HeroState::shootRun) {
                    // The share of the turn made per step grows with speed: a step of 0.02 s at
                    // speed 4 gives 0.16. The clamp keeps a large value from turning past the
                    // heading.
                    const float t = std::clamp(engine::Time::fixedDelta() * _speedHero * 2.0f, 0.0f, 1.0f);
                    body->moveRotation(nlerp(transform().rotation(), lookRotation(direction), t));
                }
                if (ArcadeMainUi* hud = ArcadeMainUi::Instanse.get()) {
                    hud->HideHelperArcade();
                }
            }
        }
    }
    // Upward speed loses a fifth per physics step, for example 5, 4, 3.2, so a bump does not throw
    // the hero into the air. Falling is left alone.
    velocity = body->velocity();
    if (velocity.y > 0.0f) {
        velocity.y *= 0.8f;
        body->setVelocity(velocity);
    }
}

// Stopping the old wait first leaves a single one running, counted from the latest stop.
void HeroControllerArcade::restartStandStill() {
    if (_coroutineToCanSpend.valid()) {
        stopRoutine(_coroutineToCanSpend);
    }
    _coroutineToCanSpend = startRoutine(standStill());
}

engine::Routine HeroControllerArcade::standStill() {
    co_await engine::Wait{_timeToCanSpendResurs};
    _canSpendResurs = true;
    // Clearing the handle tells FixedUpdate that there is no wait left to stop.
    _coroutineToCanSpend = {};
}

// Moves the animator's "direction" toward 0 or 1 from wherever an interrupted ramp left it. The
// last assignment removes the difference left by frame times and by the starting value.
engine::Routine HeroControllerArcade::directionRamp(float value) {
    const float rate = value > 0.5f ? RampRate : -RampRate;
    float elapsed = 0.0f;
    while (elapsed < RampSeconds) {
        if (engine::Animator* animator = _anim.get()) {
            animator->setFloat("direction", animator->getFloat("direction") + rate * engine::Time::scaledDelta());
        }
        elapsed += engine::Time::scaledDelta();
        co_await engine::NextFrame{};
    }
    if (engine::Animator* animator = _anim.get()) {
        animator->setFloat("direction", value);
    }
    _swichDirectionShootRun = {};
}

// --- State logic -------------------------------------------------------------------------------------------------

void HeroControllerArcade::Update() {
    // The scan comes before the state logic, so extraction decisions in this frame use the
    // refreshed list.
    checkDistToRes();
    switch (_heroState) {
    case HeroState::idle:
        // Extraction is tested last, so a node with an owned tool wins over a target found in the same frame.
        checkShooting(HeroState::shoot);
        chechCanExtract();
        break;
    case HeroState::walk:
        checkShooting(HeroState::shootRun);
        // The state is tested again because checkShooting may just have switched to shootRun. The
        // handle stays valid between steps, which spaces out the footsteps.
        if (_heroState == HeroState::walk && !_walkSound.valid()) {
            _walkSound = startRoutine(footstep());
        }
        break;
    case HeroState::extract:
        // Extraction ends when no node in reach has units left, whether the nodes are used up or
        // the list is empty.
        if (!anyNodeHasUnits()) {
            setStateAndAnim(HeroState::idle);
        }
        break;
    case HeroState::shoot:
    case HeroState::shootRun:
        shootingStep();
        break;
    }
}

// Refreshes _resursArray, the list of nodes in reach that extraction works from, and mirrors the
// result into each node's InCollider.
void HeroControllerArcade::checkDistToRes() {
    if (_innerToCheckDistResurs > 0) {
        --_innerToCheckDistResurs;
        return;
    }
    // With 6 the counter is set to 5, the next five frames only count down, and the sixth scans
    // again.
    _innerToCheckDistResurs = ScanEveryFrames - 1;
    const glm::vec3 here = transform().position();
    for (const engine::Ref<ResursController>& ref : _allResursInLevel) {
        ResursController* node = ref.get();
        if (node == nullptr) {
            continue;
        }
        // Each node brings its own reach, and a node exactly at that distance is outside.
        const bool inReach = node->DistToHit() > glm::distance(node->transform().position(), here);
        const auto listed = std::find(_resursArray.begin(), _resursArray.end(), ref);
        if (inReach) {
            if (listed == _resursArray.end()) {
                _resursArray.push_back(ref);
            }
            node->InCollider = true;
        } else {
            if (listed != _resursArray.end()) {
                _resursArray.erase(listed);
            }
            node->InCollider = false;
        }
    }
    // Nodes that no longer exist are skipped by the loop above, so their entries are dropped here.
    // Between scans such an entry can remain, which is why readers of the list test each
    // reference.
    std::erase_if(_resursArray, [](const engine::Ref<ResursController>& node) { return !node; });
}

glm::vec3 HeroControllerArcade::targetPosition() const {
    const engine::GameObject* target = _targetShooting.get();
    // Without a target the hero's own position is returned. The offset is then zero, and the
    // length test in shootingStep skips the turn.
    return target != nullptr ? target->transform().position() : transform().position();
}

// Looks for a target from a state without shooting and enters onFound when there is one. A held
// target still in range is kept, with no new search and no state change.
void HeroControllerArcade::checkShooting(HeroState onFound) {
    if (const engine::GameObject* held = _targetShooting.get()) {
        if (glm::distance(held->transform().position(), transform().position()) <= _shootingRaduisFind) {
            return;
        }
    }
    const ShootingTargetController* targets = _shootingCont ? _shootingCont.get() : nullptr;
    if (targets == nullptr) {
        _shootingCont = ShootingTargetController::Instance;
        targets = _shootingCont.get();
    }
    engine::GameObject* found = targets != nullptr ? targets->GetTarget(_shootingRaduisFind, *this) : nullptr;
    // Stored even when nothing was found, so an old target that went out of range is forgotten and
    // FixedUpdate picks walk over shootRun.
    _targetShooting = engine::Ref<engine::GameObject>(found);
    if (found != nullptr) {
        showPistol();
        setStateAndAnim(onFound);
    }
}

// Keeps or replaces the target, counts down to the next shot and turns the hero. Replacing a
// target does not restart the pause.
void HeroControllerArcade::shootingStep() {
    const engine::GameObject* held = _targetShooting.get();
    if (held == nullptr || glm::distance(held->transform().position(), transform().position()) > _shootingRaduisFind) {
        const ShootingTargetController* targets = _shootingCont.get();
        engine::GameObject* found = targets != nullptr ? targets->GetTarget(_shootingRaduisFind, *this) : nullptr;
        _targetShooting = engine::Ref<engine::GameObject>(found);
        if (found == nullptr) {
            // The revolvers are put away before the state changes, because setStateAndAnim reads
            // _revolverInHand to weight the pistol idle layer.
            hidePistol();
            setStateAndAnim(_heroState == HeroState::shootRun ? HeroState::walk : HeroState::idle);
            return;
        }
    }
    // With a pause of 0.5 s and frames of 0.02 s, about 25 frames count down and the following one
    // fires.
    if (_shootingTimePausedInner > 0.0f) {
        _shootingTimePausedInner -= engine::Time::scaledDelta();
    } else {
        fire();
    }
    if (_heroState == HeroState::shoot || _heroState == HeroState::shootRun) {
        glm::vec3 toTarget = targetPosition() - transform().position();
        // Dropping the height difference keeps the hero upright when the target stands higher or
        // lower.
        toTarget.y = 0.0f;
        if (glm::length(toTarget) > 1e-5f) {
            // Each frame covers 5% of the angle that remains, so 90 degrees shrinks by 4.5 in the
            // first frame and by less in each later one.
            transform().setRotation(glm::slerp(transform().rotation(), lookRotation(toTarget), 0.05f));
        }
    }
}

// Fires one revolver and hands the next shot to the other. The firing hand's layer gets full
// weight and the other none, so one arm plays the recoil.
void HeroControllerArcade::fire() {
    engine::Animator* animator = _anim.get();
    const char* layer = _shootLeftNext ? "Pistol Shoot LH" : "Pistol Shoot RH";
    setLayerWeight("Pistol Shoot LH", _shootLeftNext ? 1.0f : 0.0f);
    setLayerWeight("Pistol Shoot RH", _shootLeftNext ? 0.0f : 1.0f);
    if (animator != nullptr) {
        const int index = animator->getLayerIndex(layer);
        if (index >= 0) {
            // Starting at time 0 rewinds the clip, so it plays from its beginning for each shot.
            animator->play("Pistol_Shoot_Dual", index, 0.0f);
        }
    }
    if (engine::ParticleSystem* effect = (_shootLeftNext ? _resolverLeftEffect : _resolverRightEffect).get()) {
        effect->play();
    }
    // Flipped only after the layer and the effect were chosen, since both must belong to the same
    // hand.
    _shootLeftNext = !_shootLeftNext;
    if (const engine::GameObject* target = _targetShooting.get()) {
        if (auto* body = target->getComponent<engine::Rigidbody>()) {
            // The push points from the hero to the target and is normalised, so its strength does
            // not depend on distance. A target without a body is not pushed.
            const glm::vec3 away = target->transform().position() - transform().position();
            if (glm::length(away) > 1e-5f) {
                body->addForce(glm::normalize(away) * ShotForce, engine::ForceMode::Force);
            }
        }
    }
    _shootingTimePausedInner = _shootingTimePaused;
}

bool HeroControllerArcade::anyNodeHasUnits() const {
    return std::any_of(_resursArray.begin(), _resursArray.end(),
                       [](const engine::Ref<ResursController>& node) { return node && !node->IsEmpty(); });
}

// Starts extraction in two passes: the first finds a node that has units and whose tool is owned,
// the second finds the nearest node with units to face. The two can be different nodes.
void HeroControllerArcade::chechCanExtract() {
    const ArcadeGameController* controller = _gc.get();
    if (controller == nullptr) {
        return;
    }
    const ResursController* chosen = nullptr;
    for (const engine::Ref<ResursController>& node : _resursArray) {
        if (node && !node->IsEmpty() && controller->HaveTool(node->NeedToolToExtract())) {
            chosen = node.get();
            break;
        }
    }
    if (chosen == nullptr) {
        return;
    }
    setStateAndAnim(HeroState::extract);
    hidePistol();
    // The tool follows the chosen node, not the nearest one. Anything other than PICK shows the
    // axe.
    showTools(chosen->NeedToolToExtract() == Tool::PICK ? ToolsType::ToolsTypes::pickAxe : ToolsType::ToolsTypes::axe);
    const ResursController* nearest = nullptr;
    float nearestDistance = 0.0f;
    const glm::vec3 here = transform().position();
    for (const engine::Ref<ResursController>& node : _resursArray) {
        if (!node || node->IsEmpty()) {
            continue;
        }
        const glm::vec3 offset = node->transform().position() - here;
        // Squared distances sort the same way as real ones, so no square root is needed.
        const float squared = glm::dot(offset, offset);
        if (nearest == nullptr || squared < nearestDistance) {
            nearest = node.get();
            nearestDistance = squared;
        }
    }
    if (nearest != nullptr) {
        startRoutine(turnToward(engine::Ref<engine::GameObject>(nearest->gameObject())));
    }
}

// The node is taken by value because the routine outlives the call that starts it, and a reference
// parameter could dangle after the first wait. It is checked again each frame in case the node
// disappears.
engine::Routine HeroControllerArcade::turnToward(engine::Ref<engine::GameObject> node) {
    float elapsed = 0.0f;
    while (elapsed < RampSeconds) {
        if (const engine::GameObject* target = node.get()) {
            const glm::vec3 toNode = target->transform().position() - transform().position();
            if (glm::length(toNode) > 1e-5f) {
                transform().setRotation(glm::slerp(transform().rotation(), lookRotation(toNode), 0.1f));
            }
        }
        elapsed += engine::Time::scaledDelta();
        co_await engine::NextFrame{};
    }
}

// Called through the name registered in describe. Without a controller or settings a hit does 1
// damage.
void HeroControllerArcade::ExtractEndAnim() {
    const ArcadeGameController* controller = _gc.get();
    const ArcadeSetting* setting = _setting.get();
    const int damage = controller != nullptr && setting != nullptr
                           ? setting->ToolDamageAtLevel(controller->GetLevelUgrade(UpgrateType::Tools))
                           : 1;
    const ResursController* lastWithUnits = nullptr;
    // A copy: a node may leave the scene while it drops.
    const std::vector<engine::Ref<ResursController>> inReach = _resursArray;
    for (const engine::Ref<ResursController>& ref : inReach) {
        ResursController* node = ref.get();
        if (node == nullptr) {
            continue;
        }
        // Noted before the hit, since ExtractOne may take the last units. The last such node in
        // list order decides the sound, so one swing makes one sound however many nodes it
        // strikes.
        if (!node->IsEmpty()) {
            lastWithUnits = node;
        }
        node->ExtractOne(damage);
    }
    if (lastWithUnits == nullptr) {
        return;
    }
    if (SoundControllerArcade* sound = SoundControllerArcade::Sound.get()) {
        const Tool tool = lastWithUnits->NeedToolToExtract();
        // Only PICK and AXE have a sound here; another tool stays silent.
        if (tool == Tool::PICK) {
            sound->playSound(randomClip("sound/Arcade_sounds/Stone_"), 1.0f, 0.0f, nullptr);
        } else if (tool == Tool::AXE) {
            sound->playSound(randomClip("sound/Arcade_sounds/Chop_"), 1.0f, 0.0f, nullptr);
        }
    }
}

engine::Routine HeroControllerArcade::footstep() {
    if (SoundControllerArcade* sound = SoundControllerArcade::Sound.get()) {
        sound->playSound(randomClip("sound/Arcade_sounds/footstep_grass_run_0"), _soundValueStep, 0.0f, nullptr);
    }
    // The handle stays valid during this wait, so Update starts the next step 0.4 s later at the
    // earliest.
    co_await engine::Wait{0.4f};
    _walkSound = {};
}

// --- Hand-held sets and animator layers ---------------------------------------------------------------------------

void HeroControllerArcade::setLayerWeight(const char* layer, float weight) {
    if (engine::Animator* animator = _anim.get()) {
        // A negative index means the animator has no such layer, and the call then does nothing.
        const int index = animator->getLayerIndex(layer);
        if (index >= 0) {
            animator->setLayerWeight(index, weight);
        }
    }
}

// Switches off every child of the tool container, so showTools can then turn on one model without
// knowing which was out before.
void HeroControllerArcade::hideAllTools() {
    if (const engine::GameObject* tools = _toolsCont.get()) {
        for (engine::Transform* child : tools->transform().children()) {
            child->gameObject().setActive(false);
        }
    }
    setLayerWeight("Right_Hand_Axe", 0.0f);
    _toolsInHand = false;
}

void HeroControllerArcade::showTools(ToolsType::ToolsTypes type) {
    hideAllTools();
    hidePistol();
    // A type with no model name leaves the hands empty, because both sets are already hidden by
    // now.
    const char* name = type == ToolsType::ToolsTypes::axe       ? "axe"
                       : type == ToolsType::ToolsTypes::pickAxe ? "pickaxe"
                                                                : nullptr;
    const engine::GameObject* tools = _toolsCont.get();
    if (name == nullptr || tools == nullptr) {
        return;
    }
    if (engine::Transform* model = tools->transform().find(name)) {
        model->gameObject().setActive(true);
        // Set only when the model was found, so the axe layer is not raised for an empty hand.
        _toolsInHand = true;
    }
}

// Puts the tools away first, because the hero holds either a tool or the revolvers.
void HeroControllerArcade::showPistol() {
    hideAllTools();
    for (const engine::Ref<engine::GameObject>* revolver : {&_revolverLeft, &_revolverRight}) {
        if (engine::GameObject* model = revolver->get()) {
            model->setActive(true);
        }
    }
    _revolverInHand = true;
    if (engine::Animator* animator = _anim.get()) {
        animator->setBool("pistolInHeand", true);
    }
}

void HeroControllerArcade::hidePistol() {
    for (const engine::Ref<engine::GameObject>* revolver : {&_revolverLeft, &_revolverRight}) {
        if (engine::GameObject* model = revolver->get()) {
            model->setActive(false);
        }
    }
    _revolverInHand = false;
    if (engine::Animator* animator = _anim.get()) {
        animator->setBool("pistolInHeand", false);
    }
    // "Pistol Aim Idle" is not among these layers; setStateAndAnim clears it on the next state
    // change.
    for (const char* layer : {"Pistol Idle Dual", "Pistol Shoot LH", "Pistol Shoot RH"}) {
        setLayerWeight(layer, 0.0f);
    }
}

void HeroControllerArcade::setStateAndAnim(HeroState state) {
    // Repeating the current state does nothing, so FixedUpdate can ask for walk in each step
    // without resetting layers or stopping a fade.
    if (state == _heroState) {
        return;
    }
    _heroState = state;
    if (engine::Animator* animator = _anim.get()) {
        // The enum's numeric values reach the animator here, so renumbering HeroState would select
        // different animation states.
        animator->setInteger("state", static_cast<int>(state));
    }
    for (const char* layer : {"Pistol Aim Idle", "Pistol Shoot RH", "Pistol Shoot LH", "Pistol Idle Dual"}) {
        setLayerWeight(layer, 0.0f);
    }
    // A fade still running would go on lowering the axe layer and undo the 0.9 that walking sets
    // below.
    if (axeFade_.valid()) {
        stopRoutine(axeFade_);
        axeFade_ = {};
    }
    switch (state) {
    case HeroState::idle:
        // With a tool in hand the axe layer fades out over a short time; with none it is cut at
        // once.
        if (_toolsInHand) {
            axeFade_ = startRoutine(fadeAxeLayer());
        } else {
            setLayerWeight("Right_Hand_Axe", 0.0f);
        }
        setLayerWeight("Pistol Idle Dual", _revolverInHand ? 1.0f : 0.0f);
        break;
    case HeroState::walk:
        if (_toolsInHand) {
            setLayerWeight("Right_Hand_Axe", 0.9f);
        } else if (_revolverInHand) {
            setLayerWeight("Pistol Idle Dual", 0.5f);
        }
        break;
    case HeroState::shoot:
    case HeroState::shootRun:
        setLayerWeight("Pistol Aim Idle", 1.0f);
        break;
    // No weight is raised here. The pistol layers were cleared above, and showTools resets the axe
    // layer through hideAllTools when extraction starts.
    case HeroState::extract:
        break;
    }
}

// Lowers the axe layer by 3 per second for 0.2 s. From the walking weight of 0.9 that removes
// about 0.6 and leaves 0.3, which the final call takes to 0.
engine::Routine HeroControllerArcade::fadeAxeLayer() {
    float elapsed = 0.0f;
    while (elapsed < 0.2f) {
        if (engine::Animator* animator = _anim.get()) {
            const int index = animator->getLayerIndex("Right_Hand_Axe");
            if (index >= 0) {
                animator->setLayerWeight(index, animator->getLayerWeight(index) - 3.0f * engine::Time::scaledDelta());
            }
        }
        elapsed += engine::Time::scaledDelta();
        co_await engine::NextFrame{};
    }
    setLayerWeight("Right_Hand_Axe", 0.0f);
    axeFade_ = {};
}

// Blocks FixedUpdate, and with it stick movement, until unfreeze clears the flag. Update keeps
// running in the meantime.
void HeroControllerArcade::StopHero() {
    _heroStopped = true;
    setStateAndAnim(HeroState::idle);
    startRoutine(unfreeze());
}

engine::Routine HeroControllerArcade::unfreeze() {
    co_await engine::Wait{1.0f};
    _heroStopped = false;
}

// Registers the tunable values and scene references by name, and ExtractEndAnim as a method so
// that the swing animation can call it. The strings are separate from the identifiers, so renaming
// a member does not rename its entry.
void HeroControllerArcade::describe(engine::ComponentDescriptor& d) {
    d.field("_timeToCanSpendResurs", &HeroControllerArcade::_timeToCanSpendResurs)
        .field("_shootingRaduisFind", &HeroControllerArcade::_shootingRaduisFind)
        .field("_shootingTimePaused", &HeroControllerArcade::_shootingTimePaused)
        .field("_soundValueStep", &HeroControllerArcade::_soundValueStep)
        .field("_toolsCont", &HeroControllerArcade::_toolsCont)
        .field("_revolverLeft", &HeroControllerArcade::_revolverLeft)
        .field("_revolverRight", &HeroControllerArcade::_revolverRight)
        .field("_heroSpawm", &HeroControllerArcade::_heroSpawm)
        .field("Hat", &HeroControllerArcade::Hat)
        .field("Riffle", &HeroControllerArcade::Riffle)
        .field("InOutPointResurs", &HeroControllerArcade::InOutPointResurs)
        .method("ExtractEndAnim", &HeroControllerArcade::ExtractEndAnim);
}

REGISTER_COMPONENT(HeroControllerArcade);

} // namespace game
