#pragma once

#include "engine/EngineSystem.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/UiHitTest.h"

#include <glm/glm.hpp>

#include <map>
#include <memory>
#include <vector>

namespace engine {

class Engine;
class GameObject;

// Turns pointers into UI events. Each frame, in the input phase after Input has advanced, every touch and the
// real mouse (not the mouse that touches simulate) is followed from press to release:
//   press    pointer-down to the first object up from the hit with a down handler (else with a click handler),
//            which becomes the pressed object; the selected object becomes the pressed selectable, if any
//   move     enter/exit as the object under the pointer changes; past dragThreshold pixels from the press, a
//            begin-drag then drags to the first object up from the hit with a drag handler
//   release  pointer-up to the pressed object; a click to it when the object under the pointer leads to the
//            same click handler; end-drag when dragging
// The hit test: among graphics that are raycast targets, active in the hierarchy, enabled, under an enabled
// screen-space canvas and not under a canvas group that stops raycasts, whose screen rectangle holds the point,
// the topmost wins: higher canvas sorting order, then later in the hierarchy (children over parents, later
// siblings over earlier ones, later root canvases over earlier ones).
class EventSystem final : public EngineSystem {
public:
    // Pointer ids for scripted presses (tests, autopilot) that are no finger and no mouse.
    static constexpr int kScriptedPointerId = -100;
    static constexpr int kMousePointerId = -1;

    EventSystem();
    ~EventSystem() override;

    // The event system of the current engine, or nullptr when none was installed.
    [[nodiscard]] static EventSystem* current() noexcept;

    // Everything under the point, topmost first.
    [[nodiscard]] std::vector<RaycastResult> raycastAll(glm::vec2 screenPoint) const;
    [[nodiscard]] RaycastResult raycast(glm::vec2 screenPoint) const;

    // Whether the pointer (finger id, or -1 the mouse) is down over a UI element.
    [[nodiscard]] bool isPointerOverGameObject(int pointerId = kMousePointerId) const;
    [[nodiscard]] GameObject* currentSelectedGameObject() const noexcept { return selected_.get(); }
    void setSelectedGameObject(GameObject* object) noexcept { selected_ = Ref<GameObject>(object); }
    // The pointer's state while it is down, or nullptr.
    [[nodiscard]] const PointerEventData* pointer(int pointerId) const;

    // The pointer steps, also for scripted pointers. A press of a pointer already down releases it first.
    void press(int pointerId, glm::vec2 screenPoint);
    void move(int pointerId, glm::vec2 screenPoint);
    void release(int pointerId, glm::vec2 screenPoint);
    // Ends a pointer without a click (a cancelled touch).
    void cancel(int pointerId);

    [[nodiscard]] float dragThreshold() const noexcept { return dragThreshold_; }
    void setDragThreshold(float pixels) noexcept { dragThreshold_ = pixels; }

    void input() override;

private:
    void updateHover(PointerEventData& data, GameObject* now);
    void finish(PointerEventData& data, bool click);

    std::map<int, std::shared_ptr<PointerEventData>> pointers_;
    mutable UiHitTest hitTest_; // its working lists, kept between hit tests
    Ref<GameObject> selected_;
    float dragThreshold_ = 10.0f;
};

// Adds the input and event systems to an engine (once; later calls do nothing) and registers the UI and input
// component types. Everything that reads touches or clicks buttons needs it.
void installUi(Engine& engine);
// Registers the UI and input component types with the reflection registry (once per process).
void registerUiComponents();

} // namespace engine
