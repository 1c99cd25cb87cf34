/*
 * Catches the living target at the exit, gives the player waitToLose seconds to stop it, then
 * declares the loss and glides the camera rig toward the pointToGo child. Enter and stay events
 * share contact, and _end lets it accept one escape. The developer key skips the contact tests but
 * runs the same escape routine.
 */
#include "game/hazards/EscapeZone.h"

#include "engine/ComponentRegistry.h"
#include "engine/Engine.h"
#include "engine/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "game/hero/HeroController.h"
#include "game/level/GameController.h"
#include "game/opponents/Human.h"

#include <glm/gtc/quaternion.hpp>

namespace game {

void EscapeZone::Awake() {
    _gc = GameController::gameController;
}

void EscapeZone::OnTriggerEnter(engine::Collider& other) {
    contact(other);
}

void EscapeZone::OnTriggerStay(engine::Collider& other) {
    contact(other);
}

void EscapeZone::contact(engine::Collider& other) {
    if (_end || other.gameObject().tag() != "human") {
        return;
    }
    // A contact during SlowBulletStart is dropped without setting _end, so a target still inside
    // is caught by a later stay event.
    if (const GameController* controller = _gc.get(); controller != nullptr && controller->SlowBulletStart) {
        return;
    }
    Human* figure = other.gameObject().getComponentInParent<Human>();
    if (figure == nullptr || figure->IsDead() || figure->humanBanditType != Human::HumanBanditType::target) {
        return;
    }
    // Without this child _tar stays empty: the level is still lost, but the camera doesn't glide.
    engine::Transform* point = transform().find("pointToGo");
    _tar = point != nullptr ? engine::Ref<engine::GameObject>(&point->gameObject()) : engine::Ref<engine::GameObject>();
    _end = true;
    figure->setLoseEscape();
    _target = engine::Ref<Human>(figure);
    startRoutine(escape());
}

void EscapeZone::DevEscapeLose() {
    // Makes the shared routine wait 0 seconds. The field keeps this value afterwards.
    waitToLose = 0.0f;
    engine::Transform* point = transform().find("pointToGo");
    _tar = point != nullptr ? engine::Ref<engine::GameObject>(&point->gameObject()) : engine::Ref<engine::GameObject>();
    _end = true;
    Human* target = nullptr;
    for (Human* figure : engine::findObjectsOfType<Human>()) {
        if (figure->humanBanditType == Human::HumanBanditType::target) {
            target = figure;
            break;
        }
    }
    if (target == nullptr) {
        return;
    }
    if (point != nullptr) {
        const glm::vec3 to = point->position();
        const glm::vec3 at = target->transform().position();
        // Only x and z come from the exit point; the figure keeps its own height.
        target->transform().setPosition({to.x, at.y, to.z});
    }
    target->devEscape();
    _target = engine::Ref<Human>(target);
    startRoutine(escape());
}

engine::Routine EscapeZone::escape() {
    co_await engine::Wait{waitToLose};
    GameController* controller = _gc.get();
    // The checks stand after the wait because the target or the hero may have died during it. A
    // dead target cancels the loss.
    if (controller == nullptr || controller->TargetDead()) {
        co_return;
    }
    if (const HeroController* hero = controller->HeroController().get(); hero != nullptr && hero->IsDead()) {
        co_return;
    }
    // A level already won or lost (a bystander shot meanwhile) keeps its result and its window.
    if (controller->LevelWIN() || controller->LevelLost()) {
        co_return;
    }
    controller->saveZonaLose();
    while (true) {
        const engine::Camera* camera = engine::Camera::main();
        // The camera's parent is moved, not the camera itself, so a camera without a parent ends
        // the glide.
        engine::Transform* rig = camera != nullptr ? camera->transform().parent() : nullptr;
        const engine::GameObject* goal = _tar.get();
        if (rig == nullptr || goal == nullptr) {
            co_return;
        }
        const glm::vec3 to = goal->transform().position();
        const glm::vec3 from = rig->position();
        if (glm::distance(from, to) <= kGlideStop) {
            co_return;
        }
        // Each frame covers 4% of the distance left: from 10 units away the rig moves 0.4, then
        // 0.384 of the remaining 9.6. The steps keep shrinking and would never quite arrive, so
        // the loop stops within kGlideStop.
        rig->setPosition(from + (to - from) * kGlideShare);
        // If the figure is gone, the rig keeps gliding and only stops turning.
        if (const Human* target = _target.get()) {
            rig->lookAt(target->transform().position(), glm::vec3(0.0f, 1.0f, 0.0f));
        }
        co_await engine::NextFrame{};
    }
}

void EscapeZone::describe(engine::ComponentDescriptor& descriptor) {
    descriptor.field("waitToLose", &EscapeZone::waitToLose).method("DevEscapeLose", &EscapeZone::DevEscapeLose);
}

REGISTER_COMPONENT(EscapeZone);

} // namespace game
