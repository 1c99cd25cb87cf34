#pragma once

#include "engine/Color.h"
#include "game/save/ResursTypeEnum.h"

#include <string>
#include <utility>

namespace game {

// The icon and tint of one resource kind, as the scene lists them.
struct ResursImage {
    ResursTypeEnum ResursType = ResursTypeEnum::none;
    std::string image; // sprite name
    engine::Color color{1.0f, 1.0f, 1.0f, 1.0f};

    ResursImage() = default;
    ResursImage(ResursTypeEnum type, std::string sprite, engine::Color tint)
        : ResursType(type), image(std::move(sprite)), color(tint) {}
};

} // namespace game
