#pragma once

#include "engine/input/InputScript.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <string>

namespace app {

// Keeps the input a run gives the game, at the input frame it takes effect, as a script that
// `sagebrush play --script` plays back: frame 0 is the first frame stepped after the recorder was made.
// Main thread, with the engine's input system installed.
class InputRecorder {
public:
    InputRecorder();

    void press(int finger, glm::vec2 position);
    void move(int finger, glm::vec2 position);
    void release(int finger);
    void click(const std::string& path);

    [[nodiscard]] const engine::InputScript& script() const noexcept { return script_; }

private:
    // The input frame an event queued now takes effect in, counted from the recorder's start.
    [[nodiscard]] int frame() const;

    std::int64_t start_ = 0;
    engine::InputScript script_;
};

} // namespace app
