/*
 * Answers a request as scripted, through deliverLater.
 */
#include "sdk/NetworkProbe.h"

#include "engine/Platform.h"

namespace sdk {

void NetworkProbe::requestAsync(std::function<void(bool)> answer) {
    ++requests_;
    // Fixed at the request, so a later setAnswer does not alter it; under FollowPlatform,
    // reachability is still read at delivery.
    const ProbeAnswer scripted = answer_;
    if (scripted == ProbeAnswer::NoAnswer) {
        return;
    }
    deliverLater(delay_, [scripted, answer = std::move(answer)] {
        bool success = scripted == ProbeAnswer::Success;
        if (scripted == ProbeAnswer::FollowPlatform) {
            success = engine::Platform::current().reachability() != engine::NetworkReachability::NotReachable;
        }
        if (answer) {
            answer(success);
        }
    });
}

} // namespace sdk
