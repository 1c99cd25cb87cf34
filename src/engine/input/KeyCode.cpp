/*
 * Translates between KeyCode values and their text names through one table that both lookups scan
 * from the front. The table is built on the first lookup and then kept, so the string views handed
 * out by keyCodeName stay valid afterwards. Names match exactly, case included. The two directions
 * treat a miss differently: an unknown name gives nullopt, while an unknown code gives the text
 * "None".
 */
#include "engine/input/KeyCode.h"

#include <array>
#include <string>
#include <utility>
#include <vector>

namespace engine {

namespace {

const std::vector<std::pair<std::string, KeyCode>>& keyTable() {
    static const std::vector<std::pair<std::string, KeyCode>> table = [] {
        std::vector<std::pair<std::string, KeyCode>> keys{
            {"None", KeyCode::None},
            {"Backspace", KeyCode::Backspace},
            {"Tab", KeyCode::Tab},
            {"Return", KeyCode::Return},
            {"Escape", KeyCode::Escape},
            {"Space", KeyCode::Space},
            {"Delete", KeyCode::Delete},
            {"UpArrow", KeyCode::UpArrow},
            {"DownArrow", KeyCode::DownArrow},
            {"RightArrow", KeyCode::RightArrow},
            {"LeftArrow", KeyCode::LeftArrow},
            {"RightShift", KeyCode::RightShift},
            {"LeftShift", KeyCode::LeftShift},
            {"RightControl", KeyCode::RightControl},
            {"LeftControl", KeyCode::LeftControl},
            {"RightAlt", KeyCode::RightAlt},
            {"LeftAlt", KeyCode::LeftAlt},
        };
        // The three loops derive codes by offset, so the enum must keep Alpha0 to Alpha9, A to Z
        // and F1 to F12 consecutive. For example, digit 7 pairs "Alpha7" with Alpha0 + 7.
        for (int digit = 0; digit <= 9; ++digit) {
            keys.emplace_back("Alpha" + std::to_string(digit),
                              static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + digit));
        }
        for (int letter = 0; letter < 26; ++letter) {
            keys.emplace_back(std::string(1, static_cast<char>('A' + letter)),
                              static_cast<KeyCode>(static_cast<int>(KeyCode::A) + letter));
        }
        // Counts from 1 to match the key names, hence the - 1: "F12" maps to F1 + 11.
        for (int number = 1; number <= 12; ++number) {
            keys.emplace_back("F" + std::to_string(number),
                              static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + number - 1));
        }
        return keys;
    }();
    return table;
}

} // namespace

std::optional<KeyCode> keyCodeFromName(std::string_view name) noexcept {
    for (const auto& [text, key] : keyTable()) {
        if (text == name) {
            return key;
        }
    }
    return std::nullopt;
}

std::string_view keyCodeName(KeyCode key) noexcept {
    for (const auto& [text, code] : keyTable()) {
        if (code == key) {
            return text;
        }
    }
    // A code missing from the table reads the same as KeyCode::None, so the result alone can't
    // tell them apart.
    return "None";
}

} // namespace engine
