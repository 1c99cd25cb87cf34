#pragma once

#include "engine/input/InputScript.h"
#include "engine/input/KeyCode.h"
#include "engine/input/Touch.h"

#include <glm/glm.hpp>

namespace engine {

// The device input of the current frame, as game code reads it. Backed by the engine's InputSystem (see
// installUi); without one there are no touches, keys or buttons. Screen pixels, origin bottom-left.
class Input {
public:
    [[nodiscard]] static int touchCount() noexcept;
    // Touch i of touchCount() (in the order the fingers went down); a default touch when out of range.
    [[nodiscard]] static Touch getTouch(int index) noexcept;

    // Buttons 0 (primary; also simulated from the first finger), 1 and 2.
    [[nodiscard]] static bool getMouseButton(int button) noexcept;
    [[nodiscard]] static bool getMouseButtonDown(int button) noexcept;
    [[nodiscard]] static bool getMouseButtonUp(int button) noexcept;
    [[nodiscard]] static glm::vec3 mousePosition() noexcept;

    [[nodiscard]] static bool getKey(KeyCode key) noexcept;
    [[nodiscard]] static bool getKeyDown(KeyCode key) noexcept;
    [[nodiscard]] static bool getKeyUp(KeyCode key) noexcept;

    // Queues recorded input; its frame 0 is the next frame.
    static void play(const InputScript& script);
};

} // namespace engine
