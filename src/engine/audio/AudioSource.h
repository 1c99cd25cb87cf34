#pragma once

#include "engine/Component.h"
#include "engine/audio/AudioClip.h"

#include <memory>

namespace engine {

class ComponentDescriptor;

enum class AudioRolloffMode { Logarithmic = 0, Linear = 1, Custom = 2 };

// Plays clips as data: every start is added to the AudioRecord, and isPlaying follows the clip's length
// divided by the pitch in game time. Disabling the source stops it.
class AudioSource final : public Component {
public:
    static void describe(ComponentDescriptor& descriptor);

    [[nodiscard]] const std::shared_ptr<const AudioClip>& clip() const noexcept { return clip_; }
    void setClip(std::shared_ptr<const AudioClip> clip) { clip_ = std::move(clip); }

    float volume = 1.0f;
    float pitch = 1.0f;
    bool loop = false;
    float spatialBlend = 0.0f;
    bool playOnAwake = true;
    bool mute = false;
    float minDistance = 1.0f;
    float maxDistance = 500.0f;
    AudioRolloffMode rolloffMode = AudioRolloffMode::Logarithmic;
    int priority = 128;

    void play();
    void playDelayed(float seconds);
    // Overlapping play of a clip at volume scale; does not change isPlaying or the main clip.
    void playOneShot(const std::shared_ptr<const AudioClip>& clip, float volumeScale = 1.0f);
    void stop() noexcept;
    void pause() noexcept;
    void unPause() noexcept;

    // True from play (including a delay still running) until the clip has played out; always for a loop.
    [[nodiscard]] bool isPlaying() const;
    // Seconds into the clip (0 before a delayed start).
    [[nodiscard]] float time() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    void start(float delay);
    [[nodiscard]] double playhead() const;

    std::shared_ptr<const AudioClip> clip_;
    double startTime_ = 0.0; // game time at which the playhead was 0
    double pausedAt_ = 0.0;
    bool playing_ = false;
    bool paused_ = false;
    bool awakePlayed_ = false;
};

} // namespace engine
