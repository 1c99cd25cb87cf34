#pragma once

#include "sdk/AdTypes.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sdk {

// One scripted answer to a load request.
struct LoadScript {
    bool fill = true;
    float delaySeconds = 0.5f;
    int errorCode = 204; // the mediation SDK's "no fill"

    [[nodiscard]] static LoadScript filled(float delay = 0.5f) { return {true, delay, 0}; }
    [[nodiscard]] static LoadScript failed(int code, float delay = 0.5f) { return {false, delay, code}; }
};

// What the SDK reports about a shown ad, in order, one step per frame (or per stepDelaySeconds).
enum class ShowStep { Displayed, Clicked, Revenue, Reward, Hidden, DisplayFailed };

// One scripted answer to a show request.
struct ShowScript {
    std::vector<ShowStep> steps;
    int errorCode = -23; // used by DisplayFailed
    double revenue = 0.0125;
    std::string networkName = "LocalNetwork";
    float stepDelaySeconds = 0.0f;

    [[nodiscard]] static ShowScript rewardThenHidden();
    [[nodiscard]] static ShowScript hiddenThenReward();
    [[nodiscard]] static ShowScript hiddenOnly();
    [[nodiscard]] static ShowScript clickedThenHidden();
    [[nodiscard]] static ShowScript displayFailed(int code = -23);
    // The ad as shown by the network: displayed, paid, hidden (interstitials).
    [[nodiscard]] static ShowScript interstitial();
    [[nodiscard]] ShowScript withRevenue(double value) const;
};

// The unscripted answers of the local ad SDKs, as a named profile. `sagebrush play --ads NAME` picks one:
//   fill         every load fills, every ad is watched to the end
//   none         every load and bid fails with "no fill"
//   flaky        loads and bids fail and fill in turn, every third show fails to display, and watched rewarded
//                ads alternate the reward-then-hidden and hidden-then-reward orders
//   early-close  loads fill, rewarded ads are closed before the reward
class AdBehaviour {
public:
    enum class Profile { Fill, None, Flaky, EarlyClose };

    AdBehaviour() = default;
    explicit AdBehaviour(Profile profile) noexcept : profile_(profile) {}

    // Null and a message naming the accepted names when the name is unknown.
    [[nodiscard]] static std::optional<AdBehaviour> parse(std::string_view name, std::string* error = nullptr);
    [[nodiscard]] static const char* acceptedNames() noexcept { return "fill, none, flaky, early-close"; }

    [[nodiscard]] Profile profile() const noexcept { return profile_; }
    [[nodiscard]] std::string_view name() const noexcept;

    // The answer to the n-th load (from 0) of a format.
    [[nodiscard]] LoadScript load(AdFormat format, int attempt) const;
    // The answer to the n-th show (from 0) of a format.
    [[nodiscard]] ShowScript show(AdFormat format, int attempt) const;
    // Whether the n-th bid request (from 0) of the pre-bid network is answered with a bid.
    [[nodiscard]] bool bidSucceeds(int attempt) const noexcept;

    friend bool operator==(const AdBehaviour&, const AdBehaviour&) = default;

private:
    Profile profile_ = Profile::Fill;
};

} // namespace sdk
