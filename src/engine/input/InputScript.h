#pragma once

#include "engine/input/KeyCode.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class InputEventKind {
    FingerDown,
    FingerMove,
    FingerUp,
    FingerCancel,
    KeyDown,
    KeyUp,
    MouseDown,
    MouseMove,
    MouseUp,
    Click
};

// One scripted input event. frame counts input frames from the moment the script is played: 0 is the first frame
// stepped after Input::play.
struct InputEvent {
    int frame = 0;
    InputEventKind kind = InputEventKind::FingerDown;
    int id = 0; // finger id or mouse button
    glm::vec2 position{0.0f};
    bool hasPosition = false; // up events may leave the position where it was
    KeyCode key = KeyCode::None;
    std::string path; // Click: object path
};

struct InputScriptParse;

// Recorded input: fingers, mouse, keys and clicks on objects by path, at frames. Built in code by tests, or read
// from a text file (sagebrush play --script FILE), one event per line:
//
//   # comment; blank lines are skipped
//   <frame> down <finger> <x> <y>        finger goes down (finger 0..63, pixels from the bottom-left)
//   <frame> move <finger> <x> <y>
//   <frame> up <finger> [<x> <y>]        lifts it (optionally after a last move)
//   <frame> cancel <finger>              the system took the touch away
//   <frame> tap <finger> <x> <y>         down at the frame, up at the next
//   <frame> key_down <Key> | key_up <Key>            Key as named in KeyCode ("Space", "A", "Escape")
//   <frame> mouse_down <button> <x> <y> | mouse_move <x> <y> | mouse_up <button> [<x> <y>]   button 0..2
//   <frame> click <object path>          a click on the object through the event system ("Canvas/Win/Claim")
//
// Frames must not decrease from line to line. A bad line rejects the whole file with its line number; a file is
// read only when it is a regular file of at most kMaxFileBytes.
class InputScript {
public:
    static constexpr int kMaxFrame = 100'000'000;
    // A long recorded run is a few megabytes; a file past this is not a script.
    static constexpr std::uintmax_t kMaxFileBytes = 64u * 1024u * 1024u;
    static constexpr int kMaxFinger = 63;

    InputScript& press(int frame, int finger, glm::vec2 position);
    InputScript& move(int frame, int finger, glm::vec2 position);
    InputScript& release(int frame, int finger);
    InputScript& release(int frame, int finger, glm::vec2 position);
    InputScript& cancel(int frame, int finger);
    InputScript& tap(int frame, int finger, glm::vec2 position);
    // Down at from, moves in equal steps over the frames, up at the last one.
    InputScript& drag(int frame, int finger, glm::vec2 from, glm::vec2 to, int frames);
    InputScript& keyDown(int frame, KeyCode key);
    InputScript& keyUp(int frame, KeyCode key);
    InputScript& mouseDown(int frame, int button, glm::vec2 position);
    InputScript& mouseMove(int frame, glm::vec2 position);
    InputScript& mouseUp(int frame, int button);
    InputScript& click(int frame, std::string path);

    [[nodiscard]] const std::vector<InputEvent>& events() const noexcept { return events_; }
    [[nodiscard]] bool empty() const noexcept { return events_.empty(); }
    // The frame of the last event, -1 when empty.
    [[nodiscard]] int lastFrame() const noexcept;

    [[nodiscard]] static InputScriptParse parse(std::string_view text, std::string_view source = "script");
    [[nodiscard]] static InputScriptParse load(const std::filesystem::path& file);
    // The script in the file format, one event per line, that parse() reads back as the same events.
    [[nodiscard]] std::string text() const;

private:
    InputScript& add(InputEvent event);
    std::vector<InputEvent> events_;
};

struct InputScriptParse {
    std::optional<InputScript> script;
    std::string error; // "<source>:<line>: <problem>" when it failed
    int line = 0;      // 1-based line of the error, 0 when none
    [[nodiscard]] bool ok() const noexcept { return script.has_value(); }
};

} // namespace engine
