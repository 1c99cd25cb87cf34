#pragma once

#include "engine/input/InputScript.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace app {

// Plays an input script (`sagebrush play --script`) the way the autopilot gives its input, so a recorded run
// plays back to the same tries: finger, key and mouse events go to the input system at their frames, and a click
// is made just before the frame it is due in, the moment the autopilot taps. Frame 0 is the first frame stepped
// after the player was made. Call act() before every Engine::step(). Main thread.
class ScriptPlayer {
public:
    explicit ScriptPlayer(const engine::InputScript& script);

    void act();
    // Whether every event of the script has been given to the game.
    [[nodiscard]] bool finished() const;

private:
    std::int64_t start_ = 0;
    std::vector<engine::InputEvent> clicks_;
    std::size_t nextClick_ = 0;
};

} // namespace app
