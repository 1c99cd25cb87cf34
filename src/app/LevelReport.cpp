/*
 * Formats the figures of one try as a single line of space-separated pairs, with no newline at the
 * end.
 */
#include "app/LevelReport.h"

#include <algorithm>
#include <cmath>

namespace app {

std::string LevelReport::line() const {
    // Tenths as an integer, so no locale can change the decimal mark.
    const long long tenths = std::llround(std::max(seconds, 0.0) * 10.0);
    // Text goes in unquoted, so a space inside a value would split its pair. For 12.34 seconds
    // tenths is 123, printed as 12.3. A bullets count of 0 is still printed; only a negative one
    // drops the pair.
    return "level=" + std::to_string(level) + " type=" + type + " result=" + result +
           " reward=" + std::to_string(reward) + " spent=" + std::to_string(spent) + " money=" + std::to_string(money) +
           " continues=" + std::to_string(continues) + " cause=" + cause + " seconds=" + std::to_string(tenths / 10) +
           "." + std::to_string(tenths % 10) + " shots=" + std::to_string(shots) + " hits=" + std::to_string(hits) +
           " head_shots=" + std::to_string(headShots) + " kills=" + std::to_string(kills) +
           " grenades_shot=" + std::to_string(grenadesShot) + " hazards=" + std::to_string(hazards) +
           (bullets < 0 ? std::string() : " bullets=" + std::to_string(bullets)) +
           (prize.empty() ? std::string() : " prize=" + prize);
}

} // namespace app
