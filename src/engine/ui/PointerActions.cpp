/*
 * Drives the event system with one scripted pointer, aimed by object path or by screen point. For
 * click and pointerDown, aimAt resolves the path, refreshes the layouts and hit-tests the object's
 * centre; judge then works out the result from the handler above the hit, and only after that is
 * the press sent. The pressed state lives in the event system between calls, so pointerUp needs an
 * earlier pointerDown. clickAt skips the aiming and sends its press even when nothing is hit.
 */
#include "engine/ui/PointerActions.h"

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace engine::ui {

namespace {

// Builds the path by putting each parent's name in front, up to the root. Null is accepted because
// a hit test may find no object, and messages then read "nothing".
std::string pathOf(const GameObject* object) {
    if (object == nullptr) {
        return "nothing";
    }
    std::string path = object->name();
    for (const Transform* up = object->transform().parent(); up != nullptr; up = up->parent()) {
        path = up->gameObject().name() + "/" + path;
    }
    return path;
}

// Climbs from start to the root and returns the nearest object with an enabled component that
// implements H and is not waiting to be destroyed. A null start gives null, so a raycast that
// missed can be passed straight in.
template <class H> GameObject* handlerFrom(GameObject* start) {
    for (Transform* at = start != nullptr ? &start->transform() : nullptr; at != nullptr; at = at->parent()) {
        for (const auto& component : at->gameObject().components()) {
            if (component->isActiveAndEnabled() && !component->isDestroyPending() &&
                ComponentClass::cast<H>(*component) != nullptr) {
                return &at->gameObject();
            }
        }
    }
    return nullptr;
}

bool isWithin(const GameObject& object, const GameObject& ancestor) {
    return &object == &ancestor || object.transform().isChildOf(ancestor.transform());
}

// The target and point are meaningful only when ok is true; otherwise failure carries the outcome
// to return.
struct Aim {
    ClickResult failure;
    GameObject* target = nullptr;
    glm::vec2 point{0.0f};
    bool ok = false;
};

// Finds the object and checks that a finger at its centre would land on it.
Aim aimAt(std::string_view path) {
    Aim aim;
    aim.failure.detail = std::string(path);
    if (EventSystem::current() == nullptr) {
        aim.failure.outcome = ClickOutcome::NoEventSystem;
        return aim;
    }
    GameObject* target = findByPath(path);
    if (target == nullptr) {
        aim.failure.outcome = ClickOutcome::NotFound;
        return aim;
    }
    if (!target->activeInHierarchy()) {
        aim.failure.outcome = ClickOutcome::Inactive;
        return aim;
    }
    // Rows added by code this frame must be where the layout will put them.
    LayoutGroup::rebuildAll();
    const glm::vec2 point = uiPlacement(*target).screen.center();
    const glm::vec2 screen = Canvas::screenSize();
    // Only the centre counts: an object partly off the screen passes while its centre is inside or
    // exactly on an edge.
    if (point.x < 0.0f || point.y < 0.0f || point.x > screen.x || point.y > screen.y) {
        aim.failure.outcome = ClickOutcome::OffScreen;
        return aim;
    }
    const RaycastResult hit = EventSystem::current()->raycast(point);
    GameObject* over = hit.gameObject.get();
    // A hit on a descendant counts, such as a label inside a button, but a hit on a parent or
    // sibling does not.
    if (over == nullptr || !isWithin(*over, *target)) {
        aim.failure.outcome = ClickOutcome::Covered;
        aim.failure.detail = std::string(path) + " (the point hits " + pathOf(over) + ")";
        return aim;
    }
    aim.target = target;
    aim.point = point;
    aim.ok = true;
    return aim;
}

// What a control that takes the event says about being pressed.
ClickResult judge(GameObject* handler, std::string_view path) {
    ClickResult result;
    result.detail = std::string(path);
    if (handler == nullptr) {
        result.outcome = ClickOutcome::NoHandler;
        return result;
    }
    // The control is looked up on the handler's own object only. A handler with no Selectable
    // beside it counts as reached.
    const Selectable* control = handler->getComponent<Selectable>();
    result.outcome =
        control != nullptr && !control->acceptsInput() ? ClickOutcome::NotInteractable : ClickOutcome::Reached;
    return result;
}

} // namespace

std::string ClickResult::describe() const {
    switch (outcome) {
    case ClickOutcome::Reached:
        return "reached " + detail;
    case ClickOutcome::NotFound:
        return "no object at " + detail;
    case ClickOutcome::Inactive:
        return detail + " is inactive";
    case ClickOutcome::OffScreen:
        return detail + " is off the screen";
    case ClickOutcome::Covered:
        return detail + " is covered";
    case ClickOutcome::NoHandler:
        return "nothing at " + detail + " takes the event";
    case ClickOutcome::NotInteractable:
        return detail + " is not interactable";
    case ClickOutcome::NoEventSystem:
        return "no event system for " + detail;
    }
    // Reached only if outcome holds a value outside the enumerators.
    return detail;
}

// Splits at the first slash: "Menu/Panel/Play" finds "Menu" by name, then "Panel/Play" below it.
// Without a slash, substr takes the whole path and the root itself is the answer.
GameObject* findByPath(std::string_view path) {
    const std::size_t slash = path.find('/');
    GameObject* root = GameObject::find(path.substr(0, slash));
    if (root == nullptr || slash == std::string_view::npos) {
        return root;
    }
    Transform* found = root->transform().find(path.substr(slash + 1));
    return found != nullptr ? &found->gameObject() : nullptr;
}

std::optional<glm::vec2> screenPoint(std::string_view path) {
    const GameObject* object = findByPath(path);
    if (object == nullptr) {
        return std::nullopt;
    }
    // Layouts are brought up to date first, so the centre is right for children added since the
    // last pass.
    LayoutGroup::rebuildAll();
    return uiPlacement(*object).screen.center();
}

ClickResult click(std::string_view path) {
    const Aim aim = aimAt(path);
    if (!aim.ok) {
        return aim.failure;
    }
    EventSystem& events = *EventSystem::current();
    // The object actually hit may lie below the aimed one, so the handler search starts from it.
    // The result is judged before the press, because the handlers may change or disable the
    // control. Both events are sent even when the verdict is NoHandler or NotInteractable.
    const RaycastResult hit = events.raycast(aim.point);
    ClickResult result = judge(handlerFrom<IPointerClickHandler>(hit.gameObject.get()), path);
    events.press(EventSystem::kScriptedPointerId, aim.point);
    events.release(EventSystem::kScriptedPointerId, aim.point);
    return result;
}

ClickResult pointerDown(std::string_view path) {
    const Aim aim = aimAt(path);
    if (!aim.ok) {
        return aim.failure;
    }
    EventSystem& events = *EventSystem::current();
    GameObject* over = events.raycast(aim.point).gameObject.get();
    GameObject* handler = handlerFrom<IPointerDownHandler>(over);
    // A click handler is judged when no object up the chain handles pointer down, since it can
    // take the press too. The pointer stays down after this returns.
    ClickResult result = judge(handler != nullptr ? handler : handlerFrom<IPointerClickHandler>(over), path);
    events.press(EventSystem::kScriptedPointerId, aim.point);
    return result;
}

ClickResult pointerUp(std::string_view path) {
    EventSystem* events = EventSystem::current();
    if (events == nullptr) {
        return {ClickOutcome::NoEventSystem, std::string(path)};
    }
    const PointerEventData* pressed = events->pointer(EventSystem::kScriptedPointerId);
    if (pressed == nullptr) {
        return {ClickOutcome::NoHandler, std::string(path) + " (no scripted press is down)"};
    }
    // The holder and the target are taken before the release, whose handlers may change the scene.
    GameObject* holder = pressed->pointerPress.get();
    const GameObject* target = findByPath(path);
    const std::optional<glm::vec2> point = screenPoint(path);
    // The pointer is released before the outcome is decided, so a wrong path does not leave it
    // down. With no object at the path, the pointer's last position is used.
    events->release(EventSystem::kScriptedPointerId, point.value_or(pressed->position));
    if (target == nullptr) {
        return {ClickOutcome::NotFound, std::string(path)};
    }
    // The holder must be the target or lie inside it: a press held by "Menu/Play" is reached
    // through "Menu", but one held by "Menu" is not reached through "Menu/Play".
    if (holder == nullptr || !isWithin(*holder, *target)) {
        return {ClickOutcome::NoHandler, std::string(path) + " (the press is held by " + pathOf(holder) + ")"};
    }
    return {ClickOutcome::Reached, std::string(path)};
}

ClickResult clickAt(glm::vec2 point) {
    EventSystem* events = EventSystem::current();
    const std::string where = "(" + std::to_string(point.x) + ", " + std::to_string(point.y) + ")";
    if (events == nullptr) {
        return {ClickOutcome::NoEventSystem, where};
    }
    const RaycastResult hit = events->raycast(point);
    ClickResult result;
    if (!hit.hit()) {
        result = {ClickOutcome::Covered, where + " (nothing there takes touches)"};
    } else {
        GameObject* handler = handlerFrom<IPointerClickHandler>(hit.gameObject.get());
        // The detail names the handler that would take the click, or the hit object if none does.
        result = judge(handler, pathOf(handler != nullptr ? handler : hit.gameObject.get()));
    }
    events->press(EventSystem::kScriptedPointerId, point);
    events->release(EventSystem::kScriptedPointerId, point);
    return result;
}

bool isPointerOverGameObject(int fingerId) {
    const EventSystem* events = EventSystem::current();
    return events != nullptr && events->isPointerOverGameObject(fingerId);
}

} // namespace engine::ui
