#include "game/hero/ReloadPistolsound.h"

#include "engine/ComponentRegistry.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"

#include <string>

namespace game {

namespace {

bool inBonusScene() {
    return engine::SceneManager::activeScene().name.find("(b)") != std::string::npos;
}

} // namespace

void ReloadPistolsound::startReloadSound() {
    if (!inBonusScene()) {
        return;
    }
    // A reload cut short (the hero fell mid-reload) never sent its stop: end that loop before starting the next,
    // or it would play on for the rest of the scene.
    stopLoop();
    auto& source = gameObject().addComponent<engine::AudioSource>();
    source.setClip(engine::AudioClip::load("sound/Hero_pistol/Revolver_reload"));
    source.loop = true;
    source.play();
    _as = engine::Ref<engine::AudioSource>(source);
}

void ReloadPistolsound::stopReloadSound() {
    if (!inBonusScene()) {
        return;
    }
    stopLoop();
    auto& close = gameObject().addComponent<engine::AudioSource>();
    const std::shared_ptr<const engine::AudioClip> clip = engine::AudioClip::load("sound/Hero_pistol/Revolvers_close");
    close.setClip(clip);
    close.loop = false;
    close.play();
    engine::destroy(close, clip != nullptr ? clip->length() : 0.0f);
}

void ReloadPistolsound::stopLoop() {
    if (engine::AudioSource* loop = _as.get()) {
        loop->stop();
        engine::destroy(*loop);
    }
    _as.reset();
}

void ReloadPistolsound::describe(engine::ComponentDescriptor& d) {
    d.method("startReloadSound", &ReloadPistolsound::startReloadSound)
        .method("stopReloadSound", &ReloadPistolsound::stopReloadSound);
}

REGISTER_COMPONENT(ReloadPistolsound);

} // namespace game
