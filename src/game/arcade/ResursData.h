#pragma once

#include "game/save/ResursTypeEnum.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace game {

// An amount of one arcade resource kind: a ledger entry, a price, a sale price or a reward.
struct ResursData {
    std::int32_t Count = 0;
    ResursTypeEnum ResursType = ResursTypeEnum::none;

    ResursData() = default;
    ResursData(std::int32_t count, ResursTypeEnum type) : Count(count), ResursType(type) {}

    // Saturates instead of wrapping: a stock never turns negative by growing.
    void AddValue(std::int32_t val) noexcept {
        const std::int64_t sum = static_cast<std::int64_t>(Count) + val;
        Count = static_cast<std::int32_t>(std::clamp<std::int64_t>(sum, std::numeric_limits<std::int32_t>::min(),
                                                                   std::numeric_limits<std::int32_t>::max()));
    }
    // Never below 0, and a negative amount changes nothing.
    void SpendValue(std::int32_t val) noexcept {
        const std::int64_t left = static_cast<std::int64_t>(Count) - val;
        Count = static_cast<std::int32_t>(std::clamp<std::int64_t>(left, 0, std::max<std::int32_t>(Count, 0)));
    }
    void SetStartValue(std::int32_t val) noexcept { Count = val; }
    [[nodiscard]] std::int32_t GetValue() const noexcept { return Count; }
};

} // namespace game
