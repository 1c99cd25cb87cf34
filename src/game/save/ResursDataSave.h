#pragma once

#include <cstdint>
#include <string_view>

#include "game/save/RecordCodec.h"
#include "game/save/ResursTypeEnum.h"

namespace game {

// An amount of one resource kind: a price still to pay, a parked reward, a quest target or progress.
struct ResursDataSave {
    static constexpr std::string_view RecordName = "ResursDataSave";

    ResursTypeEnum Type = ResursTypeEnum::none;
    std::int32_t Val = 0;

    ResursDataSave() = default;
    ResursDataSave(ResursTypeEnum type, std::int32_t value) : Type(type), Val(value) {}

    bool operator==(const ResursDataSave&) const = default;

    template <class Self, class V> static void members(Self& self, V& v) {
        v("Type", self.Type);
        v("Val", self.Val);
    }
};

} // namespace game
