#pragma once

#include "engine/Component.h"
#include "engine/Routine.h"

namespace game {

// The music object of the loader scene: kept for the whole run, it starts the music from the progress file's
// music flag, 5 s late when the music is off.
class DontDestroy final : public engine::Component {
public:
    static constexpr float MutedDelaySeconds = 5.0f;

    void Awake() override;
    void Start() override;

private:
    engine::Routine startMusic(float delay);
};

} // namespace game
