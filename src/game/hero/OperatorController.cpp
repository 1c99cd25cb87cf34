/*
 * Runs each aim as a pair of zooms and tells the aim rig when either one is over. A zoom-in
 * switches the HUD first, tweens the camera and finishes in endFovIn; a zoom-out tweens back and
 * finishes in EndFov, which switches the HUD last. Gun levels, and scenes without a camera, skip
 * the tween: the way in ends at once, the way out after a short delay. Both directions stop the
 * camera's running tween before they start, so that two zooms never compete for the field of view.
 */
#include "game/hero/OperatorController.h"

#include "engine/ComponentRegistry.h"
#include "engine/Transform.h"
#include "engine/anim/Animator.h"
#include "engine/anim/Tween.h"
#include "engine/render/Camera.h"
#include "game/hero/CameraControll.h"
#include "game/hero/HeroController.h"
#include "game/level/EntitiesLocator.h"
#include "game/level/GameController.h"
#include "game/ui/AimUI.h"
#include "game/ui/MainUI.h"

namespace game {
namespace {

using Types = GameController::GameTypes;

// The zoomed view is a little tighter than the value set on the rig.
constexpr float kFovInFactor = 0.8f;
constexpr float kGunLeaveAimDelay = 0.15f;
// Zoom time of a level without a hero: the design's default rifle (aimSpeed 30).
constexpr float kDefaultZoomSeconds = 0.3f;

} // namespace

void OperatorController::Awake() {
    EntitiesLocator::Instance().operatorController = engine::Ref<OperatorController>(this);
}

// The zoom methods call this themselves, because an aim may come before the engine's own call. The
// guard makes the setup run once: a second pass would tighten the rig's value again, from 20 to 16
// and then to 12.8, and could take a half-zoomed view as the resting one.
void OperatorController::Start() {
    if (started_) {
        return;
    }
    started_ = true;
    _gc = GameController::gameController;
    engine::Camera* camera = engine::Camera::main();
    if (camera == nullptr) {
        camera = gameObject().getComponentInChildren<engine::Camera>();
    }
    _camMain = engine::Ref<engine::Camera>(camera);
    _camContr = EntitiesLocator::Instance().cameraControll;
    _mainUI = EntitiesLocator::Instance().mainUI;
    _helper = engine::Ref<engine::GameObject>(engine::GameObject::find("HELPER"));
    _optionButton = engine::Ref<engine::GameObject>(engine::GameObject::find("OPTIONS_Button"));
    _smallCross = engine::Ref<engine::GameObject>(engine::GameObject::find("CROSS"));
    if (CameraControll* camContr = _camContr.get()) {
        camContr->FovIn(camContr->FovIn() * kFovInFactor);
        _fovIn = camContr->FovIn();
    }
    // Taken before this component's first zoom moves the camera, as every zoom-out returns to this
    // value. Without a camera the default of 60 stays.
    if (const engine::Camera* main = _camMain.get()) {
        _fovOut = main->fieldOfView();
    }
}

// Falls back to the locator when the cached reference is empty, for instance because the rig
// registered itself after Start had run.
CameraControll* OperatorController::rig() const {
    if (CameraControll* found = _camContr.get()) {
        return found;
    }
    return EntitiesLocator::Instance().cameraControll.get();
}

// Without a level controller the answer is false, so the level is handled like a rifle level, with
// a tween and the scope.
bool OperatorController::gunLevel() const {
    const GameController* controller = _gc ? _gc.get() : GameController::gameController.get();
    if (controller == nullptr) {
        return false;
    }
    const Types type = controller->gameType;
    return type == Types::Gatling || type == Types::Cannon || type == Types::Pistol;
}

bool OperatorController::aimForbidden() const {
    const GameController* controller = _gc ? _gc.get() : GameController::gameController.get();
    if (controller == nullptr) {
        return false;
    }
    const engine::GameObject* heroObject = controller->hero.get();
    const HeroController* hero = heroObject != nullptr ? heroObject->getComponent<HeroController>() : nullptr;
    return (hero != nullptr && hero->HeroDead()) || controller->LoseEscape();
}

// The hero's value counts hundredths of a second: 30 gives 0.3 s, and a larger value makes the
// zoom slower.
float OperatorController::zoomSeconds() const {
    const HeroController* hero = EntitiesLocator::Instance().heroController.get();
    return hero != nullptr ? hero->GetFovChangeSpeed() * 0.01f : kDefaultZoomSeconds;
}

void OperatorController::setActive(const engine::Ref<engine::GameObject>& object, bool active) {
    if (engine::GameObject* found = object.get()) {
        found->setActive(active);
    }
}

void OperatorController::pricelFovIn() {
    Start();
    // Tested before anything is cancelled or switched, so a refused aim leaves a zoom-out under
    // way and the HUD as they are.
    if (aimForbidden()) {
        if (HeroController* hero = EntitiesLocator::Instance().heroController.get()) {
            hero->goToCover();
        }
        return;
    }
    // A zoom-out still pending (a gun level's delayed end, or a rifle's tween) must not end this aim.
    cancelInvoke("EndFov");
    engine::Camera* camera = _camMain.get();
    if (camera != nullptr) {
        engine::Tweens::killTarget(*camera);
    }
    swichCanvasUIItem(true);
    if (gunLevel() || camera == nullptr) {
        endFovIn();
        return;
    }
    // The tween may outlast this component, so the callback holds a reference and checks it
    // instead of capturing the bare pointer.
    engine::Ref<OperatorController> self(this);
    engine::Tweens::fieldOfView(*camera, _fovIn, zoomSeconds()).onComplete([self] {
        if (OperatorController* zoom = self.get()) {
            zoom->endFovIn();
        }
    });
}

void OperatorController::endFovIn() {
    if (CameraControll* camContr = rig()) {
        camContr->zoomInEnded();
    }
    // Checked a second time because the hero can die or the target escape while the zoom runs. The
    // rig hears of the zoom's end first, and only then is the hero sent to cover.
    if (aimForbidden()) {
        if (HeroController* hero = EntitiesLocator::Instance().heroController.get()) {
            hero->goToCover();
        }
    }
}

// Has no aimForbidden test, so the view can still return to normal after the hero's death or an
// escape.
void OperatorController::pricelFovOut() {
    Start();
    engine::Camera* camera = _camMain.get();
    if (camera != nullptr) {
        // A zoom-in still running must not end the aim after the zoom-out began.
        engine::Tweens::killTarget(*camera);
    }
    if (gunLevel() || camera == nullptr) {
        // The HUD stays in shot mode during this delay, since EndFov is what switches it back.
        invoke("EndFov", kGunLeaveAimDelay);
        return;
    }
    engine::Ref<OperatorController> self(this);
    engine::Tweens::fieldOfView(*camera, _fovOut, zoomSeconds()).onComplete([self] {
        if (OperatorController* zoom = self.get()) {
            zoom->EndFov();
        }
    });
}

// Sets the resting view outright, which also covers gun levels, where no tween ran. The HUD comes
// last so that it reads the reload and level-end states after the rig has handled zoomOutEnded.
void OperatorController::EndFov() {
    if (engine::Camera* camera = _camMain.get()) {
        camera->setFieldOfView(_fovOut);
    }
    if (CameraControll* camContr = rig()) {
        camContr->zoomOutEnded();
    }
    swichCanvasUIItem(false);
}

// Entering shot mode only shows the scope or crosshair. Leaving it hides that again and decides
// anew about the options button, the helper and the small cross.
void OperatorController::swichCanvasUIItem(bool inShot) {
    MainUI* screen = _mainUI ? _mainUI.get() : EntitiesLocator::Instance().mainUI.get();
    const CameraControll* camContr = rig();
    const bool reloading = camContr != nullptr && camContr->IsReloadAmo();
    const bool ended = camContr != nullptr && camContr->LevelEnd();
    const GameController* controller = _gc ? _gc.get() : GameController::gameController.get();
    const bool slowBullet = controller != nullptr && controller->gameType == Types::SlowBullet;

    if (!gunLevel()) {
        engine::GameObject* scope = screen != nullptr ? screen->scope.get() : nullptr;
        if (inShot) {
            if (scope != nullptr) {
                scope->setActive(true);
                if (engine::Animator* animator = scope->getComponent<engine::Animator>();
                    animator != nullptr && animator->hasParameter("ToShot")) {
                    animator->setBool("ToShot", true);
                }
            }
            return;
        }
        if (scope != nullptr) {
            scope->setActive(false);
        }
        setActive(_optionButton, true);
        // The level's end wins over a reload and takes back the options button shown just above.
        // While reloading, or in a slow bullet level, the helper keeps the state it had.
        if (ended) {
            setActive(_helper, false);
            setActive(_optionButton, false);
            setActive(_smallCross, false);
        } else if (!reloading && !slowBullet) {
            setActive(_helper, true);
        }
        return;
    }

    // Gun levels follow the same pattern with the crosshair. They need no slow bullet test,
    // because that level type is not a gun level.
    AimUI* aim = screen != nullptr ? screen->mainAim.get() : nullptr;
    if (inShot) {
        if (aim != nullptr) {
            aim->ShowAim();
        }
        return;
    }
    if (aim != nullptr) {
        aim->HideAim();
    }
    setActive(_optionButton, true);
    if (ended) {
        setActive(_helper, false);
        setActive(_optionButton, false);
        setActive(_smallCross, false);
    } else if (!reloading) {
        setActive(_helper, true);
    }
}

void OperatorController::describe(engine::ComponentDescriptor& descriptor) {
    // The string "EndFov" is also used by invoke and cancelInvoke, so a rename has to change all
    // of them together.
    descriptor.method("pricelFovIn", &OperatorController::pricelFovIn)
        .method("pricelFovOut", &OperatorController::pricelFovOut)
        .method("EndFov", &OperatorController::EndFov);
}

REGISTER_COMPONENT(OperatorController);

} // namespace game
