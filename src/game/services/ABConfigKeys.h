/*
 * Maps the remote-configuration keys to the names used for SDK lookups; a new key needs an
 * enumerator, a place in AllABConfigKeys and a case in keyName.
 */
#pragma once

#include <array>
#include <string_view>

namespace game {

// Remote-configuration keys; the SDK knows them by their enumerator names.
enum class ABConfigKeys { idle_arcade_meta = 0, curved_bullet = 1, hero_hp = 2 };

inline constexpr std::array<ABConfigKeys, 3> AllABConfigKeys = {ABConfigKeys::idle_arcade_meta,
                                                                ABConfigKeys::curved_bullet, ABConfigKeys::hero_hp};

[[nodiscard]] constexpr std::string_view keyName(ABConfigKeys key) noexcept {
    switch (key) {
    case ABConfigKeys::idle_arcade_meta:
        return "idle_arcade_meta";
    case ABConfigKeys::curved_bullet:
        return "curved_bullet";
    case ABConfigKeys::hero_hp:
        return "hero_hp";
    }
    // Reached for a value outside the enumerators, such as one made by a cast.
    return "";
}

} // namespace game
