#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"

namespace engine {
class AudioSource;
class ComponentDescriptor;
} // namespace engine

namespace game {

// The twin revolvers' reload sounds, played from the first-person hands' animation events: a loop while the
// cylinders turn, then the click of them closing. Only the bonus level scenes ("(b)" in the name) play them.
class ReloadPistolsound final : public engine::Component {
public:
    void startReloadSound();
    void stopReloadSound();

    static void describe(engine::ComponentDescriptor& descriptor);

private:
    void stopLoop();

    engine::Ref<engine::AudioSource> _as;
};

} // namespace game
