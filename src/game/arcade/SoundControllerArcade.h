#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Routine.h"

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

namespace engine {
class AudioClip;
class AudioSource;
class ComponentDescriptor;
class GameObject;
} // namespace engine

namespace game {

// The arcade's one-shot sound player: a clip by resource path, cached, on a fresh audio source that removes itself
// once the clip has played. A path that does not load is reported once and then skipped.
class SoundControllerArcade final : public engine::Component {
public:
    static inline engine::Ref<SoundControllerArcade> Sound;

    static constexpr const char* PreloadedClips[] = {
        "sound/Arcade_sounds/Build",
        "sound/Arcade_sounds/Chop_1",
        "sound/Arcade_sounds/Chop_2",
        "sound/Arcade_sounds/Chop_3",
        "sound/Arcade_sounds/Collect",
        "sound/Arcade_sounds/footstep_grass_run_01",
        "sound/Arcade_sounds/footstep_grass_run_02",
        "sound/Arcade_sounds/footstep_grass_run_03",
        "sound/Arcade_sounds/Get_coins",
        "sound/Arcade_sounds/Quest_Done",
        "sound/Arcade_sounds/Quest_Start",
        "sound/Arcade_sounds/Stone_1",
        "sound/Arcade_sounds/Stone_2",
        "sound/Arcade_sounds/Stone_3",
        "sound/Arcade_sounds/UI_window",
    };

    void Awake() override;

    // 3D on target (volume unused), else 2D at volume val; after timeWait seconds of game time when positive.
    void playSound(std::string_view names, float val, float timeWait, engine::GameObject* target);
    // The cached clip, or nullptr (also for a path known not to load).
    [[nodiscard]] std::shared_ptr<const engine::AudioClip> getClip(std::string_view name) const;

    static void describe(engine::ComponentDescriptor& descriptor);

    float volume = 1.0f;

private:
    std::shared_ptr<const engine::AudioClip> load(std::string_view name);
    engine::Routine playLater(engine::Ref<engine::AudioSource> source, std::shared_ptr<const engine::AudioClip> clip,
                              float val, float timeWait, bool spatial);

    // A null clip marks a path that failed to load: it is not tried or reported again.
    std::unordered_map<std::string, std::shared_ptr<const engine::AudioClip>> _allSound;
};

} // namespace game
