#pragma once

#include "engine/GameObject.h"
#include "engine/Ref.h"

#include <string>

namespace game {

// The icon and world arrow of one quest code; the entry "DEFAULT" serves every code without its own.
struct QuestIcon {
    std::string Icon; // sprite name
    std::string Code;
    engine::Ref<engine::GameObject> ArrowObj;
};

} // namespace game
