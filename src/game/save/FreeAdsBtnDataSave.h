#pragma once

#include <cstdint>
#include <string_view>

#include "game/save/RecordCodec.h"
#include "game/save/ResursTypeEnum.h"

namespace game {

// The rewarded-ad bonus of a station. A bonus of kind none means the station has none.
struct FreeAdsBtnDataSave {
    static constexpr std::string_view RecordName = "FreeAdsBtnDataSave";

    ResursTypeEnum TypeResurs = ResursTypeEnum::none;
    std::int32_t Count = 0; // amount granted
    float RespawnTime = 0;  // seconds of cool-down after a grant
    bool CanShow = true;    // the offer is available

    FreeAdsBtnDataSave() = default;
    FreeAdsBtnDataSave(ResursTypeEnum type, std::int32_t count, float respawnTime)
        : TypeResurs(type), Count(count), RespawnTime(respawnTime) {}

    bool operator==(const FreeAdsBtnDataSave&) const = default;

    template <class Self, class V> static void members(Self& self, V& v) {
        v("TypeResurs", self.TypeResurs);
        v("Count", self.Count);
        v("RespawnTime", self.RespawnTime);
        v("CanShow", self.CanShow);
    }
};

} // namespace game
