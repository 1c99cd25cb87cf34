#pragma once

#include "sdk/AdBehaviour.h"
#include "sdk/IPreBidNetwork.h"
#include "sdk/LocalDelivery.h"

#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace sdk {

// The local stand-in for the pre-bid network. A request before initialisation fails; otherwise the answer comes
// from the queued scripts, then from the behaviour profile.
class LocalPreBidNetwork final : public IPreBidNetwork {
public:
    struct BidScript {
        bool success = true;
        float delaySeconds = 0.25f;
        std::string error = "no bid";
    };
    struct Request {
        std::string slotId;
        AdFormat format;
    };

    explicit LocalPreBidNetwork(AdBehaviour behaviour = AdBehaviour{}) : behaviour_(behaviour) {}

    void initialize(const std::string& appId) override;
    [[nodiscard]] bool isInitialized() const override { return initialized_; }
    void setMediationNetwork(const std::string& platformName) override { mediation_ = platformName; }
    void setUseGeolocation(bool use) override { geolocation_ = use; }
    void setTestMode(bool testing) override { testMode_ = testing; }
    void setLogging(bool logging) override { logging_ = logging; }
    void requestBid(const std::string& slotId, AdFormat format, BidSuccess onSuccess, BidFailure onFailure) override;

    // --- Scripting ---
    void setBehaviour(AdBehaviour behaviour) noexcept { behaviour_ = behaviour; }
    void scriptBid(BidScript script) { scripts_.push_back(std::move(script)); }
    // Makes the next initialize throw std::runtime_error with the message.
    void failInitializeWith(std::string message) { initFailure_ = std::move(message); }

    // --- What the game asked for ---
    [[nodiscard]] const std::string& appId() const noexcept { return appId_; }
    [[nodiscard]] const std::string& mediationNetwork() const noexcept { return mediation_; }
    [[nodiscard]] bool usesGeolocation() const noexcept { return geolocation_; }
    [[nodiscard]] bool testMode() const noexcept { return testMode_; }
    [[nodiscard]] bool logging() const noexcept { return logging_; }
    [[nodiscard]] const std::vector<Request>& requests() const noexcept { return requests_; }
    // The bid result text the n-th successful answer carries.
    [[nodiscard]] static std::string bidResultFor(const std::string& slotId, int answer);

private:
    AdBehaviour behaviour_;
    std::deque<BidScript> scripts_;
    std::optional<std::string> initFailure_;
    std::string appId_;
    std::string mediation_;
    bool initialized_ = false;
    bool geolocation_ = true;
    bool testMode_ = false;
    bool logging_ = false;
    int answers_ = 0;
    std::vector<Request> requests_;
    LocalDelivery delivery_;
};

} // namespace sdk
