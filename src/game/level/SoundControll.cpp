#include "game/level/SoundControll.h"

#include "engine/ComponentRegistry.h"

namespace game {

void SoundControll::Awake() { sound = engine::Ref<SoundControll>(this); }

const engine::AudioClip* SoundControll::getClip(std::string_view name) const {
    const auto found = _allSound.find(std::string(name));
    return found != _allSound.end() ? found->second : nullptr;
}

void SoundControll::playSound(std::string_view, float, float, engine::GameObject*, float) {}

void SoundControll::describe(engine::ComponentDescriptor& descriptor) {
    descriptor.field("volume", &SoundControll::volume);
}

REGISTER_COMPONENT(SoundControll);

} // namespace game
