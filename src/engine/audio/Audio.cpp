/*
 * Models playback as arithmetic on the engine clock plus a list of play records; no samples are
 * read or mixed here. A per-engine state object, created on first use, holds the clip lengths from
 * the manifest, the listener settings and the records. A source stores only its start time and
 * flags, and derives its position and whether it has ended from the clock, its pitch and the clip
 * length. Each accepted play also adds a record through keepRecent, with RecentSoundLimit as the
 * limit.
 */
#include "engine/ComponentRegistry.h"
#include "engine/Engine.h"
#include "engine/EngineSystem.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/RecentRecords.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioRecord.h"
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>

namespace engine {

REGISTER_COMPONENT(AudioSource);
REGISTER_COMPONENT(AudioListener);

namespace {

// The audio side of one engine: the manifest, the listener and the play record.
class AudioState final : public EngineSystem {
public:
    // Registers the state before reading the manifest, so a missing or malformed file leaves an
    // empty clip map and is not read again by later calls on the same engine.
    static AudioState& get() {
        Engine& engine = Engine::current();
        if (AudioState* state = engine.system<AudioState>()) {
            return *state;
        }
        AudioState& state = engine.addSystem(std::make_unique<AudioState>());
        state.loadManifest(engine.config().contentFolder / "audio" / "clips.json");
        return state;
    }

    void loadManifest(const std::filesystem::path& file) {
        std::ifstream in(file);
        if (!in) {
            Log::warning("Audio: no clip manifest at ", file.string(), "; every clip will be missing");
            return;
        }
        // With exceptions turned off, a syntax error comes back as a discarded value, which the
        // next check handles.
        const nlohmann::json document = nlohmann::json::parse(in, nullptr, false);
        if (document.is_discarded() || !document.is_array()) {
            Log::error("Audio: ", file.string(), " is not a JSON array of clips; no clip is loaded");
            return;
        }
        for (std::size_t i = 0; i < document.size(); ++i) {
            const nlohmann::json& entry = document[i];
            const auto path = entry.is_object() ? entry.find("path") : entry.end();
            const auto length = entry.is_object() ? entry.find("length") : entry.end();
            // The order of the tests matters: the iterators are dereferenced only after the entry
            // is known to be an object and the key to be present. One bad entry is skipped without
            // losing the rest.
            if (!entry.is_object() || path == entry.end() || !path->is_string() || length == entry.end() ||
                !length->is_number() || !std::isfinite(length->get<double>()) || length->get<double>() < 0.0) {
                Log::error("Audio: ", file.string(), " entry ", i,
                           " needs \"path\" (text) and \"length\" (seconds, 0 or more); skipped");
                continue;
            }
            const std::string key = path->get<std::string>();
            if (clips.contains(key)) {
                Log::warning("Audio: ", file.string(), " lists \"", key, "\" twice; the first entry is kept");
                continue;
            }
            clips.emplace(key, std::make_shared<const AudioClip>(key, length->get<float>()));
        }
    }

    // The transparent comparator lets find and contains take a string_view without building a
    // string.
    std::map<std::string, std::shared_ptr<const AudioClip>, std::less<>> clips;
    std::vector<AudioPlay> plays;
    float listenerVolume = 1.0f;
    bool listenerPaused = false;
};

} // namespace

// ---- clips ----

std::shared_ptr<const AudioClip> AudioClip::load(std::string_view path) {
    // Checked first because the state lives in the current engine.
    if (!Engine::exists()) {
        return nullptr;
    }
    AudioState& state = AudioState::get();
    if (auto found = state.clips.find(path); found != state.clips.end()) {
        return found->second;
    }
    Log::error("Audio: no clip \"", path, "\" in the clip manifest");
    return nullptr;
}

bool AudioClip::exists(std::string_view path) {
    return Engine::exists() && AudioState::get().clips.contains(path);
}

// "sound/ui/click" gives "click"; a path without a slash is returned whole.
std::string AudioClip::name() const {
    const std::size_t slash = path_.rfind('/');
    return slash == std::string::npos ? path_ : path_.substr(slash + 1);
}

void FieldCodec<std::shared_ptr<const AudioClip>>::read(const nlohmann::json& value,
                                                        std::shared_ptr<const AudioClip>& out,
                                                        FieldReadContext& context) {
    // Testing exists first turns an unknown name into null without triggering the error that load
    // would log.
    readAssetByName(
        value, out, context,
        [](const std::string& path) { return AudioClip::exists(path) ? AudioClip::load(path) : nullptr; }, "clip",
        "clip manifest");
}

// ---- record and listener ----

const std::vector<AudioPlay>& AudioRecord::plays() {
    // This is the live list, not a copy: a later play or clear changes it and can invalidate
    // iterators held by the caller.
    return AudioState::get().plays;
}

int AudioRecord::count(const std::string& clip) {
    const auto& plays = AudioState::get().plays;
    return static_cast<int>(
        std::count_if(plays.begin(), plays.end(), [&](const AudioPlay& p) { return p.clip == clip; }));
}

void AudioRecord::clear() {
    AudioState::get().plays.clear();
}

float AudioListener::volume() {
    return AudioState::get().listenerVolume;
}
void AudioListener::setVolume(float volume) {
    // Values are clamped to 0..1, so 1.5 becomes 1; NaN and infinities become 0.
    AudioState::get().listenerVolume = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
}
bool AudioListener::pause() {
    return AudioState::get().listenerPaused;
}
void AudioListener::setPause(bool paused) {
    AudioState::get().listenerPaused = paused;
}

// ---- sources ----

void AudioSource::describe(ComponentDescriptor& d) {
    d.field("clip", &AudioSource::clip_)
        .field("volume", &AudioSource::volume)
        .field("pitch", &AudioSource::pitch)
        .field("loop", &AudioSource::loop)
        .field("spatialBlend", &AudioSource::spatialBlend)
        .field("playOnAwake", &AudioSource::playOnAwake)
        .field("mute", &AudioSource::mute)
        .field("minDistance", &AudioSource::minDistance)
        .field("maxDistance", &AudioSource::maxDistance)
        .field("rolloffMode", &AudioSource::rolloffMode)
        .field("priority", &AudioSource::priority)
        .method("Play", &AudioSource::play)
        .method("Stop", &AudioSource::stop);
}

namespace {
// Takes a snapshot, so later changes to the source or listener do not alter the record. The time
// is the scheduled start: a call at 10.0 with a delay of 0.5 records 10.5.
AudioPlay describePlay(const AudioSource& source, const AudioClip& clip, float volume, float delay, bool oneShot) {
    AudioPlay play;
    play.clip = clip.path();
    play.time = Time::timeAsDouble() + delay;
    play.volume = volume;
    play.pitch = source.pitch;
    play.spatialBlend = source.spatialBlend;
    play.listenerVolume = AudioListener::volume();
    play.position = source.transform().position();
    play.oneShot = oneShot;
    // A one-shot is recorded as not looping even when its source loops.
    play.loop = !oneShot && source.loop;
    play.mute = source.mute;
    play.delay = delay;
    play.source = Ref<AudioSource>(const_cast<AudioSource&>(source));
    play.object = source.gameObject().name();
    return play;
}
} // namespace

// Calling this during playback restarts from the beginning and clears a pause. A refused call
// returns before touching any state, so earlier playback carries on.
void AudioSource::start(float delay) {
    if (!clip_) {
        Log::warning("AudioSource on \"", gameObject().name(), "\": play without a clip");
        return;
    }
    if (!isActiveAndEnabled()) {
        Log::warning("AudioSource on \"", gameObject().name(), "\": cannot play while disabled or inactive");
        return;
    }
    delay = std::isfinite(delay) ? std::max(delay, 0.0f) : 0.0f;
    startTime_ = Time::timeAsDouble() + delay;
    playing_ = true;
    paused_ = false;
    keepRecent(AudioState::get().plays, describePlay(*this, *clip_, volume, delay, false), RecentSoundLimit);
}

void AudioSource::play() {
    start(0.0f);
}
void AudioSource::playDelayed(float seconds) {
    start(seconds);
}

void AudioSource::playOneShot(const std::shared_ptr<const AudioClip>& clip, float volumeScale) {
    if (!clip) {
        Log::error("AudioSource on \"", gameObject().name(), "\": playOneShot without a clip");
        return;
    }
    if (!isActiveAndEnabled()) {
        Log::warning("AudioSource on \"", gameObject().name(), "\": cannot play while disabled or inactive");
        return;
    }
    // Leaves playing_ and startTime_ alone, so a one-shot neither interrupts the main clip nor
    // shows up in isPlaying or time.
    keepRecent(AudioState::get().plays, describePlay(*this, *clip, volume * volumeScale, 0.0f, true), RecentSoundLimit);
}

void AudioSource::stop() noexcept {
    playing_ = false;
    paused_ = false;
}

void AudioSource::pause() noexcept {
    // A second pause must not overwrite pausedAt_, or the position would jump forward.
    if (playing_ && !paused_) {
        pausedAt_ = Time::timeAsDouble();
        paused_ = true;
    }
}

void AudioSource::unPause() noexcept {
    if (playing_ && paused_) {
        // Shifts the start by the length of the pause. Started at 10, paused at 12 and resumed at
        // 15, the start becomes 13, so at pitch 1 the position is still 2.
        startTime_ += Time::timeAsDouble() - pausedAt_;
        paused_ = false;
    }
}

// Negative while a delay is pending. The absolute value makes a negative pitch advance forward
// too: at pitch -2, three seconds after the start gives 6.
double AudioSource::playhead() const {
    const double now = paused_ ? pausedAt_ : Time::timeAsDouble();
    return (now - startTime_) * std::abs(static_cast<double>(pitch));
}

// playing_ stays set after a clip runs out; the end is found by comparing position with length. A
// source waiting out its delay counts as playing, a paused one does not.
bool AudioSource::isPlaying() const {
    if (!playing_ || paused_ || !clip_) {
        return false;
    }
    if (loop) {
        return true;
    }
    return playhead() < clip_->length();
}

float AudioSource::time() const {
    if (!playing_ || !clip_) {
        return 0.0f;
    }
    // Reports 0 during the delay instead of a negative time.
    const double head = std::max(playhead(), 0.0);
    // The length test avoids fmod by zero, which gives NaN. A looping 4 second clip at position 10
    // reports 2.
    if (loop && clip_->length() > 0.0f) {
        return static_cast<float>(std::fmod(head, static_cast<double>(clip_->length())));
    }
    // Without looping, the time stays at the clip length once the end is passed.
    return static_cast<float>(std::min(head, static_cast<double>(clip_->length())));
}

void AudioSource::OnEnable() {
    // awakePlayed_ limits this to one automatic play, so enabling again does not replay. With no
    // clip set the flag stays clear, and a later enable can still play.
    if (playOnAwake && !awakePlayed_ && clip_) {
        awakePlayed_ = true;
        play();
    }
}

void AudioSource::OnDisable() {
    // The position is dropped, so enabling again does not resume the clip.
    stop();
}

} // namespace engine
