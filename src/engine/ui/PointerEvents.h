#pragma once

#include "engine/GameObject.h"
#include "engine/Ref.h"

#include <glm/glm.hpp>

namespace engine {

class GameObject;
class Graphic;

// What the hit test found at a screen point.
struct RaycastResult {
    Ref<GameObject> gameObject;
    Ref<Graphic> graphic;
    int sortingOrder = 0;
    glm::vec2 screenPosition{0.0f};

    [[nodiscard]] bool hit() const noexcept { return static_cast<bool>(gameObject); }
};

// One pointer (a finger, the mouse, or a scripted test pointer) as the event system tracks it from press to
// release. Handed to the handlers below; valid only during the call.
struct PointerEventData {
    int pointerId = 0;        // finger id; -1 the mouse; see EventSystem for scripted pointers
    glm::vec2 position{0.0f}; // screen pixels, origin bottom-left
    glm::vec2 delta{0.0f};    // since the last event of this pointer
    glm::vec2 pressPosition{0.0f};
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;
    Ref<GameObject> pointerEnter;    // the object under the pointer
    Ref<GameObject> pointerPress;    // the object that took the press (down or click handler)
    Ref<GameObject> rawPointerPress; // what was hit at the press
    Ref<GameObject> pointerDrag;     // the object that takes drags
    bool eligibleForClick = false;
    bool dragging = false;
    bool pressed = false;
    int clickCount = 0;
};

// Components that want pointer events directly derive from the ones they need. Only enabled components on
// active objects receive them; the event goes to the first object up from the hit that has a handler.
class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& eventData) = 0;
};
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& eventData) = 0;
};
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& eventData) = 0;
};
class IPointerEnterHandler {
public:
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEventData& eventData) = 0;
};
class IPointerExitHandler {
public:
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(PointerEventData& eventData) = 0;
};
class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& eventData) = 0;
};
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& eventData) = 0;
};
class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& eventData) = 0;
};

} // namespace engine
