#pragma once

#include "game/save/ResursTypeEnum.h"

namespace game {

// How much one step of a paying zone takes of a price entry: money in hundreds while more than 100 is both held
// and owed, in tens while more than 10, then in ones; everything else one unit; 0 when nothing is held or owed.
[[nodiscard]] constexpr int PaymentStep(ResursTypeEnum kind, int have, int need) noexcept {
    if (kind == ResursTypeEnum::mainMoney && have > 10 && need > 10) {
        return need > 100 && have > 100 ? 100 : 10;
    }
    return have > 0 && need > 0 ? 1 : 0;
}

} // namespace game
