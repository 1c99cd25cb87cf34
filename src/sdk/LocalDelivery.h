#pragma once

#include <functional>
#include <memory>

namespace sdk {

// How the local stand-ins answer: like the real SDKs' callbacks handed to the main thread, never inside the call
// that caused them. Work goes through the current engine's dispatcher and runs at the start of a later frame,
// once at least the given unscaled seconds have passed. Work still queued when its owner is gone is dropped,
// and with no engine running there is no frame to deliver on, so the work is dropped too.
class LocalDelivery {
public:
    LocalDelivery() = default;
    LocalDelivery(const LocalDelivery&) = delete;
    LocalDelivery& operator=(const LocalDelivery&) = delete;
    ~LocalDelivery() = default;

    void post(float delaySeconds, std::function<void()> work) const;
    // Drops everything queued so far (a stand-in reset by a test).
    void cancelAll();

private:
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

} // namespace sdk
