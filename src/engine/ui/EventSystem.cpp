/*
 * Follows each pointer from press to release and calls the matching handlers on the objects under
 * it. input feeds touches, the mouse and scripted clicks into press, move, release and cancel;
 * these hit-test the point, update the hover and run handlers through execute. The state of a
 * pointer lives in a shared record in pointers_ from press until finish erases it, so move,
 * release and cancel ignore an id that was not pressed. Handlers may call back into this class, so
 * objects are held through Ref and looked up again after handlers have run.
 */
#include "engine/ui/EventSystem.h"

#include "engine/ComponentRegistry.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Transform.h"
#include "engine/input/FloatingJoystick.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/PointerActions.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"

#include <algorithm>
#include <memory>

namespace engine {

namespace {

// The event system constructed last. A destructor clears it only when it still points to that same
// system, so destroying an older one leaves the newer one current.
EventSystem* g_current = nullptr;

bool takesEvents(const Component& component) {
    return component.isActiveAndEnabled() && !component.isDestroyPending();
}

// The first object from start up the parents with an enabled component of the handler kind.
template <class H> GameObject* handlerObject(GameObject* start) {
    // The walk begins at the start object itself, and a null start gives nullptr. Disabled
    // components and those about to be destroyed are passed over, so a parent can take the event
    // instead.
    for (Transform* at = start != nullptr ? &start->transform() : nullptr; at != nullptr; at = at->parent()) {
        for (const auto& component : at->gameObject().components()) {
            if (takesEvents(*component) && ComponentClass::cast<H>(*component) != nullptr) {
                return &at->gameObject();
            }
        }
    }
    return nullptr;
}

// Calls every enabled handler of the kind on the object; a handler may disable or destroy the others.
template <class H, class Call> bool execute(GameObject* object, Call call) {
    if (object == nullptr) {
        return false;
    }
    // Targets are gathered first because a handler may change the component list while it is being
    // walked. Each is then checked again just before its call, as an earlier handler may have
    // disabled or destroyed it. The result tells whether targets were found, not whether each one
    // was called.
    std::vector<Ref<Component>> targets;
    for (const auto& component : object->components()) {
        if (takesEvents(*component) && ComponentClass::cast<H>(*component) != nullptr) {
            targets.emplace_back(component.get());
        }
    }
    for (const Ref<Component>& target : targets) {
        Component* component = target.get();
        if (component != nullptr && takesEvents(*component)) {
            call(*ComponentClass::cast<H>(*component));
        }
    }
    return !targets.empty();
}

// Lists the object first and its topmost parent last; a null object gives an empty chain.
std::vector<GameObject*> chainOf(GameObject* object) {
    std::vector<GameObject*> chain;
    for (Transform* at = object != nullptr ? &object->transform() : nullptr; at != nullptr; at = at->parent()) {
        chain.push_back(&at->gameObject());
    }
    return chain;
}

} // namespace

EventSystem::EventSystem() {
    g_current = this;
}

EventSystem::~EventSystem() {
    if (g_current == this) {
        g_current = nullptr;
    }
}

EventSystem* EventSystem::current() noexcept {
    return g_current;
}

std::vector<RaycastResult> EventSystem::raycastAll(glm::vec2 screenPoint) const {
    // Layout is brought up to date before the test, so that the rectangles tested reflect pending
    // layout changes.
    LayoutGroup::rebuildAll();
    std::vector<RaycastResult> results;
    hitTest_.all(screenPoint, results);
    return results;
}

RaycastResult EventSystem::raycast(glm::vec2 screenPoint) const {
    LayoutGroup::rebuildAll();
    return hitTest_.top(screenPoint);
}

bool EventSystem::isPointerOverGameObject(int pointerId) const {
    const auto found = pointers_.find(pointerId);
    return found != pointers_.end() && static_cast<bool>(found->second->pointerEnter);
}

const PointerEventData* EventSystem::pointer(int pointerId) const {
    const auto found = pointers_.find(pointerId);
    return found != pointers_.end() ? found->second.get() : nullptr;
}

void EventSystem::press(int pointerId, glm::vec2 screenPoint) {
    // A second press of an id still down ends the first one through cancel: its object gets
    // pointer-up, but no click.
    if (pointers_.contains(pointerId)) {
        cancel(pointerId);
    }
    // Shared, so a handler that releases this pointer again does not pull the data from under us.
    auto data = std::make_shared<PointerEventData>();
    // Stored before any handler runs, so a handler can already find this pointer by its id or
    // release it.
    pointers_[pointerId] = data;
    data->pointerId = pointerId;
    data->position = screenPoint;
    data->pressPosition = screenPoint;
    data->pressed = true;
    data->eligibleForClick = true;
    data->pointerCurrentRaycast = raycast(screenPoint);
    data->pointerPressRaycast = data->pointerCurrentRaycast;
    GameObject* over = data->pointerCurrentRaycast.gameObject.get();
    updateHover(*data, over);

    // Pressing outside every interactable control clears the selection, as on the device.
    GameObject* selectable = handlerObject<Selectable>(over);
    const Selectable* control = selectable != nullptr ? selectable->getComponent<Selectable>() : nullptr;
    // The search for a selectable stops at the nearest one. If that one is not interactable the
    // selection is cleared, and no selectable further up is tried.
    selected_ = control != nullptr && control->isInteractable() ? Ref<GameObject>(selectable) : Ref<GameObject>();

    GameObject* pressed = handlerObject<IPointerDownHandler>(over);
    // With no down handler on the way up, the nearest click handler becomes the pressed object, so
    // that it can still be clicked at release. It gets no pointer-down, because execute below is
    // given the null pressed.
    data->pointerPress = Ref<GameObject>(pressed != nullptr ? pressed : handlerObject<IPointerClickHandler>(over));
    data->rawPointerPress = Ref<GameObject>(over);
    // Looked up separately from the pressed object: a child can take the press while one of its
    // parents takes the drag.
    data->pointerDrag = Ref<GameObject>(handlerObject<IDragHandler>(over));
    execute<IPointerDownHandler>(pressed, [&data](IPointerDownHandler& handler) { handler.OnPointerDown(*data); });
}

void EventSystem::move(int pointerId, glm::vec2 screenPoint) {
    const auto found = pointers_.find(pointerId);
    if (found == pointers_.end()) {
        return;
    }
    std::shared_ptr<PointerEventData> data = found->second;
    // Measured from the last position, so this must come before position is overwritten. A pointer
    // that has not moved returns here without a new hit test or drag event.
    data->delta = screenPoint - data->position;
    if (data->delta == glm::vec2(0.0f)) {
        return;
    }
    data->position = screenPoint;
    data->pointerCurrentRaycast = raycast(screenPoint);
    updateHover(*data, data->pointerCurrentRaycast.gameObject.get());

    GameObject* drag = data->pointerDrag.get();
    // The distance counts from the press, not from the last step. With the default threshold of
    // 10, a press at (0, 0) moved to (6, 0) does not drag yet; moving on to (12, 0) does.
    if (drag != nullptr && !data->dragging && glm::length(screenPoint - data->pressPosition) >= dragThreshold_) {
        data->dragging = true;
        execute<IBeginDragHandler>(drag, [&data](IBeginDragHandler& handler) { handler.OnBeginDrag(*data); });
        // A drag taken by another object than the pressed one ends the press: no click at the release.
        if (data->pointerPress.get() != drag) {
            execute<IPointerUpHandler>(data->pointerPress.get(),
                                       [&data](IPointerUpHandler& handler) { handler.OnPointerUp(*data); });
            data->eligibleForClick = false;
            data->pointerPress.reset();
            data->rawPointerPress.reset();
        }
    }
    // Tests the flag and reads pointerDrag afresh, because a begin-drag handler may have cancelled
    // the pointer or destroyed the object. Otherwise the first drag event follows begin-drag
    // within the same move.
    if (data->dragging) {
        execute<IDragHandler>(data->pointerDrag.get(), [&data](IDragHandler& handler) { handler.OnDrag(*data); });
    }
}

void EventSystem::release(int pointerId, glm::vec2 screenPoint) {
    const auto found = pointers_.find(pointerId);
    if (found == pointers_.end()) {
        return;
    }
    std::shared_ptr<PointerEventData> data = found->second;
    // A release at a new place runs a full move first, which may still start a drag and so end the
    // press. At the same place only the hit is refreshed, since objects may have changed under a
    // resting pointer.
    if (screenPoint != data->position) {
        move(pointerId, screenPoint);
    } else {
        data->delta = glm::vec2(0.0f);
        data->pointerCurrentRaycast = raycast(screenPoint);
    }
    finish(*data, true);
}

void EventSystem::cancel(int pointerId) {
    const auto found = pointers_.find(pointerId);
    if (found == pointers_.end()) {
        return;
    }
    // This copy keeps the record alive while finish erases it from the map and still uses the
    // reference.
    std::shared_ptr<PointerEventData> data = found->second;
    finish(*data, false);
}

// The order is pointer-up, click, end-drag, pointer-exit, then removal, so the handlers run while
// the record is still registered unless one of them ends the pointer itself.
void EventSystem::finish(PointerEventData& data, bool click) {
    data.pressed = false;
    GameObject* pressed = data.pointerPress.get();
    execute<IPointerUpHandler>(pressed, [&data](IPointerUpHandler& handler) { handler.OnPointerUp(data); });
    GameObject* clickHandler = handlerObject<IPointerClickHandler>(data.pointerCurrentRaycast.gameObject.get());
    // Read again because a pointer-up handler may have destroyed the object or ended this pointer.
    // The click needs the same object at both ends: pressing a button and releasing over its label
    // clicks it if the label has no click handler of its own, while releasing over another button
    // does not.
    pressed = data.pointerPress.get();
    if (click && data.eligibleForClick && pressed != nullptr && pressed == clickHandler) {
        data.clickCount = 1;
        execute<IPointerClickHandler>(pressed,
                                      [&data](IPointerClickHandler& handler) { handler.OnPointerClick(data); });
    }
    if (data.dragging) {
        execute<IEndDragHandler>(data.pointerDrag.get(),
                                 [&data](IEndDragHandler& handler) { handler.OnEndDrag(data); });
    }
    data.dragging = false;
    data.eligibleForClick = false;
    data.pointerPress.reset();
    // The finger has left the glass: nothing is under it any more.
    updateHover(data, nullptr);
    const auto found = pointers_.find(data.pointerId);
    // Erases only its own record: a handler may have pressed the same id again, and that newer
    // record must stay.
    if (found != pointers_.end() && found->second.get() == &data) {
        pointers_.erase(found);
    }
}

void EventSystem::updateHover(PointerEventData& data, GameObject* now) {
    GameObject* before = data.pointerEnter.get();
    if (before == now) {
        return;
    }
    // Both chains are taken before any handler runs. Moving from child A to its sibling B under
    // panel P makes A leave and B enter; P is in both chains and gets neither event.
    const std::vector<GameObject*> oldChain = chainOf(before);
    const std::vector<GameObject*> newChain = chainOf(now);
    // Set before the events, so handlers see the new object and a nested hover update starts from
    // it.
    data.pointerEnter = Ref<GameObject>(now);
    std::vector<Ref<GameObject>> leaving;
    for (GameObject* object : oldChain) {
        if (std::find(newChain.begin(), newChain.end(), object) == newChain.end()) {
            leaving.emplace_back(object);
        }
    }
    std::vector<Ref<GameObject>> entering;
    for (GameObject* object : newChain) {
        if (std::find(oldChain.begin(), oldChain.end(), object) == oldChain.end()) {
            entering.emplace_back(object);
        }
    }
    for (const Ref<GameObject>& object : leaving) {
        execute<IPointerExitHandler>(object.get(),
                                     [&data](IPointerExitHandler& handler) { handler.OnPointerExit(data); });
    }
    for (const Ref<GameObject>& object : entering) {
        execute<IPointerEnterHandler>(object.get(),
                                      [&data](IPointerEnterHandler& handler) { handler.OnPointerEnter(data); });
    }
}

void EventSystem::input() {
    InputSystem* input = InputSystem::current();
    if (input == nullptr) {
        return;
    }
    // A local copy, so handlers cannot change the list during the loop.
    const std::vector<Touch> touches = input->touches();
    for (const Touch& touch : touches) {
        switch (touch.phase) {
        case TouchPhase::Began:
            press(touch.fingerId, touch.position);
            break;
        case TouchPhase::Moved:
            move(touch.fingerId, touch.position);
            break;
        case TouchPhase::Stationary:
            break;
        case TouchPhase::Ended:
            release(touch.fingerId, touch.position);
            break;
        case TouchPhase::Canceled:
            cancel(touch.fingerId);
            break;
        }
    }
    // Only a real mouse: the one simulated from touch 0 would press everything twice.
    const glm::vec2 mouse = input->realMousePosition();
    // Down is tested first, so a press wins on a frame where the button also counts as held.
    if (input->realMouseButtonDown(0)) {
        press(kMousePointerId, mouse);
    } else if (input->realMouseButton(0)) {
        move(kMousePointerId, mouse);
    } else if (input->realMouseButtonUp(0)) {
        release(kMousePointerId, mouse);
    }
    // Scripted clicks come after the real pointers. One that fails is logged and the rest still
    // run.
    for (const std::string& path : input->takeScriptedClicks()) {
        const ui::ClickResult result = ui::click(path);
        if (!result) {
            Log::warning("input script: click on '", path, "' did not reach it: ", result.describe());
        }
    }
}

void installUi(Engine& engine) {
    registerUiComponents();
    // Each system is added only when the engine lacks it, so one installed earlier is kept.
    if (engine.system<InputSystem>() == nullptr) {
        engine.addSystem(std::make_unique<InputSystem>());
    }
    if (engine.system<EventSystem>() == nullptr) {
        engine.addSystem(std::make_unique<EventSystem>());
    }
}

void registerUiComponents() {
    // The initializer of a static local runs once, at the first call; later calls skip the whole
    // registration.
    static const bool registered = [] {
        ComponentRegistry& registry = ComponentRegistry::instance();
        registry.add<RectTransform>("RectTransform");
        registry.add<Canvas>("Canvas");
        registry.add<CanvasScaler>("CanvasScaler");
        registry.add<CanvasGroup>("CanvasGroup");
        registry.add<Text>("Text");
        registry.add<Image>("Image");
        registry.add<Button>("Button");
        registry.add<Toggle>("Toggle");
        registry.add<ToggleGroup>("ToggleGroup");
        registry.add<Slider>("Slider");
        registry.add<Dropdown>("Dropdown");
        registry.add<ScrollRect>("ScrollRect");
        registry.add<LayoutGroup>("LayoutGroup");
        registry.add<EventTrigger>("EventTrigger");
        registry.add<FloatingJoystick>("FloatingJoystick");
        return true;
    }();
    (void)registered;
}

} // namespace engine
