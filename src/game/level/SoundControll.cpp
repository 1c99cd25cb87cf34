/*
 * Plays one-shot clips by resource path and keeps loaded clips in a map for reuse. Awake fills the
 * map up front; playSound looks a clip up, loads it on a miss, adds a source to the target or to
 * this object, and hands both to play, either at once or through the playLater routine.
 */
#include "game/level/SoundControll.h"

#include "engine/ComponentRegistry.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"

namespace game {

void SoundControll::Awake() {
    // The most recently awakened player becomes the shared one.
    sound = engine::Ref<SoundControll>(this);
    engine::AudioListener::setVolume(volume);
    for (const char* path : PreloadedClips) {
        _allSound[path] = engine::AudioClip::load(path);
    }
}

std::shared_ptr<const engine::AudioClip> SoundControll::getClip(std::string_view name) const {
    const auto found = _allSound.find(std::string(name));
    return found != _allSound.end() ? found->second : nullptr;
}

void SoundControll::playSound(std::string_view names, float val, float timeWait, engine::GameObject* target,
                              float pitch) {
    std::shared_ptr<const engine::AudioClip> clip = getClip(names);
    // A null entry left by a failed load looks the same as an absent one, so the path is tried
    // again on the next request.
    if (!clip) {
        clip = engine::AudioClip::load(names);
        _allSound[std::string(names)] = clip;
    }
    if (!clip) {
        engine::Log::warning("SoundControll: no clip \"", names, "\"; nothing played");
        return;
    }
    // A fresh source per play, so overlapping sounds never cut each other off.
    engine::GameObject& owner = target != nullptr ? *target : gameObject();
    engine::AudioSource& source = owner.addComponent<engine::AudioSource>();
    // The source has no clip yet and may have to wait, so only play may start it.
    source.playOnAwake = false;
    const bool spatial = target != nullptr;
    if (timeWait > 0.0f) {
        // The wait belongs to this player: a scene change ends it, and a target destroyed meanwhile takes its
        // source along, so nothing plays.
        startRoutine(playLater(engine::Ref<engine::AudioSource>(source), clip, val, timeWait, spatial, pitch));
        return;
    }
    play(source, clip, val, spatial, pitch);
}

// The clip is held by shared pointer and the source by Ref: the routine keeps the clip alive
// through the wait, but has to check whether the source survived it.
engine::Routine SoundControll::playLater(engine::Ref<engine::AudioSource> source,
                                         std::shared_ptr<const engine::AudioClip> clip, float val, float timeWait,
                                         bool spatial, float pitch) {
    co_await engine::Wait{timeWait};
    // A source already marked for destruction can still resolve through the Ref, hence the second
    // test.
    if (engine::AudioSource* live = source.get(); live != nullptr && !live->isDestroyPending()) {
        play(*live, clip, val, spatial, pitch);
    }
}

void SoundControll::play(engine::AudioSource& source, const std::shared_ptr<const engine::AudioClip>& clip, float val,
                         bool spatial, float pitch) {
    source.setClip(clip);
    source.loop = false;
    source.pitch = pitch;
    if (spatial) {
        source.rolloffMode = engine::AudioRolloffMode::Linear;
        source.minDistance = 1.0f;
        source.maxDistance = 100.0f;
        source.spatialBlend = 1.0f;
    } else {
        // Only 2D sounds use val; for spatial ones it is ignored.
        source.volume = val;
    }
    source.play();
    // The clip is dereferenced here, so callers must pass a non-null one, as playSound ensures
    // before either path.
    engine::destroy(source, clip->length());
}

void SoundControll::describe(engine::ComponentDescriptor& descriptor) {
    descriptor.field("volume", &SoundControll::volume);
}

REGISTER_COMPONENT(SoundControll);

} // namespace game
