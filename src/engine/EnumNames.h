#pragma once

#include "engine/FieldCodec.h"

#include <nlohmann/json_fwd.hpp>

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// Enumerations whose values run 0, 1, 2, ... in the order of a table of names, as content authors them.
namespace engine {

// The name of a value; empty for a value outside the table.
template <class Kind, std::size_t N>
[[nodiscard]] std::string_view enumName(Kind kind, const std::array<std::string_view, N>& names) noexcept {
    const auto index = static_cast<std::size_t>(kind);
    return index < N ? names[index] : std::string_view{};
}

template <class Kind, std::size_t N>
[[nodiscard]] std::optional<Kind> enumFromName(std::string_view name,
                                               const std::array<std::string_view, N>& names) noexcept {
    for (std::size_t i = 0; i < N; ++i) {
        if (names[i] == name) {
            return static_cast<Kind>(i);
        }
    }
    return std::nullopt;
}

// True, with the text, when the value is authored as a text.
[[nodiscard]] bool readTextIfText(const nlohmann::json& value, std::string& out);

// A field authored by name or by number; anything else fails naming the field and `what` the value is.
template <class Kind, std::size_t N>
void readEnumByName(const nlohmann::json& value, Kind& out, const FieldReadContext& context,
                    const std::array<std::string_view, N>& names, const char* what) {
    if (std::string text; readTextIfText(value, text)) {
        const std::optional<Kind> named = enumFromName<Kind>(text, names);
        if (!named) {
            context.fail(std::string("unknown ") + what + " \"" + text + "\"");
        }
        out = *named;
        return;
    }
    int number = 0;
    readInt(value, number, context);
    if (number < 0 || static_cast<std::size_t>(number) >= N) {
        context.fail(std::string(what) + " number out of range");
    }
    out = static_cast<Kind>(number);
}

} // namespace engine
