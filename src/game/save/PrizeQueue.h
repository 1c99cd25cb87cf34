#pragma once

#include <string>
#include <vector>

namespace game {

// The gift box's prize queue: entries "skin,<id>" and "rifle,<id>" in the order the box grants them. Lives
// beside the record because the record's repair rebuilds it.
struct PrizeQueue {
    static constexpr int SkinCount = 12;    // hat-and-outfit ownership entries
    static constexpr int RifleCount = 12;   // first rifle ownership array
    static constexpr int RifleNewCount = 6; // second rifle ownership array, ids 12..17

    // From the skin and first rifle ownership arrays; the inputs are not changed.
    [[nodiscard]] static std::vector<std::string> build(const std::vector<bool>& skin, const std::vector<bool>& rifle);
    // Adds the rifles of the second array not yet owned.
    static std::vector<std::string>& appendNewRifles(const std::vector<bool>& rifleNew,
                                                     std::vector<std::string>& queue);
};

} // namespace game
