/*
 * Keeps a time-ordered queue of objects to clear away and removes at most one per frame once it
 * has waited hideTimeOut. Other code finds the manager through EntitiesLocator, where Start
 * registers it, and calls AddObject; Update takes due entries and passes them to hide, which
 * freezes their bodies and runs a tween that destroys them at its end. The queue holds Ref
 * handles, so an object may vanish by other means while it waits.
 */
#include "game/opponents/EnemyHideManager.h"

#include "engine/ComponentRegistry.h"
#include "engine/Engine.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/anim/Tween.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "game/level/EntitiesLocator.h"
#include "game/level/GameController.h"
#include "game/opponents/Human.h"

#include <optional>

namespace game {

void EnemyHideManager::Start() {
    EntitiesLocator::Instance().enemyHideManager = engine::Ref<EnemyHideManager>(this);
    gameController = GameController::gameController;
}

bool EnemyHideManager::CanAdd() const {
    const GameController* controller = gameController.get();
    if (controller == nullptr) {
        controller = GameController::gameController.get();
    }
    if (controller == nullptr) {
        return true;
    }
    // A dead target counts as one kill on top of the counted ones. With 5 enemies and 4 kills a
    // dead target gives 5 >= 5 and is accepted; with 5 kills it gives 5 >= 6 and is refused.
    return controller->CountEnemy() >= controller->CountKillEnemy() + (controller->TargetDead() ? 1 : 0);
}

bool EnemyHideManager::isQueued(const engine::GameObject& object) const {
    // The map is keyed by time, so finding an object means a walk through the whole queue. Entries
    // whose object is gone yield nullptr and match nothing.
    for (const auto& [key, queuedObject] : hideObjects) {
        if (queuedObject.get() == &object) {
            return true;
        }
    }
    return false;
}

void EnemyHideManager::AddObject(engine::GameObject& gameObjectToAdd) {
    // CanAdd reads the kill counts as they stand, so a killer must report the death to the level
    // controller before queuing the corpse, as Human::dead does.
    if (!CanAdd() || isQueued(gameObjectToAdd)) {
        return;
    }
    hideObjects.emplace(GetKey(), engine::Ref<engine::GameObject>(gameObjectToAdd));
}

EnemyHideManager::HideKey EnemyHideManager::GetKey() {
    // A corpse and its weapon are queued in the same frame with equal times. The sequence number
    // keeps their keys apart; with the time alone, emplace would silently drop the second.
    return HideKey{engine::Time::time(), nextSequence_++};
}

void EnemyHideManager::Update() {
    if (hideEnemyType == HideEnemyTypes::None || hideObjects.empty()) {
        return;
    }
    const float now = engine::Time::time();
    for (auto entry = hideObjects.begin(); entry != hideObjects.end(); ++entry) {
        // An entry is due when its waiting time is exactly over: queued at 10 with a timeout of 1,
        // it goes at 11. Entries are visited oldest first.
        if (entry->first.time + hideTimeOut > now) {
            continue;
        }
        // The handle is copied out first because erase destroys the entry. The return below is
        // needed too, as the loop must not advance an erased iterator.
        const engine::Ref<engine::GameObject> object = entry->second;
        hideObjects.erase(entry);
        // An object destroyed by other means meanwhile still uses up this frame's removal.
        if (engine::GameObject* live = object.get()) {
            hide(*live);
        }
        return;
    }
}

void EnemyHideManager::hide(engine::GameObject& object) {
    // The bodies are made kinematic before the tween starts, or gravity and collisions would work
    // against it.
    for (engine::Rigidbody* body : object.getComponentsInChildren<engine::Rigidbody>(true)) {
        body->setIsKinematic(true);
    }
    if (hideEnemyType == HideEnemyTypes::Fall) {
        engine::Transform& sinking = object.transform();
        // The callback holds a Ref and asks it again at the end, since the object may be destroyed
        // while it sinks its 10 units.
        const engine::Ref<engine::GameObject> target(object);
        engine::Tweens::moveY(sinking, sinking.position().y - 10.0f, hideTime).setTarget(object).onComplete([target] {
            if (engine::GameObject* live = target.get()) {
                engine::destroy(*live);
            }
        });
        return;
    }
    // Shrink toward the body's visual centre, not toward the root, which a ragdoll has left behind.
    std::optional<engine::Bounds> bounds;
    // A figure is measured by its skinned mesh, anything else by a collider. If neither is found,
    // bounds stays empty and the object shrinks toward its own origin.
    if (object.getComponent<Human>() != nullptr) {
        if (const auto* body = object.getComponentInChildren<engine::SkinnedMeshRenderer>(true)) {
            bounds = body->bounds();
        }
    } else if (const auto* collider = object.getComponentInChildren<engine::Collider>(true)) {
        bounds = collider->bounds();
    }
    engine::GameObject* shrunk = &object;
    if (bounds) {
        // The pivot sits at the visual centre and takes the object as its child, so scaling the
        // pivot draws the object to that point. Destroying the pivot then removes the object with
        // it.
        engine::GameObject& pivot = engine::GameObject::create(object.name() + "_pivot", object.transform().parent());
        pivot.transform().setPosition(bounds->center);
        object.transform().setParent(&pivot.transform(), true);
        shrunk = &pivot;
    }
    const engine::Ref<engine::GameObject> target(shrunk);
    engine::Tweens::scale(shrunk->transform(), glm::vec3(0.00001f), hideTime).setTarget(*shrunk).onComplete([target] {
        if (engine::GameObject* live = target.get()) {
            engine::destroy(*live);
        }
    });
}

void EnemyHideManager::describe(engine::ComponentDescriptor& descriptor) {
    descriptor.field("hideEnemyType", &EnemyHideManager::hideEnemyType)
        .field("hideTimeOut", &EnemyHideManager::hideTimeOut)
        .field("hideTime", &EnemyHideManager::hideTime);
}

REGISTER_COMPONENT(EnemyHideManager);

} // namespace game
