#pragma once

#include "sdk/AdTypes.h"

#include <functional>
#include <string>

namespace sdk {

// The second ad network, asked for a bid before the mediation SDK's first load of a kind. Its answer (a bid
// result or an error text) comes on the main thread on a later frame; exactly one of the two callbacks runs.
class IPreBidNetwork {
public:
    using BidSuccess = std::function<void(const std::string& bidResult)>;
    using BidFailure = std::function<void(const std::string& error)>;

    IPreBidNetwork() = default;
    IPreBidNetwork(const IPreBidNetwork&) = delete;
    IPreBidNetwork& operator=(const IPreBidNetwork&) = delete;
    virtual ~IPreBidNetwork() = default;

    // May throw when the network cannot start; callers guard it.
    virtual void initialize(const std::string& appId) = 0;
    [[nodiscard]] virtual bool isInitialized() const = 0;
    virtual void setMediationNetwork(const std::string& platformName) = 0;
    virtual void setUseGeolocation(bool use) = 0;
    virtual void setTestMode(bool testing) = 0;
    virtual void setLogging(bool logging) = 0;
    virtual void requestBid(const std::string& slotId, AdFormat format, BidSuccess onSuccess, BidFailure onFailure) = 0;
};

} // namespace sdk
