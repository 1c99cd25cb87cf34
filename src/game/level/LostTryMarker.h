#pragma once

#include <string_view>

namespace game {

// The empty object "loseThisLevel" that a restart leaves behind: it survives scene loads, so every later try of
// the lost level offers the skip reward, until the next-level step removes it.
class LostTryMarker {
public:
    LostTryMarker() = delete;

    static constexpr std::string_view Name = "loseThisLevel";

    [[nodiscard]] static bool exists();
    // Creates the marker unless one exists, kept across scene loads.
    static void place();
    // Removes it at once for every lookup; the object itself goes at the end of the frame.
    static void remove();
};

} // namespace game
