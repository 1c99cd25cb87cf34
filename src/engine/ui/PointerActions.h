#pragma once

#include <glm/glm.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace engine {
class GameObject;
}

// Presses for tests and the autopilot. They act at once (not on the next frame) through the event system's
// own hit test and dispatch, with a scripted pointer, so they obey the same rules as a finger: a press lands at
// the centre of the object's screen rectangle and reaches only what a finger there would reach.
namespace engine::ui {

enum class ClickOutcome {
    Reached,         // a handler on the object (or inside it) took the event
    NotFound,        // no object at that path
    Inactive,        // the object is not active in the hierarchy
    OffScreen,       // its centre is outside the screen
    Covered,         // something else is on top at that point (or nothing there takes touches)
    NoHandler,       // the hit leads to no handler of the event
    NotInteractable, // a control took it but is disabled or not interactable (nothing was called)
    NoEventSystem    // installUi was not called on this engine
};

struct ClickResult {
    ClickOutcome outcome = ClickOutcome::NotFound;
    std::string detail; // names the path, or what was hit instead
    explicit operator bool() const noexcept { return outcome == ClickOutcome::Reached; }
    [[nodiscard]] std::string describe() const;
};

// An object by "Root/child/grandchild" path; inactive objects below the root are found too.
[[nodiscard]] GameObject* findByPath(std::string_view path);
// Centre of the object's screen rectangle.
[[nodiscard]] std::optional<glm::vec2> screenPoint(std::string_view path);

ClickResult click(std::string_view path);
ClickResult pointerDown(std::string_view path);
// Releases the scripted pointer over the object (a click too when it lands on the pressed one).
ClickResult pointerUp(std::string_view path);
// Press and release at a screen point: Reached when a click handler took it.
ClickResult clickAt(glm::vec2 screenPoint);

// Whether the finger (or -1 the mouse) is down over a UI element.
[[nodiscard]] bool isPointerOverGameObject(int fingerId = -1);

} // namespace engine::ui
