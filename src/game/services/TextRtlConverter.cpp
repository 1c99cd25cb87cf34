/*
 * Splits the text at line feeds, cuts each line into UTF-8 sequences and appends these back to
 * front, so the output has exactly as many bytes as the input.
 */
#include "game/services/TextRtlConverter.h"

#include <vector>

namespace game {

namespace {

// Length of the UTF-8 sequence that starts with the byte; a stray continuation byte counts alone.
std::size_t sequenceLength(unsigned char lead) noexcept {
    if (lead >= 0xF0) {
        return 4;
    }
    if (lead >= 0xE0) {
        return 3;
    }
    if (lead >= 0xC0) {
        return 2;
    }
    return 1;
}

std::string reverseLine(std::string_view line) {
    std::vector<std::string_view> characters;
    for (std::size_t at = 0; at < line.size();) {
        // A sequence truncated by the end of the line takes what is left: lead byte 0xE2 asks for
        // 3, but with 2 bytes remaining it gets 2.
        const std::size_t length = std::min(sequenceLength(static_cast<unsigned char>(line[at])), line.size() - at);
        characters.push_back(line.substr(at, length));
        at += length;
    }
    std::string out;
    out.reserve(line.size());
    for (auto it = characters.rbegin(); it != characters.rend(); ++it) {
        out += *it;
    }
    return out;
}

} // namespace

std::string TextRtlConverter::SwitchRTL(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find('\n', start);
        out += reverseLine(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        // The last piece is added before this exit, so a trailing line feed is kept.
        if (end == std::string_view::npos) {
            break;
        }
        out += '\n';
        start = end + 1;
    }
    return out;
}

} // namespace game
