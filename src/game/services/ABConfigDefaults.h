#pragma once

#include "game/services/ABConfigKeys.h"
#include "sdk/RemoteConfig.h"

#include <map>

namespace game {

// The values in force until a fetch is activated: all three keys are integers.
class ABConfigDefaults {
public:
    ABConfigDefaults() = delete;

    // Filled by GetDefaultValues.
    [[nodiscard]] static const std::map<ABConfigKeys, sdk::RemoteConfig::Value>& Dictionary() noexcept;
    // Fills Dictionary and returns a copy keyed by each key's name, for the SDK.
    static sdk::RemoteConfig::Values GetDefaultValues();
};

} // namespace game
