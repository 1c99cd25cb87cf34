/*
 * Turns shake kinds into names and back through one name table, and compares designers' template
 * names with kind names.
 */
#include "game/hero/ShakeType.h"

#include "engine/EnumNames.h"
#include <nlohmann/json.hpp>

namespace game {
namespace {

// Same order as the enumerators 0 to 5. The table serves both directions and the content reader,
// so a new kind needs its entry here.
constexpr std::array<std::string_view, 6> kNames = {"Hero_gun_shoot", "Explosion",   "ScopeUI",
                                                    "Hero_hit",       "Cannon_shot", "empty"};

} // namespace

std::string_view shakeTypeName(ShakeType type) noexcept {
    return engine::enumName(type, kNames);
}

std::optional<ShakeType> shakeTypeFromName(std::string_view name) noexcept {
    return engine::enumFromName<ShakeType>(name, kNames);
}

bool templateNameMatches(std::string_view templateName, std::string_view kindName) noexcept {
    // One blank stands for one underscore, so the lengths must agree: "Hero hit" matches
    // "Hero_hit", but with two blanks between the words it does not. An empty kind name matches
    // nothing.
    if (templateName.size() != kindName.size() || kindName.empty()) {
        return false;
    }
    for (std::size_t i = 0; i < templateName.size(); ++i) {
        const char c = templateName[i] == ' ' ? '_' : templateName[i];
        if (c != kindName[i]) {
            return false;
        }
    }
    return true;
}

} // namespace game

void engine::FieldCodec<game::ShakeType>::read(const nlohmann::json& value, game::ShakeType& out,
                                               FieldReadContext& context) {
    readEnumByName(value, out, context, game::kNames, "shake kind");
}
