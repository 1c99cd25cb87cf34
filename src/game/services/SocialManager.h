#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"

#include <map>
#include <string>
#include <variant>

namespace game {

// Starts the social SDK, lets its overlay freeze the game, and sends the ad-revenue app event for both ad managers.
class SocialManager final : public engine::Component {
public:
    using Parameter = std::variant<std::string, int, float, double>;

    static inline engine::Ref<SocialManager> instanse;

    void Awake() override;

    void LogEvent(const std::string& event_name, float cost, const std::map<std::string, Parameter>& parameters);
    // A negative revenue is unknown and sends nothing.
    static void sendPaidEvent(const std::string& adUnitIdentifier, const std::string& networkName,
                              const std::string& countryCode, double revenue);
};

} // namespace game
