#pragma once

#include <cstdint>
#include <string_view>

#include "game/save/RecordCodec.h"

namespace game {

// Resource kind of the whole arcade mode. mainMoney is the shooting mode's money; none marks an empty slot.
enum class ResursTypeEnum : std::int32_t {
    none = 0,
    wood = 1,
    rock = 2,
    woodBoard = 3,
    arcadeMoney = 4,
    mainMoney = 5,
    MoneyCoin = 6,
};

// The kind's own name, as quest items and log lines spell it.
constexpr std::string_view KindName(ResursTypeEnum kind) noexcept {
    switch (kind) {
    case ResursTypeEnum::wood:
        return "wood";
    case ResursTypeEnum::rock:
        return "rock";
    case ResursTypeEnum::woodBoard:
        return "woodBoard";
    case ResursTypeEnum::arcadeMoney:
        return "arcadeMoney";
    case ResursTypeEnum::mainMoney:
        return "mainMoney";
    case ResursTypeEnum::MoneyCoin:
        return "MoneyCoin";
    default:
        return "none";
    }
}

template <> struct EnumName<ResursTypeEnum> {
    static constexpr std::string_view value = "ResursController+ResursTypeEnum";
};

} // namespace game
