#pragma once

#include "engine/Routine.h"

#include <memory>

namespace game {

enum class InternetConnectionStatus { Unknown = 0, Connected = 1, NotConnected = 2 };

// Asks the network probe whether a well-known page answers. Connected only on a success within
// TimeoutSeconds of unscaled engine time; any other answer, or none, is NotConnected.
class NetworkStatusProvider {
public:
    static constexpr double TimeoutSeconds = 5.0;

    NetworkStatusProvider() = default;
    NetworkStatusProvider(const NetworkStatusProvider&) = delete;
    NetworkStatusProvider& operator=(const NetworkStatusProvider&) = delete;

    [[nodiscard]] InternetConnectionStatus ConnectionStatus() const noexcept { return *status_; }
    // One probe, awaited by the caller's routine; ConnectionStatus holds its result afterwards.
    engine::Routine check();

private:
    // Shared with the probe's answer, which may come after the time-out.
    std::shared_ptr<InternetConnectionStatus> status_ = std::make_shared<InternetConnectionStatus>();
};

} // namespace game
