#pragma once

#include <cstdint>
#include <string_view>

#include "game/save/RecordCodec.h"

namespace game {

// Hero upgrade kinds of the arcade mode.
enum class UpgrateType : std::int32_t {
    Tools = 0,
    Speed = 1,
    Weapon = 2,
    BackPack = 3,
};

template <> struct EnumName<UpgrateType> { static constexpr std::string_view value = "ArcadeSetting+UpgrateType"; };

} // namespace game
