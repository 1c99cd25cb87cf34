/*
 * Plays the arcade's sounds by clip name. Awake publishes the instance, sets the listener volume
 * and loads the preloaded clips into a cache. playSound takes its clip from that cache, adds an
 * audio source to the target or to this object, and starts it at once or through playLater.
 */
#include "game/arcade/SoundControllerArcade.h"

#include "engine/ComponentRegistry.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "game/level/SoundControll.h"

namespace game {

void SoundControllerArcade::Awake() {
    Sound = engine::Ref<SoundControllerArcade>(this);
    engine::AudioListener::setVolume(volume);
    for (const char* path : PreloadedClips) {
        (void)load(path);
    }
}

// A name that is not in the manifest is cached as a null clip, so the error is logged once and
// later requests just stay silent.
std::shared_ptr<const engine::AudioClip> SoundControllerArcade::load(std::string_view name) {
    if (const auto found = _allSound.find(std::string(name)); found != _allSound.end()) {
        return found->second;
    }
    std::shared_ptr<const engine::AudioClip> clip;
    if (engine::AudioClip::exists(name)) {
        clip = engine::AudioClip::load(name);
    } else {
        engine::Log::error("SoundControllerArcade: no clip \"", name, "\" in the clip manifest; it will not play");
    }
    _allSound.emplace(std::string(name), clip);
    return clip;
}

// Only looks in the cache and never loads; nullptr means either not requested yet or not
// available.
std::shared_ptr<const engine::AudioClip> SoundControllerArcade::getClip(std::string_view name) const {
    const auto found = _allSound.find(std::string(name));
    return found != _allSound.end() ? found->second : nullptr;
}

void SoundControllerArcade::playSound(std::string_view names, float val, float timeWait, engine::GameObject* target) {
    const std::shared_ptr<const engine::AudioClip> clip = load(names);
    if (!clip) {
        return;
    }
    engine::GameObject& owner = target != nullptr ? *target : gameObject();
    // Each call gets a source of its own, so a new sound does not cut off one still playing.
    engine::AudioSource& source = owner.addComponent<engine::AudioSource>();
    source.playOnAwake = false;
    // A sound with a target is played as spatial, one without as plain.
    const bool spatial = target != nullptr;
    if (timeWait > 0.0f) {
        startRoutine(playLater(engine::Ref<engine::AudioSource>(source), clip, val, timeWait, spatial));
        return;
    }
    SoundControll::play(source, clip, val, spatial, 1.0f);
}

// The parameters are taken by value because the routine outlives the call that started it; the
// shared pointer keeps the clip alive during the wait.
engine::Routine SoundControllerArcade::playLater(engine::Ref<engine::AudioSource> source,
                                                 std::shared_ptr<const engine::AudioClip> clip, float val,
                                                 float timeWait, bool spatial) {
    co_await engine::Wait{timeWait};
    // The source may have been destroyed with its target while waiting, and then nothing is
    // played.
    if (engine::AudioSource* live = source.get(); live != nullptr && !live->isDestroyPending()) {
        SoundControll::play(*live, clip, val, spatial, 1.0f);
    }
}

void SoundControllerArcade::describe(engine::ComponentDescriptor& descriptor) {
    descriptor.field("volume", &SoundControllerArcade::volume);
}

REGISTER_COMPONENT(SoundControllerArcade);

} // namespace game
