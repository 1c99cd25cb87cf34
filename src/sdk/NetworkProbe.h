#pragma once

#include "sdk/StandIn.h"

#include <functional>
#include <memory>

namespace sdk {

enum class ProbeAnswer {
    FollowPlatform, // success while the platform reports any reachability
    Success,
    Failure,
    NoAnswer // the request hangs; the caller's time-out decides
};

// The local stand-in for a request to a well-known public web page. The answer (true: a success status) comes
// on the main thread after the scripted delay.
class NetworkProbe : public std::enable_shared_from_this<NetworkProbe> {
public:
    NetworkProbe() = default;
    NetworkProbe(const NetworkProbe&) = delete;
    NetworkProbe& operator=(const NetworkProbe&) = delete;

    [[nodiscard]] static NetworkProbe& current() { return Installed<NetworkProbe>::get(); }
    static void install(std::shared_ptr<NetworkProbe> probe) { Installed<NetworkProbe>::install(std::move(probe)); }

    void requestAsync(std::function<void(bool success)> answer);

    void setAnswer(ProbeAnswer answer, double delaySeconds = 0.0) noexcept {
        answer_ = answer;
        delay_ = delaySeconds;
    }
    [[nodiscard]] int requestCount() const noexcept { return requests_; }

private:
    ProbeAnswer answer_ = ProbeAnswer::FollowPlatform;
    double delay_ = 0.0;
    int requests_ = 0;
};

} // namespace sdk
