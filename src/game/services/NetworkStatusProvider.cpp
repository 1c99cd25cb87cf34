/*
 * Turns the probe's callback into a routine that waits frame by frame and publishes a single
 * verdict at the end.
 */
#include "game/services/NetworkStatusProvider.h"

#include "engine/Time.h"
#include "sdk/NetworkProbe.h"

namespace game {

engine::Routine NetworkStatusProvider::check() {
    // Each run owns a separate shared answer, so the callback may outlive the routine and a late
    // reply cannot alter a newer check's result.
    auto answer = std::make_shared<InternetConnectionStatus>(InternetConnectionStatus::Unknown);
    sdk::NetworkProbe::current().requestAsync([answer](bool success) {
        if (*answer == InternetConnectionStatus::Unknown) {
            *answer = success ? InternetConnectionStatus::Connected : InternetConnectionStatus::NotConnected;
        }
    });
    const double deadline = engine::Time::unscaledTimeAsDouble() + TimeoutSeconds;
    while (*answer == InternetConnectionStatus::Unknown && engine::Time::unscaledTimeAsDouble() < deadline) {
        co_await engine::NextFrame{};
    }
    if (*answer == InternetConnectionStatus::Unknown) {
        *answer = InternetConnectionStatus::NotConnected; // a late answer changes nothing now
    }
    *status_ = *answer;
}

} // namespace game
