/*
 * Runs a bullet the player steers in slow motion, from the launch clip to the return to the normal
 * view. PlayScene resets the bullet and starts the launch routine, which saves and slows the clock
 * and waits for the clip; AnimationEnd then passes the view to the bullet camera, and Update
 * moves, steers and keeps the camera clear of walls. StopBullet ends the flight and starts the
 * closing routine, which restores the clock, calls the completion callback and informs the game
 * controller. The flags _isStarted, _isEndAnim and stopping_ mark the phase, and each entry point
 * checks the ones it depends on.
 */
#include "game/hero/SlowmoBulletFlyController.h"

#include "engine/ComponentRegistry.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Prefab.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Renderer.h"
#include "game/hero/CameraControll.h"
#include "game/hero/HeroController.h"
#include "game/level/EntitiesLocator.h"
#include "game/level/GameController.h"
#include "game/level/SoundControll.h"
#include "game/opponents/Human.h"
#include "game/ui/MainUI.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <utility>

namespace game {
namespace {

constexpr const char* kForegroundLayerName = "SlowmoBulletForeground";
// Almost still, yet not switched off: the animator stays enabled and holds the clip near its first
// pose until the launch sets the real speed.
constexpr float kFrozenAnimatorSpeed = 0.0001f;
// Turns scaled seconds into the argument of the launch curves: about 0.12 s of game time takes
// them from 0 to 1.
constexpr float kLaunchTimerRate = 8.333f;
constexpr float kGunCloneScale = 44.45225f;
constexpr float kFxBack = 0.1f;
constexpr float kFxLife = 1.0f;
// Degrees up or down from level; keeps the bullet from being steered to the vertical, where yaw
// loses its meaning.
constexpr float kPitchLimit = 70.0f;
constexpr float kCameraWallGap = 0.3f;

float wrap360(float degrees) noexcept {
    // fmod keeps the sign of its input, hence the correction below: -30 stays -30 and becomes 330,
    // while 725 becomes 5.
    degrees = std::fmod(degrees, 360.0f);
    return degrees < 0.0f ? degrees + 360.0f : degrees;
}

// Depth counts the levels below the object: 0 changes the object alone, 1 also its direct
// children.
void setLayerDeep(engine::GameObject& object, int layer, int depth) {
    object.setLayer(layer);
    if (depth <= 0) {
        return;
    }
    for (engine::Transform* child : object.transform().children()) {
        setLayerDeep(child->gameObject(), layer, depth - 1);
    }
}

// Searches depth first, the root included, and returns the first match or null. Unlike a look at
// direct children, it finds a muzzle nested deeper in the model.
engine::Transform* findDeep(engine::Transform& root, std::string_view name) {
    if (root.gameObject().name() == name) {
        return &root;
    }
    for (engine::Transform* child : root.children()) {
        if (engine::Transform* found = findDeep(*child, name)) {
            return found;
        }
    }
    return nullptr;
}

} // namespace

void SlowmoBulletFlyController::Awake() {
    _mainUI = EntitiesLocator::Instance().mainUI;
    _gc = GameController::gameController;
    MainUI* screen = _mainUI.get();
    if (screen != nullptr) {
        if (const engine::Transform* holder = screen->transform().parent()) {
            // Done before the bullet's pose is read below: that pose is in world space, and a
            // bullet placed under this object moves with it.
            transform().setPosition(holder->position());
            transform().setRotation(holder->rotation());
        }
        if (engine::Transform* helper = screen->transform().find("HELPER_curve")) {
            _canvasHelper = engine::Ref<engine::GameObject>(helper->gameObject());
        }
    }
    if (const engine::Camera* blur = blurCamera.get()) {
        blurLayerMask = blur->cullingMask();
    }
    if (const engine::Camera* sharp = foregroundCamera.get()) {
        foregroundLayerMask = sharp->cullingMask();
    }
    if (engine::GameObject* flying = bullet.get()) {
        // World pose to which each launch returns the bullet, as a flight leaves it wherever it
        // ended.
        _bulletStartPos = flying->transform().position();
        _bulletStartRot = flying->transform().rotation();
        if (engine::Transform* model = flying->transform().find("Main_bullet2_Low")) {
            _bulletObj = engine::Ref<engine::GameObject>(model->gameObject());
        }
    }
    if (engine::Camera* view = _cameraBullet.get(); view != nullptr && screen != nullptr) {
        // The interface may keep the callback longer than this component lives. A reference that
        // can be found empty lets it answer false then, where a captured this would dangle.
        const engine::Ref<SlowmoBulletFlyController> self(this);
        screen->SetCameraForArrows(*view, [self] {
            const SlowmoBulletFlyController* controller = self.get();
            return controller != nullptr && controller->IsStarted();
        });
    }
    // Last, after the references and start poses are taken; PlayScene switches the object on
    // again.
    gameObject().setActive(false);
}

void SlowmoBulletFlyController::OnDestroy() {
    // A scene left in the middle of a flight must not leave the next one in slow motion.
    if (_isStarted || stopping_) {
        restoreTime();
    }
}

// --- Launch ------------------------------------------------------------------------------------------------------

void SlowmoBulletFlyController::PlayScene(std::function<void()> complete) {
    // stopping_ covers the time after StopBullet, when _isStarted is already false but the closing
    // routine still waits. A call refused here drops its callback.
    if (_isStarted || stopping_) {
        return;
    }
    GameController* controller = _gc.get();
    if (controller != nullptr) {
        controller->SlowBulletBonusLevelStart = true;
    }
    // Looked up again only while the reference is empty, so a folder missing at one launch can
    // still be found at the next.
    if (!_enemyCont) {
        if (engine::GameObject* stuff = engine::GameObject::find("Level_stuff")) {
            _enemyCont = engine::Ref<engine::Transform>(stuff->transform().find("human"));
        }
    }
    engine::GameObject* flying = bullet.get();
    engine::Camera* view = _cameraBullet.get();
    // Set-up for the first launch only. It has to read the camera's pose before any flight has
    // moved it.
    if (!_isFirstShot) {
        _isFirstShot = true;
        Instanse = engine::Ref<SlowmoBulletFlyController>(this);
        if (flying != nullptr) {
            _rb = engine::Ref<engine::Rigidbody>(flying->getComponent<engine::Rigidbody>());
        }
        if (view != nullptr) {
            // An empty object beside the camera, under the same parent, remembers its resting
            // pose. Because it moves along with that parent, it also gives the resting place in
            // world space during the flight.
            engine::GameObject& rest = engine::GameObject::create("bulletCameraStartPos");
            rest.transform().setParent(view->transform().parent(), false);
            rest.transform().setLocalPosition(view->transform().localPosition());
            rest.transform().setLocalRotation(view->transform().localRotation());
            bulletCameraStartPos = engine::Ref<engine::Transform>(rest.transform());
            bulletCameraStartFov = view->fieldOfView();
        }
    }
    if (flying != nullptr) {
        flying->transform().setPosition(_bulletStartPos);
        flying->transform().setRotation(_bulletStartRot);
    }
    if (engine::GameObject* model = _bulletObj.get()) {
        model->setActive(true);
    }
    // The flags are set before the object is activated and the routine started, so that Update and
    // the launch loop both find the new flight's state.
    _isStarted = true;
    _isEndAnim = false;
    _bulletFlyOn = true;
    gameObject().setActive(true);
    onComplete = std::move(complete);
    foregroundLayer = engine::LayerMask::nameToLayer(kForegroundLayerName);
    // Three steps: the layer by name, else the name is defined on the authored number, else layer
    // 0. From here on the index is never negative and can be used for masks.
    if (foregroundLayer < 0 && engine::LayerMask::defineLayer(foregroundLayerNumber, kForegroundLayerName)) {
        foregroundLayer = foregroundLayerNumber;
    }
    foregroundLayer = std::max(foregroundLayer, 0);
    if (engine::Animator* clip = animator.get()) {
        clip->setEnabled(false);
    }
    // The bullet is counted at launch, not at impact. The count may pass below zero, and the
    // comparison stops it at the smallest int, where one more subtraction would overflow.
    _bulletCount = _bulletCount > std::numeric_limits<int>::min() ? _bulletCount - 1 : _bulletCount;
    if (MainUI* screen = _mainUI.get()) {
        screen->SetSlowBulletUi(_bulletCount);
    }
    startRoutine(launch());
}

engine::Routine SlowmoBulletFlyController::launch() {
    for (engine::Light* light : engine::findObjectsOfType<engine::Light>()) {
        // A light that reaches layer 0 is made to reach the foreground layer too, otherwise
        // opponents moved there would lose it.
        if (engine::LayerMask{light->cullingMask}.contains(0)) {
            light->cullingMask |= engine::LayerMask::of(foregroundLayer);
        }
    }
    if (engine::Rigidbody* body = _rb.get()) {
        body->setVelocity(glm::vec3(0.0f));
    }
    if (engine::Camera* blur = blurCamera.get()) {
        // AnimationEnd widens the foreground mask, so both cameras start each launch from the
        // masks taken in Awake.
        blur->setCullingMask(blurLayerMask);
        blur->gameObject().setActive(true);
    }
    if (engine::Camera* sharp = foregroundCamera.get()) {
        sharp->setCullingMask(foregroundLayerMask);
        sharp->gameObject().setActive(true);
    }
    if (engine::Camera* view = _cameraBullet.get()) {
        view->gameObject().setActive(true);
        // The object is active but the camera itself stays off: the launch is shown by the blur
        // and foreground cameras until AnimationEnd enables this one.
        view->setEnabled(false);
    }
    // The two lists run in parallel, entry i of one belonging to entry i of the other, so they are
    // cleared and filled together.
    meshRenderers.clear();
    defaultLayers.clear();
    if (const engine::Transform* folder = _enemyCont.get()) {
        for (const engine::Transform* child : folder->children()) {
            // Only direct children of the folder that carry a Human count as opponents; their
            // renderers are then collected at any depth.
            if (child->gameObject().getComponent<Human>() == nullptr) {
                continue;
            }
            for (engine::Renderer* renderer : child->gameObject().getComponentsInChildren<engine::Renderer>(true)) {
                meshRenderers.emplace_back(renderer);
                // Must be read before the layer is changed, since AnimationEnd restores from it.
                defaultLayers.push_back(renderer->gameObject().layer());
                // The opponents stay sharp in front of the blurred scene while the clip plays.
                renderer->gameObject().setLayer(foregroundLayer);
            }
        }
    }
    engine::Animator* clip = animator.get();
    if (clip != nullptr) {
        clip->setEnabled(true);
    }
    if (engine::GameObject* flying = bullet.get()) {
        // The launch clip holds the bullet at the launcher's origin, along its forward (where the camera looks).
        flying->transform().setLocalPosition(glm::vec3(0.0f));
        // glm takes w first, so this is the identity rotation.
        flying->transform().setLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        if (const engine::Transform* muzzle = shootPoint.get()) {
            if (const engine::Prefab* fx = shootFxPrefab.empty() ? nullptr : shootFxPrefab.get()) {
                engine::GameObject& flash =
                    engine::instantiate(*fx, muzzle->position(), flying->transform().rotation());
                // Moves the flash back along the launcher's right axis. The smoke below gets no
                // such shift but is parented to the gun container.
                flash.transform().setPosition(flash.transform().position() - transform().right() * kFxBack);
                engine::destroy(flash, kFxLife);
            }
            if (const engine::Prefab* fx = shootFxPrefab2.empty() ? nullptr : shootFxPrefab2.get()) {
                engine::GameObject& smoke =
                    engine::instantiate(*fx, muzzle->position(), flying->transform().rotation(), gunContainer.get());
                engine::destroy(smoke, kFxLife);
            }
        }
    }
    if (clip != nullptr) {
        // Set after the effects, so the clip waits at its start while the clock and the gun clone
        // are prepared.
        clip->speed = kFrozenAnimatorSpeed;
    }
    // Saved before the first change of the clock. Reading it any later would store the slowed
    // values as the ones to return to.
    defaultTimeScale = engine::Time::timeScale();
    defaultFixedTimeStep = engine::Time::fixedDelta();
    // From here restoreTime has something to restore; before the first launch it does nothing.
    timeSaved_ = true;
    engine::Time::setTimeScale(timeScale * timeScaleCurve.evaluate(0.0f));
    // Uses the scale just set: a saved step of 0.02 at a scale of 0.1 becomes 0.002, so the
    // physics step shrinks with the clock.
    engine::Time::setFixedDelta(defaultFixedTimeStep * engine::Time::timeScale());

    prepareGunClone();
    if (engine::GameObject* clone = gunMesh.get()) {
        clone->setActive(true);
    }

    // The prepared scene gets through one frame before the clip is started from its beginning at
    // its real speed.
    co_await engine::EndOfFrame{};
    if (clip != nullptr) {
        clip->speed = _animatorSpeed;
        clip->play("shot", 0, 0.0f);
    }
    if (SoundControll* sound = SoundControll::sound.get()) {
        sound->playSound("sound/Hero_riffle/Riffle_Shoot", 0.5f, 0.0f, nullptr, 0.15f);
        sound->playSound("sound/Hero_riffle/Riffle_Shoot", 1.0f, 0.0f, nullptr, 0.4f);
    }
    // While the launch clip runs, the camera must not be pulled to its resting place or off a
    // wall; keepCameraOutOfWalls returns early on this flag.
    isCameraCollisionEnabled = false;
    float t = 0.0f;
    // Ends either way: AnimationEnd sets _isEndAnim when the clip is over, or StopBullet clears
    // _bulletFlyOn.
    while (_bulletFlyOn && !_isEndAnim) {
        co_await engine::EndOfFrame{};
        // Checked again after the wait. The flight may have been stopped during this frame and the
        // clock already restored, and the lines below would slow it once more.
        if (!_bulletFlyOn || _isEndAnim) {
            break;
        }
        // Counts scaled time, so the slower the game runs, the slower the curves advance: a scaled
        // frame of 0.0012 s adds about 0.01. The last scale reached stays in force while the
        // player steers.
        t += engine::Time::scaledDelta() * kLaunchTimerRate;
        engine::Time::setTimeScale(timeScale * timeScaleCurve.evaluate(t));
        engine::Time::setFixedDelta(defaultFixedTimeStep * engine::Time::timeScale());
        const GameController* controller = _gc.get();
        if (engine::AudioSource* music = controller != nullptr ? controller->backGraundMusic.get() : nullptr) {
            music->pitch = musicPitchCurve.evaluate(t);
        }
    }
    if (engine::GameObject* clone = gunMesh.get()) {
        clone->setActive(false);
    }
    if (clip != nullptr) {
        clip->setEnabled(false);
    }
    if (engine::Camera* view = _cameraBullet.get()) {
        // Puts the camera back to its resting pose and field of view before the wall check is
        // switched on, as that check corrects the position only.
        if (const engine::Transform* rest = bulletCameraStartPos.get()) {
            view->transform().setLocalPosition(rest->localPosition());
            view->transform().setLocalRotation(rest->localRotation());
        }
        view->setFieldOfView(bulletCameraStartFov);
    }
    isCameraCollisionEnabled = true;
}

void SlowmoBulletFlyController::prepareGunClone() {
    // The clone is built once and then reused, hidden between launches. If the hero, rifle or
    // container is not there yet, the reference stays empty and the next launch tries again.
    if (gunMesh) {
        return;
    }
    engine::Transform* container = gunContainer.get();
    const HeroController* hero = EntitiesLocator::Instance().heroController.get();
    const engine::GameObject* rifle = hero != nullptr ? hero->riffle.get() : nullptr;
    const engine::Transform* model = rifle != nullptr ? rifle->transform().child(0) : nullptr;
    if (container == nullptr || model == nullptr) {
        return;
    }
    engine::GameObject& clone = engine::instantiate(model->gameObject(), container);
    clone.transform().setLocalPosition(model->localPosition());
    clone.transform().setLocalRotation(model->localRotation());
    // Scale and rotation come before the final shift, because both move the muzzle.
    clone.transform().setLocalScale(glm::vec3(kGunCloneScale));
    engine::Transform* muzzle = findDeep(clone.transform(), "ShootPoint");
    if (muzzle != nullptr) {
        // Turn the clone so that its muzzle points along the container's forward, the container's up kept.
        const glm::quat muzzleInClone = glm::inverse(clone.transform().rotation()) * muzzle->rotation();
        // glm's right-handed look-at turns -Z to the given direction, so the negated forward
        // brings +Z onto the container's forward.
        const glm::quat wanted = glm::quatLookAt(-container->forward(), container->up());
        // The muzzle's world rotation is the clone's times the relative one; multiplying by the
        // inverse here cancels it and leaves exactly the wanted rotation.
        clone.transform().setRotation(wanted * glm::inverse(muzzleInClone));
    }
    setLayerDeep(clone, foregroundLayer, 1);
    if (muzzle != nullptr) {
        if (const engine::Transform* target = shootPoint.get()) {
            // Moves the clone by the remaining distance between muzzle and shootPoint. With the
            // muzzle at z 1 and the target at z 4, the clone goes 3 along z.
            clone.transform().setPosition(clone.transform().position() + target->position() - muzzle->position());
        }
    }
    gunMesh = engine::Ref<engine::GameObject>(clone);
}

void SlowmoBulletFlyController::AnimationEnd() {
    // Called by name through the descriptor, so it may come when no flight is running; then it
    // must not touch the cameras or the interface.
    if (!_isStarted) {
        return;
    }
    // Both ends the launch loop and lets Update start steering.
    _isEndAnim = true;
    if (engine::Animator* clip = animator.get()) {
        clip->setEnabled(false);
    }
    if (MainUI* screen = _mainUI.get()) {
        screen->gameObject().setActive(true);
        screen->ShowObject("OPTIONS_Button");
        screen->SlowBulletHideOrShowUi(false);
    }
    // The hint appears in the first flight of this component only.
    if (!_helperShowed) {
        _helperShowed = true;
        if (engine::GameObject* helper = _canvasHelper.get()) {
            helper->setActive(true);
            startRoutine(hideHelperLater());
        }
    }
    // Puts each renderer back on the layer recorded at launch. Renderers destroyed meanwhile are
    // skipped, but their entries stay, which keeps the two lists aligned.
    for (std::size_t i = 0; i < meshRenderers.size() && i < defaultLayers.size(); ++i) {
        if (engine::Renderer* renderer = meshRenderers[i].get()) {
            renderer->gameObject().setLayer(defaultLayers[i]);
        }
    }
    if (engine::Camera* sharp = foregroundCamera.get()) {
        sharp->setCullingMask(foregroundLayerMask | blurLayerMask);
    }
    setCameraObject(blurCamera, false);
    setCameraObject(foregroundCamera, false);
    if (engine::Camera* view = _cameraBullet.get()) {
        view->gameObject().setActive(true);
        view->setEnabled(true);
        // Makes the bullet camera the one found by the main camera tag for the flight; the closing
        // routine takes the tag away again.
        view->gameObject().setTag("MainCamera");
    }
}

engine::Routine SlowmoBulletFlyController::hideHelperLater() {
    // Real seconds, because the game clock is slowed and would keep the hint on screen far longer.
    co_await engine::WaitReal{_timeHideCanvasHelper};
    if (engine::GameObject* helper = _canvasHelper.get()) {
        helper->setActive(false);
    }
}

// --- Flight ------------------------------------------------------------------------------------------------------

void SlowmoBulletFlyController::Update() {
    const GameController* controller = _gc.get();
    // A paused game freezes both movement and steering, so a drag made during a pause does not
    // turn the bullet.
    if ((controller != nullptr && controller->pause) || !_isStarted) {
        return;
    }
    engine::GameObject* flying = bullet.get();
    if (flying == nullptr) {
        return;
    }
    if (engine::Rigidbody* body = _rb.get()) {
        // Cleared every frame, so that velocity gained from physics does not add to the movement
        // set here.
        body->setVelocity(glm::vec3(0.0f));
    }
    // Scaled time makes the bullet slow down with the scene: at speed 10 and a scaled frame of
    // 0.002 s it advances 0.02.
    flying->transform().translate(glm::vec3(0.0f, 0.0f, _bulletSpeed * engine::Time::scaledDelta()));
    if (_isEndAnim) {
        // Steering follows the movement, so a turn takes effect on the next frame's step. The
        // camera check comes last and works with the final pose of both.
        steer();
    }
    keepCameraOutOfWalls();
}

glm::vec3 SlowmoBulletFlyController::viewportOfTouch0() const {
    const glm::vec2 screen = engine::Input::getTouch(0).position;
    if (const engine::Camera* view = _cameraBullet.get()) {
        // Viewport units make a drag turn the bullet equally far on screens of different
        // resolution.
        return view->screenToViewportPoint(glm::vec3(screen, 0.0f));
    }
    // Without a camera the position is divided by the configured screen size: x 960 on a width of
    // 1920 gives 0.5. The lower bound of 1 prevents a division by zero.
    const engine::EngineConfig& config = engine::Engine::current().config();
    return {screen.x / static_cast<float>(std::max(config.screenWidth, 1)),
            screen.y / static_cast<float>(std::max(config.screenHeight, 1)), 0.0f};
}

void SlowmoBulletFlyController::steer() {
    engine::GameObject* flying = bullet.get();
    const engine::Touch first = engine::Input::getTouch(0);
    // A finger lifted in one frame and put down in the next is a new drag, not a jump of the old one.
    if (engine::Input::touchCount() == 0 || first.phase == engine::TouchPhase::Ended ||
        first.phase == engine::TouchPhase::Canceled) {
        _touch = false;
    } else if (!_touch || first.phase == engine::TouchPhase::Began) {
        // The first frame of a drag only notes where it began and does not turn the bullet, as
        // there is no earlier position to compare with.
        _touchStartPosition = viewportOfTouch0();
        _touchLastEndPos = _touchStartPosition;
        fingerId = engine::Input::getTouch(0).fingerId;
        _touch = true;
    } else if (first.fingerId == fingerId) {
        // Reached only by the finger that began the drag. If another one takes over slot 0, the
        // bullet keeps its direction.
        const glm::vec3 now = viewportOfTouch0();
        const float dx = now.x - _touchLastEndPos.x;
        const float dy = now.y - _touchLastEndPos.y;
        _touchLastEndPos = now;
        // Horizontal movement turns about y and vertical movement about x, the latter negated.
        // Only the change since the last frame counts, so a resting finger does not go on turning
        // the bullet.
        flying->transform().rotate(glm::vec3(-dy * _rotationSensY, dx * _rotationSensX, 0.0f));
    }
    const glm::vec3 euler = flying->transform().eulerAngles();
    // Shifting by 180 makes the clamp work on one unbroken range, with level at 180. An x of 350
    // gives 170 and stays at -10, 80 gives 260 and is cut to 70, and 280 gives 100, which is below
    // 110 and becomes -70.
    const float q = wrap360(euler.x + 180.0f);
    const float pitch = q < 180.0f - kPitchLimit ? -kPitchLimit : std::min(q, 180.0f + kPitchLimit) - 180.0f;
    // Roll is set to zero each frame, since combined turns about x and y would otherwise tilt the
    // view little by little.
    flying->transform().setEulerAngles(glm::vec3(pitch, euler.y, 0.0f));
}

void SlowmoBulletFlyController::keepCameraOutOfWalls() {
    engine::Camera* view = _cameraBullet.get();
    const engine::Transform* rest = bulletCameraStartPos.get();
    const engine::GameObject* flying = bullet.get();
    if (!isCameraCollisionEnabled || view == nullptr || rest == nullptr || flying == nullptr) {
        return;
    }
    const glm::vec3 from = flying->transform().position();
    // The distance to the resting place, not to the camera's present one; a camera already pulled
    // in would otherwise shorten its own ray and miss the wall behind it.
    const float reach = glm::distance(from, rest->position());
    const glm::vec3 back = -view->transform().forward();
    // Looks from the bullet backwards along the view for something that would come between bullet
    // and camera.
    if (const auto hit = engine::Physics::raycast(from, back, reach, cameraPhysicsLayerMask.value)) {
        // Stops short of the surface: with a wall 1.2 behind the bullet the camera ends 0.9 behind
        // it.
        view->transform().setPosition(hit->point + view->transform().forward() * kCameraWallGap);
    } else {
        // With the way clear the camera goes straight back to rest, so no pull-in outlasts its
        // wall.
        view->transform().setLocalPosition(rest->localPosition());
    }
}

// --- End of a flight ---------------------------------------------------------------------------------------------

void SlowmoBulletFlyController::StopBullet(bool win) {
    // Only the first stop of a flight counts; a second hit during the closing wait would otherwise
    // start the closing routine twice.
    if (!_isStarted || stopping_) {
        return;
    }
    // Takes over from _isStarted, so that PlayScene stays closed and OnDestroy still restores the
    // clock until the closing routine is through.
    stopping_ = true;
    _isStarted = false;
    _isEndAnim = false;
    _touch = false;
    // Lets the launch loop finish if the bullet is stopped before the clip has ended.
    _bulletFlyOn = false;
    if (engine::Animator* clip = animator.get()) {
        clip->setEnabled(false);
    }
    if (engine::GameObject* model = _bulletObj.get()) {
        model->setActive(false);
    }
    startRoutine(stopRoutine(win));
}

// Order of the closing: clock and wait, cameras, interface, completion callback, then the game
// controller. The callback therefore finds the normal clock and the bullet cameras already off.
engine::Routine SlowmoBulletFlyController::stopRoutine(bool win) {
    // The flag decides whether the wait is spent in slow motion. Its length is the same either
    // way, as it is counted in real seconds.
    if (!_slowTimeStopAfterWaitTime) {
        restoreTime();
    }
    if (!win) {
        co_await engine::WaitReal{_timeWaitBackWall};
    } else if (_timeWaitBackLastEnemy > 0.0f) {
        co_await engine::WaitReal{_timeWaitBackLastEnemy};
    }
    if (_slowTimeStopAfterWaitTime) {
        restoreTime();
    }
    setCameraObject(blurCamera, false);
    setCameraObject(foregroundCamera, false);
    setCameraObject(_cameraBullet, false);
    if (engine::Camera* view = _cameraBullet.get()) {
        // Undoes the tag from AnimationEnd, so that a search for the main camera no longer finds
        // this one.
        view->gameObject().setTag("Untagged");
    }
    if (engine::GameObject* helper = _canvasHelper.get()) {
        // The hint may still be showing if the flight was shorter than its display time.
        helper->setActive(false);
    }
    if (MainUI* screen = _mainUI.get()) {
        screen->SlowBulletHideOrShowUi(true);
    }
    // Taken out first: the callback may start the next launch's set-up.
    if (std::function<void()> complete = std::exchange(onComplete, nullptr)) {
        complete();
    }
    GameController* controller = _gc.get();
    if (controller != nullptr) {
        controller->HeadShotSlowCachePlay();
    }
    if (CameraControll* rig = EntitiesLocator::Instance().cameraControll.get()) {
        rig->ShowSlowBulletEnd();
    }
    engine::Log::info("_bulletCount " + std::to_string(_bulletCount));
    // Cleared before the controller is told the result; up to this point PlayScene refuses a new
    // launch.
    stopping_ = false;
    // A continue revives the level without new bullets, so the count may have gone below zero.
    if (controller != nullptr && _bulletCount <= 0) {
        controller->CheckLoseSlowBullet();
    }
    // Independent of the check above: a win with the last bullet makes both calls, the lose check
    // first.
    if (controller != nullptr && win) {
        controller->WinSlowBulletEnd();
    }
    if (engine::AudioSource* music = controller != nullptr ? controller->backGraundMusic.get() : nullptr) {
        music->pitch = 1.0f;
    }
    // Last, because this routine was started on the very object being switched off.
    gameObject().setActive(false);
}

void SlowmoBulletFlyController::StopRestart() {
    // Gives back the clock only; flags, cameras and the completion callback stay as they are.
    restoreTime();
}

void SlowmoBulletFlyController::restoreTime() const {
    // Before the first launch the saved values mean nothing and must not reach the clock. The flag
    // is not cleared, so repeated calls just write the same values again.
    if (!timeSaved_) {
        return;
    }
    engine::Time::setTimeScale(defaultTimeScale);
    engine::Time::setFixedDelta(defaultFixedTimeStep);
}

// Switches the camera's whole object, not just the camera, and passes over an empty reference.
void SlowmoBulletFlyController::setCameraObject(const engine::Ref<engine::Camera>& camera, bool active) const {
    if (engine::Camera* found = camera.get()) {
        found->gameObject().setActive(active);
    }
}

void SlowmoBulletFlyController::describe(engine::ComponentDescriptor& descriptor) {
    // These strings are the names content and callers use. The two methods at the end are reached
    // by name, so renaming one here breaks whatever calls it by the old string.
    descriptor.field("bullet", &SlowmoBulletFlyController::bullet)
        .field("blurCamera", &SlowmoBulletFlyController::blurCamera)
        .field("foregroundCamera", &SlowmoBulletFlyController::foregroundCamera)
        .field("_cameraBullet", &SlowmoBulletFlyController::_cameraBullet)
        .field("animator", &SlowmoBulletFlyController::animator)
        .field("shootFxPrefab", &SlowmoBulletFlyController::shootFxPrefab)
        .field("shootFxPrefab2", &SlowmoBulletFlyController::shootFxPrefab2)
        .field("gunContainer", &SlowmoBulletFlyController::gunContainer)
        .field("shootPoint", &SlowmoBulletFlyController::shootPoint)
        .field("timeScale", &SlowmoBulletFlyController::timeScale)
        .field("timeScaleCurve", &SlowmoBulletFlyController::timeScaleCurve)
        .field("musicPitchCurve", &SlowmoBulletFlyController::musicPitchCurve)
        .field("cameraPhysicsLayerMask", &SlowmoBulletFlyController::cameraPhysicsLayerMask)
        .field("foregroundLayerNumber", &SlowmoBulletFlyController::foregroundLayerNumber)
        .field("_animatorSpeed", &SlowmoBulletFlyController::_animatorSpeed)
        .field("_timeHideCanvasHelper", &SlowmoBulletFlyController::_timeHideCanvasHelper)
        .field("_rotationSensX", &SlowmoBulletFlyController::_rotationSensX)
        .field("_rotationSensY", &SlowmoBulletFlyController::_rotationSensY)
        .field("_bulletSpeed", &SlowmoBulletFlyController::_bulletSpeed)
        .field("_timeWaitBackWall", &SlowmoBulletFlyController::_timeWaitBackWall)
        .field("_timeWaitBackLastEnemy", &SlowmoBulletFlyController::_timeWaitBackLastEnemy)
        .field("_slowTimeStopAfterWaitTime", &SlowmoBulletFlyController::_slowTimeStopAfterWaitTime)
        .method("AnimationEnd", &SlowmoBulletFlyController::AnimationEnd)
        .method("StopRestart", &SlowmoBulletFlyController::StopRestart);
}

REGISTER_COMPONENT(SlowmoBulletFlyController);

} // namespace game
