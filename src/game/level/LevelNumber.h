#pragma once

#include <limits>

namespace game {

// Steps between level numbers. The number comes from the progress file and grows without bound, so a step
// stops at the ends of int instead of overflowing.
struct LevelNumber {
    [[nodiscard]] static constexpr int next(int level) noexcept {
        return level < std::numeric_limits<int>::max() ? level + 1 : level;
    }
    [[nodiscard]] static constexpr int previous(int level) noexcept {
        return level > std::numeric_limits<int>::min() ? level - 1 : level;
    }
};

} // namespace game
