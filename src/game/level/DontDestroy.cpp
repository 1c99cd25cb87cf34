/*
 * Starts the music once the saved music flag is known. Awake marks the object to outlive scene
 * changes, Start reads the flag, and startMusic plays the source at once or after the muted delay.
 */
#include "game/level/DontDestroy.h"

#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/Platform.h"
#include "engine/audio/AudioSource.h"
#include "game/save/ProgressFile.h"
#include "game/save/Save.h"

namespace game {

void DontDestroy::Awake() {
    engine::dontDestroyOnLoad(gameObject());
}

void DontDestroy::Start() {
    // Only the flag is read here; a damaged file is the loader's to report and set aside.
    std::string error;
    // A missing or undecodable progress file leaves this at true, so the music then starts without
    // delay.
    bool musicOn = true;
    const auto bytes = ProgressFile::readBytes(ProgressFile::savePath(engine::Platform::current().dataFolder()), error);
    if (bytes) {
        if (const auto decoded = Save::decode(*bytes); decoded.ok()) {
            musicOn = decoded.value->musucEnable;
        }
    }
    startRoutine(startMusic(musicOn ? 0.0f : MutedDelaySeconds));
}

engine::Routine DontDestroy::startMusic(float delay) {
    if (delay > 0.0f) {
        co_await engine::Wait{delay};
    }
    if (engine::AudioSource* source = getComponent<engine::AudioSource>()) {
        source->play();
    }
}

} // namespace game

REGISTER_COMPONENT(game::DontDestroy);
