#pragma once

#include "engine/FieldCodec.h"

#include <nlohmann/json_fwd.hpp>

#include <optional>
#include <string_view>

namespace game {

// Which recoil row of the recoil table a rifle kicks with. The numbers are those content files may store.
enum class RecoilType { First = 0, Second = 1, empty = 2 };

[[nodiscard]] std::string_view recoilTypeName(RecoilType type) noexcept;
[[nodiscard]] std::optional<RecoilType> recoilTypeFromName(std::string_view name) noexcept;

} // namespace game

// Authored as a name ("First") or its number.
template <> struct engine::FieldCodec<game::RecoilType> : engine::PlainCopy<game::RecoilType> {
    static void read(const nlohmann::json& value, game::RecoilType& out, FieldReadContext& context);
};
