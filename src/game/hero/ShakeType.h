#pragma once

#include "engine/FieldCodec.h"

#include <nlohmann/json_fwd.hpp>

#include <optional>
#include <string_view>

namespace game {

// The shake templates callers ask for by name; empty means no shake. The numbers are those content files may store.
enum class ShakeType { Hero_gun_shoot = 0, Explosion = 1, ScopeUI = 2, Hero_hit = 3, Cannon_shot = 4, empty = 5 };

[[nodiscard]] std::string_view shakeTypeName(ShakeType type) noexcept;
[[nodiscard]] std::optional<ShakeType> shakeTypeFromName(std::string_view name) noexcept;

// Designers type template names with blanks; a blank stands for the underscore of the kind's name.
[[nodiscard]] bool templateNameMatches(std::string_view templateName, std::string_view kindName) noexcept;

} // namespace game

// Authored as a name ("Hero_hit") or its number.
template <> struct engine::FieldCodec<game::ShakeType> : engine::PlainCopy<game::ShakeType> {
    static void read(const nlohmann::json& value, game::ShakeType& out, FieldReadContext& context);
};
