#include "game/level/LostTryMarker.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"

#include <string>

namespace game {

bool LostTryMarker::exists() {
    return engine::GameObject::find(Name) != nullptr;
}

void LostTryMarker::place() {
    if (exists()) {
        return;
    }
    engine::dontDestroyOnLoad(engine::GameObject::create(std::string(Name)));
}

void LostTryMarker::remove() {
    engine::GameObject* marker = engine::GameObject::find(Name);
    if (marker == nullptr) {
        return;
    }
    // The destroy waits for the end of the next frame; a next level loaded between frames starts before that and
    // must not see the marker, so it leaves every lookup now.
    marker->setActive(false);
    engine::destroy(*marker);
}

} // namespace game
