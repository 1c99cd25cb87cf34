/*
 * Keeps the camera at a fixed offset from the hero, easing toward it each physics step, and can
 * fly to a target, wait there and return. It also places the quest arrow on a target and fits the
 * arrow's collider to it. Init has to run before any of this, so the public arrow calls run it
 * themselves if Start has not. While flying_ is set, following stops and the tween alone moves the
 * camera.
 */
#include "game/arcade/CameraFollow.h"

#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/anim/Tween.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "game/arcade/ArcadeGameController.h"
#include "game/arcade/ArcadeSetting.h"
#include "game/arcade/HeroControllerArcade.h"

#include <algorithm>

namespace game {

void CameraFollow::Start() {
    Init();
}

void CameraFollow::Init() {
    // A second run would take the offset from a camera that has already moved, so Init works only
    // once.
    if (_init) {
        return;
    }
    _gc = ArcadeGameController::Instance;
    _heroCont = HeroControllerArcade::instance;
    if (HeroControllerArcade* hero = _heroCont.get()) {
        // The hero goes to its start position first, because the camera is placed from it below.
        hero->SetPositionStart();
    }
    // The camera's position in the scene serves as its offset from the hero: with (0, 10, -8) and
    // the hero at (5, 0, 3) it goes to (5, 10, -5).
    _startPos = transform().localPosition();
    if (const ArcadeSetting* setting = ArcadeSetting::Instanse.get()) {
        _arrow_quest = engine::Ref<engine::GameObject>(setting->FindArrowQuest("DEFAULT"));
    }
    if (const engine::GameObject* arrow = _arrow_quest.get()) {
        _arrowColliderSpere = engine::Ref<engine::SphereCollider>(arrow->getComponent<engine::SphereCollider>());
        _arrowColliderBox = engine::Ref<engine::BoxCollider>(arrow->getComponent<engine::BoxCollider>());
    }
    HideArrow();
    if (const HeroControllerArcade* hero = _heroCont.get()) {
        transform().setLocalPosition(hero->transform().localPosition() + _startPos);
    }
    _init = true;
}

void CameraFollow::FixedUpdate() {
    if (flying_) {
        return;
    }
    const HeroControllerArcade* hero = _heroCont.get();
    if (hero == nullptr) {
        // The hero may appear later or be replaced; it is fetched here and followed from the next
        // step.
        _heroCont = HeroControllerArcade::instance;
        return;
    }
    const glm::vec3 here = transform().localPosition();
    const glm::vec3 goal = hero->transform().localPosition() + _startPos;
    // The share of the gap closed in this step: speed 5 and a step of 0.02 s give 0.1, a tenth of
    // the way. Above 1 the camera would overshoot the goal.
    const float t = std::clamp(_speedFollow * engine::Time::scaledDelta(), 0.0f, 1.0f);
    transform().setLocalPosition(here + (goal - here) * t);
}

void CameraFollow::HideArrow() {
    // Tries again if the settings or their arrow were not there when Init ran.
    if (!_arrow_quest) {
        if (const ArcadeSetting* setting = ArcadeSetting::Instanse.get()) {
            _arrow_quest = engine::Ref<engine::GameObject>(setting->FindArrowQuest("DEFAULT"));
        }
    }
    if (engine::GameObject* arrow = _arrow_quest.get()) {
        arrow->setActive(false);
    }
}

void CameraFollow::placeArrow(const engine::GameObject& target) {
    engine::GameObject* arrow = _arrow_quest.get();
    if (arrow == nullptr) {
        return;
    }
    arrow->transform().setPosition(target.transform().position());
    arrow->setActive(true);
    engine::SphereCollider* sphere = _arrowColliderSpere.get();
    engine::BoxCollider* box = _arrowColliderBox.get();
    // The arrow takes on the target's zone: a box is copied with its size, centre and rotation,
    // and a target without one gets the arrow's own sphere. The other collider is switched off so
    // that only one shape acts.
    if (const auto* targetBox = target.getComponent<engine::BoxCollider>()) {
        if (sphere != nullptr) {
            sphere->setEnabled(false);
        }
        if (box != nullptr) {
            box->setEnabled(true);
            box->setSize(targetBox->size());
            box->setCenter(targetBox->center());
        }
        arrow->transform().setRotation(target.transform().rotation());
    } else {
        if (sphere != nullptr) {
            sphere->setEnabled(true);
        }
        if (box != nullptr) {
            box->setEnabled(false);
        }
    }
}

void CameraFollow::ShowArraw(engine::GameObject& target) {
    Init();
    placeArrow(target);
}

void CameraFollow::flyTo(const glm::vec3& local, std::function<void()> onComplete) {
    // Both legs of the flight go through here and share one ease and timing.
    engine::Tweens::localMove(transform(), local, _timeToArrowMove)
        .setEase(_easeFlyResursPart)
        .setSpeedBased(_useSpeedBase)
        .setTarget(gameObject())
        .onComplete(std::move(onComplete));
}

void CameraFollow::FolowToArraw(engine::GameObject* target) {
    Init();
    // A request during a flight is dropped; accepting it would overwrite _oldPos with a point on
    // the way.
    if (target == nullptr || flying_) {
        return;
    }
    flying_ = true;
    if (ArcadeGameController* controller = _gc.get()) {
        // Clicks stay stopped for the whole trip, until the end of the return leg starts them
        // again.
        controller->StopAllUiClick();
    }
    _arrow = engine::Ref<engine::GameObject>(*target);
    placeArrow(*target);
    if (engine::GameObject* arrow = _arrow_quest.get()) {
        if (engine::Transform* mark = arrow->transform().find("Arrow")) {
            mark->gameObject().setActive(true);
        }
    }
    _oldPos = transform().localPosition();
    const glm::vec3 targetLocal = target->transform().localPosition();
    // Only x and z follow the target and the camera keeps its height. Target and camera positions
    // are both local, so their parents must share one frame.
    const glm::vec3 stop(targetLocal.x + _offsetToArrow.x, transform().localPosition().y,
                         targetLocal.z + _offsetToArrow.z);
    engine::Ref<CameraFollow> self(this);
    engine::Ref<engine::GameObject> held(*target);
    flyTo(stop, [self, held] {
        if (CameraFollow* camera = self.get()) {
            camera->startRoutine(camera->holdThenReturn(held));
        }
    });
}

// The target is held by Ref, as it may be destroyed during the wait or the flight back.
engine::Routine CameraFollow::holdThenReturn(engine::Ref<engine::GameObject> target) {
    co_await engine::Wait{_timeWaitFollowToArrow};
    engine::Ref<CameraFollow> self(this);
    flyTo(_oldPos, [self, target] {
        CameraFollow* camera = self.get();
        if (camera == nullptr) {
            return;
        }
        if (engine::GameObject* shown = target.get()) {
            // The target itself is switched off after the visit, so it should be an object meant
            // only for showing the place.
            shown->setActive(false);
        }
        camera->_arrow.reset();
        // Cleared only once the camera is back at _oldPos; from there FixedUpdate eases it to
        // wherever the hero is now.
        camera->flying_ = false;
        if (ArcadeGameController* controller = camera->_gc.get()) {
            controller->StartAllUiClick();
        }
    });
}

void CameraFollow::describe(engine::ComponentDescriptor& d) {
    // These are set-up values; the offset from the hero is not among them, as Init takes it from
    // the scene.
    d.field("_speedFollow", &CameraFollow::_speedFollow)
        .field("_timeWaitFollowToArrow", &CameraFollow::_timeWaitFollowToArrow)
        .field("_easeFlyResursPart", &CameraFollow::_easeFlyResursPart)
        .field("_useSpeedBase", &CameraFollow::_useSpeedBase)
        .field("_timeToArrowMove", &CameraFollow::_timeToArrowMove)
        .field("_offsetToArrow", &CameraFollow::_offsetToArrow);
}

REGISTER_COMPONENT(CameraFollow);

} // namespace game
