/*
 * Brings up the social SDK and turns typed values into app events. Awake either reactivates an SDK
 * that is already running, or starts it and keeps this object across scenes. Both event paths end
 * in the SDK's logAppEvent; the paid-event path is static and needs no live instance.
 */
#include "game/services/SocialManager.h"

#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "game/level/MyDebug.h"
#include "sdk/SocialSdk.h"

#include <charconv>
#include <sstream>

namespace game {

namespace {

std::string text(const SocialManager::Parameter& value) {
    return std::visit(
        [](const auto& v) -> std::string {
            if constexpr (std::is_same_v<std::decay_t<decltype(v)>, std::string>) {
                return v;
            } else {
                std::ostringstream out;
                // The classic locale keeps regional formatting out of the numbers: 1234.5 is sent
                // as 1234.5, with no decimal comma or digit grouping.
                out.imbue(std::locale::classic());
                out << v;
                return out.str();
            }
        },
        value);
}

// Through the shortest decimal text, as the revenue reaches the SDK as single precision.
float revenueAsFloat(double revenue) {
    char buffer[64];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, revenue);
    // The zero stays when the text is outside the range of float, because from_chars then leaves
    // its target unmodified.
    float value = 0.0f;
    if (error == std::errc()) {
        std::from_chars(buffer, end, value);
    }
    return value;
}

} // namespace

void SocialManager::Awake() {
    sdk::SocialSdk& social = sdk::SocialSdk::current();
    if (social.isInitialized()) {
        social.activateApp();
        return;
    }
    social.init(
        [] {
            // The callback receives no result, so success or failure is read from the SDK itself.
            sdk::SocialSdk& current = sdk::SocialSdk::current();
            if (current.isInitialized()) {
                current.activateApp();
                MyDebug::Log("Social: initialised");
            } else {
                MyDebug::LogError("Social: failed to initialise");
            }
        },
        [](bool isGameShown) { engine::Time::setTimeScale(isGameShown ? 1.0f : 0.0f); });
    engine::dontDestroyOnLoad(gameObject());
    instanse = engine::Ref<SocialManager>(*this);
}

void SocialManager::LogEvent(const std::string& event_name, float cost,
                             const std::map<std::string, Parameter>& parameters) {
    // The map yields each name once, in sorted order, and every value travels as text, numbers
    // included.
    std::vector<std::pair<std::string, std::string>> list;
    for (const auto& [name, value] : parameters) {
        list.emplace_back(name, text(value));
    }
    sdk::SocialSdk::current().logAppEvent(event_name, cost, std::move(list));
}

void SocialManager::sendPaidEvent(const std::string& adUnitIdentifier, const std::string& networkName,
                                  const std::string& countryCode, double revenue) {
    if (revenue < 0.0) {
        return;
    }
    sdk::SocialSdk::current().logAppEvent("ad_revenue_max", revenueAsFloat(revenue),
                                          {{"adUnitIdentifier", adUnitIdentifier},
                                           {"networkName", networkName},
                                           {"countryCode", countryCode},
                                           {"currency ", "USD"}});
}

} // namespace game

REGISTER_COMPONENT(game::SocialManager);
