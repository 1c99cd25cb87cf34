#pragma once

#include "engine/EngineSystem.h"
#include "engine/input/InputScript.h"
#include "engine/input/KeyCode.h"
#include "engine/input/Touch.h"

#include <glm/glm.hpp>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// The device's input state, advanced once per frame in the input phase from a queue of scripted events.
//
// Phases follow a real device: a finger reads Began on the frame it goes down, then Moved on frames where its
// position changed and Stationary otherwise, Ended (or Canceled) on the frame it is lifted, and is gone on the
// next frame. A finger lifted on the frame it went down is lifted one frame later, so Began and Ended are each
// seen once; keys and mouse buttons are treated the same way. Touches are listed in the order they went down.
//
// The mouse is simulated from touches as the original engine did: the first finger down (touch 0 when no
// finger is the mouse yet) is mouse button 0 while it stays down; its position is the mouse position. When it
// lifts, the next frame's first finger, if any, presses the button again. Real mouse events (scripted) add to
// this; the event system reads the real mouse only.
class InputSystem final : public EngineSystem {
public:
    InputSystem();
    ~InputSystem() override;

    // The input system of the current engine, or nullptr when none was installed.
    [[nodiscard]] static InputSystem* current() noexcept;

    // Queues the script's events; its frame 0 is the next input frame.
    void play(const InputScript& script);
    // Whether queued events remain.
    [[nodiscard]] bool hasPending() const noexcept { return !pending_.empty(); }
    void clearPending() noexcept { pending_.clear(); }

    // Immediate helpers for tests: each takes effect on the next input frame.
    void pressFinger(int finger, glm::vec2 position);
    void moveFinger(int finger, glm::vec2 position);
    void releaseFinger(int finger);
    void cancelFinger(int finger);
    void pressKey(KeyCode key);
    void releaseKey(KeyCode key);
    void pressMouse(int button, glm::vec2 position);
    void moveMouse(glm::vec2 position);
    void releaseMouse(int button);

    [[nodiscard]] const std::vector<Touch>& touches() const noexcept { return touches_; }
    [[nodiscard]] bool getKey(KeyCode key) const noexcept;
    [[nodiscard]] bool getKeyDown(KeyCode key) const noexcept;
    [[nodiscard]] bool getKeyUp(KeyCode key) const noexcept;
    // Real and simulated together.
    [[nodiscard]] bool getMouseButton(int button) const noexcept;
    [[nodiscard]] bool getMouseButtonDown(int button) const noexcept;
    [[nodiscard]] bool getMouseButtonUp(int button) const noexcept;
    [[nodiscard]] glm::vec2 mousePosition() const noexcept { return mousePosition_; }
    [[nodiscard]] bool realMouseButton(int button) const noexcept;
    [[nodiscard]] bool realMouseButtonDown(int button) const noexcept;
    [[nodiscard]] bool realMouseButtonUp(int button) const noexcept;
    [[nodiscard]] glm::vec2 realMousePosition() const noexcept { return realMousePosition_; }
    [[nodiscard]] bool simulateMouseWithTouches() const noexcept { return simulateMouse_; }
    void setSimulateMouseWithTouches(bool value) noexcept { simulateMouse_ = value; }

    // Scripted clicks by object path due this frame; the event system takes them.
    [[nodiscard]] std::vector<std::string> takeScriptedClicks();
    // Input frames advanced so far.
    [[nodiscard]] std::int64_t frame() const noexcept { return frame_; }

    void input() override;

private:
    struct Pending {
        std::int64_t frame = 0;
        InputEvent event;
    };
    struct Finger {
        Touch touch;
        glm::vec2 previous{0.0f};
        bool beganNow = false;
        bool endedNow = false;
    };
    struct Button {
        bool held = false;
        bool down = false;
        bool up = false;
    };

    void queue(std::int64_t frame, InputEvent event);
    // Applies one event; false when it must wait for the next frame.
    bool apply(const InputEvent& event);
    Finger* finger(int id);
    void simulateMouse();

    std::vector<Pending> pending_; // by frame, then queue order
    std::vector<Finger> fingers_;
    std::vector<Touch> touches_;
    std::vector<KeyCode> keysHeld_;
    std::vector<KeyCode> keysDown_;
    std::vector<KeyCode> keysUp_;
    std::array<Button, 3> realMouse_{};
    Button simulated_{};
    std::optional<int> mouseFinger_;
    glm::vec2 mousePosition_{0.0f};
    glm::vec2 realMousePosition_{0.0f};
    std::vector<std::string> clicks_;
    std::int64_t frame_ = 0; // the input frame being (or last) processed is frame_ - 1
    bool simulateMouse_ = true;
};

} // namespace engine
