#pragma once

#include "engine/Component.h"

namespace engine {

// The ears of the scene. The volume and pause are global to the engine (the game mutes through them).
class AudioListener final : public Component {
public:
    [[nodiscard]] static float volume();
    // Clamped to 0..1.
    static void setVolume(float volume);
    [[nodiscard]] static bool pause();
    static void setPause(bool paused);
};

} // namespace engine
