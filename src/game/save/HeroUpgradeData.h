/*
 * Pairs an upgrade type with its level as a plain value, comparable field by field and walked by a
 * visitor through members.
 */
#pragma once

#include <cstdint>
#include <string_view>

#include "game/save/RecordCodec.h"
#include "game/save/UpgrateType.h"

namespace game {

struct HeroUpgradeData {
    static constexpr std::string_view RecordName = "HeroUpgradeData";

    UpgrateType Type = UpgrateType::Tools;
    std::int32_t Level = 1; // from 1

    HeroUpgradeData() = default;
    HeroUpgradeData(UpgrateType type, std::int32_t level) : Type(type), Level(level) {}

    bool operator==(const HeroUpgradeData&) const = default;

    // A new field needs a line here too, or the visitor never meets it.
    template <class Self, class V> static void members(Self& self, V& v) {
        v("Type", self.Type);
        v("Level", self.Level);
    }
};

} // namespace game
