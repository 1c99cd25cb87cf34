#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"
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
} // namespace engine

namespace game {

// The shooting mode's one-shot sound player: a clip by resource path, cached, played on a fresh audio source
// that removes itself when the clip has played, so overlapping sounds never cut each other off.
class SoundControll final : public engine::Component {
public:
    static inline engine::Ref<SoundControll> sound;

    void Awake() override;

    // The cached clip of the path, or nullptr.
    [[nodiscard]] std::shared_ptr<const engine::AudioClip> getClip(std::string_view name) const;
    // Plays the clip at path names: 3D on target, or 2D at volume val without one; after timeWait seconds of game
    // time when positive. A missing clip is logged and plays nothing.
    void playSound(std::string_view names, float val, float timeWait, engine::GameObject* target, float pitch);

    static void describe(engine::ComponentDescriptor& descriptor);

    float volume = 1.0f;

    // The clips loaded when the player is created.
    static constexpr const char* PreloadedClips[] = {
        "sound/Hero_riffle/Riffle_Shoot",
        "sound/Hero_riffle/Riffle_Reload_after_shoot",
        "sound/Enemy_pistol/Enemy_revolver_1",
        "sound/Enemy_pistol/Enemy_revolver_2",
        "sound/Enemy_riffle/Enemy_rifle_1",
        "sound/Enemy_riffle/Enemy_rifle_2",
        "sound/Impact_walls/bullet_impact_1",
        "sound/Impact_walls/bullet_impact_2",
        "sound/Impact_walls/bullet_impact_3",
        "sound/Impact_walls/bullet_impact_4",
        "sound/Explosions/explosion-1",
        "sound/Explosions/explosion-2",
        "sound/Explosions/explosion-3",
        "sound/Gatling/Shoot_Combat_Helicopter",
        "sound/Gatling/Aim_end",
        "sound/Gatling/Aim_start",
        "sound/Cannon/Shoot_canon_2",
    };

    // Starts a clip once on a fresh source and destroys the source when the clip ends; spatial sounds keep their
    // volume and fall off linearly to 100 units. The arcade's sound player starts its clips the same way.
    static void play(engine::AudioSource& source, const std::shared_ptr<const engine::AudioClip>& clip, float val,
                     bool spatial, float pitch);

private:
    engine::Routine playLater(engine::Ref<engine::AudioSource> source, std::shared_ptr<const engine::AudioClip> clip,
                              float val, float timeWait, bool spatial, float pitch);

    std::unordered_map<std::string, std::shared_ptr<const engine::AudioClip>> _allSound;
};

} // namespace game
