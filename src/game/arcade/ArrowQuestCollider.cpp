/*
 * Turns the hero's presence in a trigger into quest progress and hides the arrow for as long as he
 * is there. Entry has no handler of its own: the stay handler does both jobs and the exit handler
 * brings the arrow back. Other colliders are ignored by tag.
 */
#include "game/arcade/ArrowQuestCollider.h"

#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/physics/Collider.h"
#include "game/arcade/QuestController.h"

namespace game {

void ArrowQuestCollider::Awake() {
    // A reference set in the scene wins; the child is looked up by name only when none was given.
    if (!_arrow) {
        if (engine::Transform* arrow = transform().find("Arrow")) {
            _arrow = engine::Ref<engine::GameObject>(arrow->gameObject());
        }
    }
}

void ArrowQuestCollider::OnTriggerStay(engine::Collider& other) {
    if (!other.compareTag("Hero")) {
        return;
    }
    if (engine::GameObject* arrow = _arrow.get()) {
        arrow->setActive(false);
    }
    if (QuestController* quests = QuestController::Instance.get()) {
        // Sent on every stay call, not once per visit, so a walk-to quest that starts while the
        // hero is already inside is reached without him stepping out.
        quests->TrySetValue(QuestData::QuestTypeEnum::GO_TO_POINT, "", 1, ResursTypeEnum::none);
    }
}

void ArrowQuestCollider::OnTriggerExit(engine::Collider& other) {
    if (!other.compareTag("Hero")) {
        return;
    }
    if (engine::GameObject* arrow = _arrow.get()) {
        arrow->setActive(true);
    }
}

void ArrowQuestCollider::describe(engine::ComponentDescriptor& d) {
    d.field("_arrow", &ArrowQuestCollider::_arrow);
}

REGISTER_COMPONENT(ArrowQuestCollider);

} // namespace game
