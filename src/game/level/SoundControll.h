#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"

#include <string>
#include <string_view>
#include <unordered_map>

namespace engine {
class AudioClip;
class ComponentDescriptor;
} // namespace engine

namespace game {

// The shooting mode's one-shot sound player: a clip by resource path, cached, played on a fresh audio source
// that removes itself when the clip has played, so overlapping sounds never cut each other off.
class SoundControll final : public engine::Component {
public:
    static inline engine::Ref<SoundControll> sound;

    void Awake() override;

    // The cached clip of the path, or nullptr.
    [[nodiscard]] const engine::AudioClip* getClip(std::string_view name) const;
    // Plays the clip at path names: 3D on target, or 2D at volume val without one; after timeWait seconds of game
    // time when positive. A missing clip is logged and plays nothing.
    void playSound(std::string_view names, float val, float timeWait, engine::GameObject* target, float pitch);

    static void describe(engine::ComponentDescriptor& descriptor);

    float volume = 1.0f;

private:
    std::unordered_map<std::string, const engine::AudioClip*> _allSound;
};

} // namespace game
