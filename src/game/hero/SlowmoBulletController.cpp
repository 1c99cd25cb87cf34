/*
 * Flies a bullet to a hit point in slow motion and reports the impact and the end of the scene
 * through two callbacks. PlayScene stores the shot and starts the flight routine, which dresses
 * the scene, slows the clock and then moves the bullet frame by frame. Progress along the path,
 * from 0 at the start to 1 at the goal, drives the time scale, the music pitch and a list of
 * one-time actions. The routine finishes through arrive, which gives the clock back and makes the
 * component ready for another shot.
 */
#include "game/hero/SlowmoBulletController.h"

#include "engine/ComponentRegistry.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Renderer.h"
#include "game/hero/HeroController.h"
#include "game/level/SoundControll.h"
#include "game/opponents/Human.h"

#include <algorithm>
#include <string>

namespace game {

namespace {

// Used twice: a flight that would start within this distance is skipped, and a running one ends on
// coming inside it.
constexpr float kArrivalDistance = 0.5f;
constexpr float kGunScale = 44.45225f;
// Physics step at normal speed. It is multiplied by the time scale, so at a scale of 0.1 the step
// is 0.002.
constexpr float kPhysicsStep = 0.02f;

void setLayerRecursively(engine::GameObject& object, int layer) {
    object.setLayer(layer);
    for (engine::Transform* child : object.transform().children()) {
        setLayerRecursively(child->gameObject(), layer);
    }
}

} // namespace

void SlowmoBulletController::Awake() {
    // The masks are read here, while they still hold their authored values; a flight widens the
    // foreground camera's mask near its end, and the next flight starts again from these copies.
    if (const engine::Camera* blur = blurCamera.get()) {
        blurLayerMask = blur->cullingMask();
    }
    if (const engine::Camera* front = foregroundCamera.get()) {
        foregroundLayerMask = front->cullingMask();
    }
    gameObject().setActive(false);
}

void SlowmoBulletController::Update() {
    for (const engine::Ref<engine::Camera>& camera : {blurCamera, foregroundCamera}) {
        if (engine::Camera* view = camera.get()) {
            // Written every frame, so a change of cameraZPos shows at once and any other local
            // offset of the two cameras is overwritten.
            view->transform().setLocalPosition({0.0f, 0.0f, cameraZPos});
        }
    }
}

void SlowmoBulletController::PlayScene(Human& target, std::function<void()> complete,
                                       std::function<void()> bulletCollision, HeroController* shooter,
                                       const engine::RaycastHit& rayHit, engine::AudioSource* levelMusic) {
    // A call during a running flight is dropped whole: its callbacks are neither stored nor
    // called.
    if (_isStart) {
        return;
    }
    _isStart = true;
    // The object lies inactive between flights, so it is switched on before the routine is started
    // on it.
    gameObject().setActive(true);
    enemy = engine::Ref<Human>(target);
    onComplete = std::move(complete);
    onBulletCollision = std::move(bulletCollision);
    hero = engine::Ref<HeroController>(shooter);
    hit = rayHit;
    music = engine::Ref<engine::AudioSource>(levelMusic);
    const engine::Collider* collider = hit.collider.get();
    // Keeps the hit point relative to the collider, so the goal can follow a moving head. With the
    // collider at (0, 1, 10) and the hit at (0, 1.1, 9.9) the offset is (0, 0.1, -0.1); if the
    // collider moves to (1, 1, 10), the goal becomes (1, 1.1, 9.9). The offset is in world axes
    // and does not turn with the head.
    collisionOffset = collider != nullptr ? hit.point - collider->transform().position() : glm::vec3(0.0f);
    foregroundLayer = engine::LayerMask::nameToLayer("SlowmoBulletForeground");
    if (engine::Animator* clip = animator.get()) {
        // Held still until the flight has set up the layers and cameras, then switched on there.
        clip->setEnabled(false);
    }
    startRoutine(flight());
}

void SlowmoBulletController::playSound(const std::string& clip, float volume, float pitch) const {
    if (SoundControll* sound = SoundControll::sound.get()) {
        sound->playSound(clip, volume, 0.0f, nullptr, pitch);
    }
}

void SlowmoBulletController::setTimeScale(float scale) const {
    // The floor applies to the product of base scale and curve: a request of 0.001 becomes 0.01,
    // with a physics step of 0.0002.
    const float safe = std::max(scale, kSlowestTimeScale);
    engine::Time::setTimeScale(safe);
    engine::Time::setFixedDelta(kPhysicsStep * safe);
}

engine::Routine SlowmoBulletController::flight() {
    // Real time, because the game clock is about to be slowed and could not measure how long the
    // scene lasts for the player.
    const double realStart = engine::Time::realtimeSinceStartup();
    // A missing layer gives a negative number, which must not be used as a shift count; the mask
    // then adds no bit. Layer 8 gives 256.
    const int foregroundBit = foregroundLayer >= 0 ? 1 << foregroundLayer : 0;
    for (engine::Light* light : engine::findObjectsOfType<engine::Light>()) {
        // Lights that reach layer 0 must also reach the foreground layer, or the gun and the enemy
        // would lose that light when they are moved there. Setting the bit again on a later flight
        // changes nothing.
        if ((light->cullingMask & 1) != 0) {
            light->cullingMask |= foregroundBit;
        }
    }
    if (HeroController* shooter = hero.get(); shooter != nullptr && gunContainer) {
        engine::GameObject* rifle = shooter->riffle.get();
        engine::Transform* model = rifle != nullptr ? rifle->transform().child(0) : nullptr;
        if (model != nullptr) {
            engine::GameObject& clone = engine::instantiate(model->gameObject(), gunContainer.get());
            // Scaled before the muzzle is aligned, since scaling moves the muzzle.
            clone.transform().setLocalScale(glm::vec3(kGunScale));
            if (engine::Transform* muzzle = clone.transform().find("ShootPoint"); muzzle != nullptr && shootPoint) {
                // Shifts the whole clone by the distance from its muzzle to shootPoint: with the
                // muzzle at x 2 and shootPoint at x 5, the clone moves by 3 and the two points
                // meet.
                clone.transform().setPosition(clone.transform().position() + shootPoint->position() -
                                              muzzle->position());
            }
            setLayerRecursively(clone, std::max(foregroundLayer, 0));
            gunClone_ = engine::Ref<engine::GameObject>(clone);
        }
    }
    enemyLayers_.clear();
    if (Human* target = enemy.get()) {
        // The layers must be recorded before the recursive change below; afterwards each would
        // read as the foreground layer and there would be nothing to restore.
        for (engine::Renderer* renderer : target->gameObject().getComponentsInChildren<engine::Renderer>(true)) {
            enemyLayers_.emplace_back(engine::Ref<engine::Renderer>(renderer), renderer->gameObject().layer());
        }
        setLayerRecursively(target->gameObject(), std::max(foregroundLayer, 0));
    }
    if (engine::Camera* blur = blurCamera.get()) {
        blur->setEnabled(true);
        blur->setCullingMask(blurLayerMask);
    }
    if (engine::Camera* front = foregroundCamera.get()) {
        front->setCullingMask(foregroundLayerMask);
    }
    if (engine::Animator* clip = animator.get()) {
        clip->setEnabled(true);
    }
    engine::Transform* flying = bullet.get();
    if (flying == nullptr) {
        // Even without a bullet the scene ends through arrive, so that the callbacks run and the
        // next PlayScene is accepted. The clock has not been touched yet, so its present values
        // are passed.
        arrive(realStart, engine::Time::timeScale(), engine::Time::fixedDelta());
        co_return;
    }
    flying->setLocalPosition(glm::vec3(0.0f));
    if (const engine::Prefab* fx = shootFxPrefab.get()) {
        engine::GameObject& effect = engine::instantiate(
            *fx, flying->position() - flying->forward() * 0.05f - transform().right() * 0.1f, flying->rotation());
        engine::destroy(effect, 1.0f);
    }
    if (const engine::Prefab* fx = shootFxPrefab2.get()) {
        engine::GameObject& effect = engine::instantiate(*fx, flying->position() + flying->forward() * 0.1f,
                                                         flying->rotation(), gunContainer.get());
        engine::destroy(effect, 1.0f);
    }
    const engine::Collider* collider = hit.collider.get();
    // Also the goal for the rest of the flight should the collider disappear on the way.
    const glm::vec3 firstTarget = collider != nullptr ? collider->transform().position() + collisionOffset : hit.point;
    const float startDistance = glm::distance(flying->position(), firstTarget);
    // Both values have to be read before the first setTimeScale, as arrive puts them back.
    const float savedScale = engine::Time::timeScale();
    const float savedStep = engine::Time::fixedDelta();
    // A bullet that starts at the head has nowhere to fly: the hit lands at once, without a division by zero.
    if (startDistance < kArrivalDistance || bulletLinearSpeed <= 0.0f || duration <= 0.0f) {
        arrive(realStart, savedScale, savedStep);
        co_return;
    }
    // Chooses the scale that makes the flight last duration in real seconds. At 35 units and a
    // speed of 70 the path takes 0.5 s of game time; with curveArea 1 and a duration of 2 the
    // scale is 0.5 / 2 = 0.25. A curve that slows the flight further has a larger curveArea, which
    // raises the base to make up for it.
    const float baseScale = curveArea * (startDistance / bulletLinearSpeed) / duration;
    setTimeScale(baseScale * timeScaleCurve.evaluate(0.0f));
    co_await engine::NextFrame{};

    if (engine::Animator* clip = animator.get()) {
        const float length = clip->getCurrentStateInfo(0).length;
        // Fits the clip to the flight in game time: a 1 s clip over 35 units at speed 70 runs at
        // speed 2 and ends after 0.5 s, just as the bullet arrives. A clip without length plays at
        // normal speed.
        clip->speed = length > 0.0f ? bulletLinearSpeed * length / startDistance : 1.0f;
    }
    playSound("sound/Hero_riffle/Riffle_Shoot", 0.5f, 0.15f);
    playSound("sound/Hero_riffle/Riffle_Shoot", 1.0f, 0.4f);
    playSound("sound/other/wind-outside-lowpitch", 0.2f, 1.1f);
    // The entries of the last flight are already marked done, so the list is built anew. The
    // numbers are shares of the path, not seconds.
    actions_.clear();
    actions_.push_back({0.05f, [this] { playSound("sound/other/slow-whoosh-lowpass", 0.4f, 1.0f); }});
    actions_.push_back({0.6f, [this] { playSound("sound/other/wide-forward-woosh1", 0.45f, 1.0f); }});
    // For the last fifth of the path the enemy returns to its recorded layers. The blur camera
    // goes off, so the foreground camera has to take over its mask as well, or those layers would
    // not be drawn by either.
    actions_.push_back({0.8f, [this] {
                            for (const auto& [renderer, layer] : enemyLayers_) {
                                if (engine::Renderer* shown = renderer.get()) {
                                    shown->gameObject().setLayer(layer);
                                }
                            }
                            engine::Camera* blur = blurCamera.get();
                            if (blur != nullptr) {
                                blur->setEnabled(false);
                            }
                            if (engine::Camera* front = foregroundCamera.get()) {
                                front->setCullingMask(foregroundLayerMask | blurLayerMask);
                            }
                        }});
    actions_.push_back({0.85f, [this] { playSound("sound/Impact_hero/bullet_impact_body_flesh_1", 0.4f, 0.55f); }});

    while (true) {
        co_await engine::NextFrame{};
        // References are resolved again after each wait, because the bullet, the enemy or the
        // collider may have been destroyed in between.
        flying = bullet.get();
        const Human* target = enemy.get();
        const engine::Collider* headCollider = hit.collider.get();
        if (flying == nullptr || target == nullptr) {
            arrive(realStart, savedScale, savedStep);
            co_return;
        }
        const glm::vec3 goal =
            headCollider != nullptr ? headCollider->transform().position() + collisionOffset : firstTarget;
        transform().lookAt(goal);
        // The point lies one unit along the controller's forward, which has just been turned to
        // the goal. The gap therefore has length 1, and that caps the step: a scaled frame time of
        // 0.004 gives 70 * 0.004 = 0.28 units, while a very long frame moves the bullet by 1 at
        // most.
        const glm::vec3 ahead = flying->position() + transform().forward();
        const glm::vec3 gap = ahead - flying->position();
        const float step = std::min(bulletLinearSpeed * engine::Time::scaledDelta(), glm::length(gap));
        if (glm::length(gap) > 0.0f) {
            flying->setPosition(flying->position() + glm::normalize(gap) * step);
        }
        const float distance = glm::distance(flying->position(), goal);
        // With 35 units at the start and 7 left, progress is 1 - 7 / 35 = 0.8. It is measured
        // against the goal's present place, so a moving head can make it uneven.
        const float progress = 1.0f - distance / startDistance;
        setTimeScale(baseScale * timeScaleCurve.evaluate(progress));
        if (engine::Transform* follow = cameraMovingContainer.get()) {
            follow->setPosition(flying->position());
        }
        if (engine::AudioSource* levelMusic = music.get()) {
            levelMusic->pitch = musicPitchCurve.evaluate(progress);
        }
        for (TimedAction& timed : actions_) {
            // A frame that passes several thresholds runs their actions in list order, and the
            // done flag keeps each from running again.
            if (!timed.done && progress >= timed.progress) {
                timed.done = true;
                timed.action();
            }
        }
        if (distance < kArrivalDistance) {
            arrive(realStart, savedScale, savedStep);
            co_return;
        }
    }
}

// The order matters to the callbacks: the collision is reported while the clock is still slowed,
// completion only after scale and step are back. _isStart is cleared last, so a PlayScene called
// from inside either callback is ignored.
void SlowmoBulletController::arrive(double realStart, float savedScale, float savedStep) {
    if (engine::AudioSource* levelMusic = music.get()) {
        levelMusic->pitch = 1.0f;
    }
    if (engine::GameObject* clone = gunClone_.get()) {
        engine::destroy(*clone);
    }
    if (onBulletCollision) {
        onBulletCollision();
    }
    engine::Time::setTimeScale(savedScale);
    engine::Time::setFixedDelta(savedStep);
    engine::Log::info("Duration ", engine::Time::realtimeSinceStartup() - realStart);
    if (onComplete) {
        onComplete();
    }
    gameObject().setActive(false);
    _isStart = false;
}

void SlowmoBulletController::CalculateCurveArea_Inspector() {
    constexpr int kSamples = 10001;
    double sum = 0.0;
    for (int i = 0; i < kSamples; ++i) {
        // Dividing by the sample count less one makes the samples cover both ends, 0 and 1.
        const float progress = static_cast<float>(i) / static_cast<float>(kSamples - 1);
        // The flight never runs slower than its floor, so a curve touching 0 counts at the floor, not as endless.
        sum += 1.0 / static_cast<double>(std::max(timeScaleCurve.evaluate(progress), kSlowestTimeScale));
    }
    // The mean of the inverse, not the inverse of the mean: a constant curve of 0.5 adds 2 for
    // every sample and gives 2, meaning the path takes twice as long as at scale 1.
    curveArea = static_cast<float>(sum / kSamples);
    engine::Log::info("curveArea of ", gameObject().name(), " = ", curveArea);
}

void SlowmoBulletController::describe(engine::ComponentDescriptor& d) {
    // Authored values only; the state of a running flight, such as hit, hero and the saved masks,
    // is left out. The strings are the names under which content refers to the fields.
    d.field("blurCamera", &SlowmoBulletController::blurCamera)
        .field("foregroundCamera", &SlowmoBulletController::foregroundCamera)
        .field("cameraMovingContainer", &SlowmoBulletController::cameraMovingContainer)
        .field("bullet", &SlowmoBulletController::bullet)
        .field("animator", &SlowmoBulletController::animator)
        .field("bulletLinearSpeed", &SlowmoBulletController::bulletLinearSpeed)
        .field("duration", &SlowmoBulletController::duration)
        .field("timeScaleCurve", &SlowmoBulletController::timeScaleCurve)
        .field("musicPitchCurve", &SlowmoBulletController::musicPitchCurve)
        .field("curveArea", &SlowmoBulletController::curveArea)
        .field("shootFxPrefab", &SlowmoBulletController::shootFxPrefab)
        .field("shootFxPrefab2", &SlowmoBulletController::shootFxPrefab2)
        .field("gunContainer", &SlowmoBulletController::gunContainer)
        .field("shootPoint", &SlowmoBulletController::shootPoint)
        .field("cameraZPos", &SlowmoBulletController::cameraZPos)
        .method("CalculateCurveArea_Inspector", &SlowmoBulletController::CalculateCurveArea_Inspector);
}

REGISTER_COMPONENT(SlowmoBulletController);

} // namespace game
