#pragma once

#include <string>
#include <string_view>

namespace game {

// Right-to-left display of captions for a text renderer that only draws left to right.
class TextRtlConverter {
public:
    TextRtlConverter() = delete;

    // Reverses the characters (whole UTF-8 sequences, never bytes) of each line; line order is kept.
    [[nodiscard]] static std::string SwitchRTL(std::string_view text);
};

} // namespace game
