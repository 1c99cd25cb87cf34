/*
 * Translates recoil kinds to and from text through one name table, which the content reader
 * shares.
 */
#include "game/hero/RecoilType.h"

#include "engine/EnumNames.h"
#include <nlohmann/json.hpp>

namespace game {
namespace {

// The order follows the enum's numbers, so index 1 is "Second" for RecoilType::Second; a new kind
// needs its name at the matching place.
constexpr std::array<std::string_view, 3> kNames = {"First", "Second", "empty"};

} // namespace

std::string_view recoilTypeName(RecoilType type) noexcept {
    return engine::enumName(type, kNames);
}

std::optional<RecoilType> recoilTypeFromName(std::string_view name) noexcept {
    return engine::enumFromName<RecoilType>(name, kNames);
}

} // namespace game

void engine::FieldCodec<game::RecoilType>::read(const nlohmann::json& value, game::RecoilType& out,
                                                FieldReadContext& context) {
    readEnumByName(value, out, context, game::kNames, "recoil kind");
}
