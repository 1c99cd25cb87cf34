/*
 * Holds one table of defaults shared by the whole process; GetDefaultValues writes it and
 * Dictionary exposes it read-only, empty until then.
 */
#include "game/services/ABConfigDefaults.h"

#include <string>

namespace game {

namespace {
std::map<ABConfigKeys, sdk::RemoteConfig::Value>& dictionary() noexcept {
    static std::map<ABConfigKeys, sdk::RemoteConfig::Value> values;
    return values;
}
} // namespace

const std::map<ABConfigKeys, sdk::RemoteConfig::Value>& ABConfigDefaults::Dictionary() noexcept {
    return dictionary();
}

sdk::RemoteConfig::Values ABConfigDefaults::GetDefaultValues() {
    auto& values = dictionary();
    // Assigning by key overwrites the same entries, so repeated calls do not add duplicates.
    values[ABConfigKeys::idle_arcade_meta] = -1;
    values[ABConfigKeys::curved_bullet] = -1;
    values[ABConfigKeys::hero_hp] = 8;
    sdk::RemoteConfig::Values byName;
    for (const auto& [key, value] : values) {
        byName.emplace(std::string(keyName(key)), value);
    }
    return byName;
}

} // namespace game
