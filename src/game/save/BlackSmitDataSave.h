#pragma once

#include <cstdint>
#include <string_view>

#include "game/save/RecordCodec.h"
#include "game/save/ResursTypeEnum.h"

namespace game {

// A tool offer of the blacksmith or the temporary trader. A station and its building entry share one object.
struct BlackSmitDataSave {
    static constexpr std::string_view RecordName = "BlackSmitDataSave";

    enum class ToolsTypeEnum : std::int32_t {
        NONE = 0, // nothing on offer
        AXE = 1,
        PICK = 2,
    };

    ToolsTypeEnum ToolsType = ToolsTypeEnum::NONE;
    ResursTypeEnum CostType = ResursTypeEnum::none; // the kind paid with
    std::int32_t Count = 0;                         // amount still to pay

    BlackSmitDataSave() = default;
    BlackSmitDataSave(ToolsTypeEnum tool, ResursTypeEnum costType, std::int32_t count)
        : ToolsType(tool), CostType(costType), Count(count) {}

    bool operator==(const BlackSmitDataSave&) const = default;

    template <class Self, class V> static void members(Self& self, V& v) {
        v("ToolsType", self.ToolsType);
        v("CostType", self.CostType);
        v("Count", self.Count);
    }
};

template <> struct EnumName<BlackSmitDataSave::ToolsTypeEnum> {
    static constexpr std::string_view value = "BlackSmitDataSave+ToolsTypeEnum";
};

} // namespace game
