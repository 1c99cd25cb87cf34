#pragma once

#include "game/arcade/ResursData.h"

#include <cstdint>
#include <vector>

namespace game {

// How much one payment step moves for one price entry, shared by every zone the hero pays in (sites, stairs and
// gates, tool sellers). Money is paid in hundreds while more than 100 is both held and owed, in tens while more than
// 10 of each, then one by one; every other kind one unit a step.
class PaymentRule {
public:
    // 0 when the entry waits this time (nothing held or nothing owed).
    [[nodiscard]] static int StepAmount(ResursTypeEnum kind, int have, int need) noexcept {
        if (kind == ResursTypeEnum::mainMoney && have > 10 && need > 10) {
            return need > 100 && have > 100 ? 100 : 10;
        }
        return have > 0 && need > 0 ? 1 : 0;
    }

    // What is still owed over every entry (never negative per entry).
    [[nodiscard]] static std::int64_t Owed(const std::vector<ResursData>& price) noexcept {
        std::int64_t sum = 0;
        for (const ResursData& entry : price) {
            sum += entry.Count > 0 ? entry.Count : 0;
        }
        return sum;
    }
};

} // namespace game
