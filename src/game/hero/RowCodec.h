#pragma once

#include "engine/FieldCodec.h"

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>

namespace game {

// One authored member of a table row: its key in content and the member it fills.
template <class Row, class M> struct RowMember {
    std::string_view key;
    M Row::*member;
};

// Reads a table row authored as a JSON object. Keys left out keep the row's defaults; an unknown key is refused,
// since a typo would otherwise silently leave a designer's value at its default.
template <class Row, class... M>
void readRow(const nlohmann::json& value, Row& out, engine::FieldReadContext& context,
             const RowMember<Row, M>&... members) {
    if (!value.is_object()) {
        context.fail("expected an object");
    }
    const std::string field = context.field;
    for (auto it = value.begin(); it != value.end(); ++it) {
        context.field = field + "." + it.key();
        const bool known =
            ((it.key() == members.key ? (engine::FieldCodec<M>::read(*it, out.*(members.member), context), true)
                                      : false) ||
             ...);
        if (!known) {
            context.fail("unknown key");
        }
    }
    context.field = field;
}

} // namespace game
