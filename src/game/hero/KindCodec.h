/*
 * Converts between enumeration values and their names, using a name's position in the array as the
 * value. An enumeration used here must therefore count up from 0 without gaps, in the order of its
 * names; reordering either side alone silently changes what authored data means.
 */
#pragma once

#include "engine/FieldCodec.h"

#include <nlohmann/json.hpp>

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace game {

// Reads a table enumeration authored by name or by number; anything else fails naming the field.
template <class Kind, std::size_t N>
void readKind(const nlohmann::json& value, Kind& out, const engine::FieldReadContext& context,
              const std::array<std::string_view, N>& names, const char* what) {
    if (value.is_string()) {
        const std::string text = value.get<std::string>();
        for (std::size_t i = 0; i < N; ++i) {
            if (names[i] == text) {
                out = static_cast<Kind>(i);
                return;
            }
        }
        context.fail(std::string("unknown ") + what + " \"" + text + "\"");
    }
    int number = 0;
    engine::readInt(value, number, context);
    // With three names, 0 to 2 pass while -1 and 3 fail.
    if (number < 0 || static_cast<std::size_t>(number) >= N) {
        context.fail(std::string(what) + " number out of range");
    }
    out = static_cast<Kind>(number);
}

template <class Kind, std::size_t N>
[[nodiscard]] std::string_view kindName(Kind kind, const std::array<std::string_view, N>& names) noexcept {
    // A negative kind turns into a huge index, so the one comparison below rejects both ends and
    // gives an empty view.
    const auto index = static_cast<std::size_t>(kind);
    return index < N ? names[index] : std::string_view{};
}

// Matches the exact spelling, case included, and reports an unknown name as nullopt for the caller
// to handle, where readKind fails through its context.
template <class Kind, std::size_t N>
[[nodiscard]] std::optional<Kind> kindFromName(std::string_view name,
                                               const std::array<std::string_view, N>& names) noexcept {
    for (std::size_t i = 0; i < N; ++i) {
        if (names[i] == name) {
            return static_cast<Kind>(i);
        }
    }
    return std::nullopt;
}

} // namespace game
