#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "game/save/RecordCodec.h"

namespace game {

// One offered curved-bullet level in the progress record's queue.
struct SlowBulletDescription {
    static constexpr std::string_view RecordName = "SlowBulletDescription";

    std::int32_t CurrLevel = 0; // curved-bullet level number, from 1
    std::int32_t OpenLevel = 0; // main level from which it is offered; 0 means at once
    Text NameScreen;            // its scene name

    SlowBulletDescription() = default;
    // `nameScreen` is the curved-bullet level table's scene name for currLevel - 1.
    SlowBulletDescription(std::int32_t currLevel, std::int32_t openLevel, std::string nameScreen)
        : CurrLevel(currLevel), OpenLevel(openLevel), NameScreen(std::move(nameScreen)) {}

    bool operator==(const SlowBulletDescription&) const = default;

    template <class Self, class V> static void members(Self& self, V& v) {
        v("CurrLevel", self.CurrLevel);
        v("OpenLevel", self.OpenLevel);
        v("NameScreen", self.NameScreen);
    }
};

} // namespace game
