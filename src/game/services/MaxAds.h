#pragma once

#include "engine/Component.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {
class ComponentDescriptor;
}

namespace game {

// The shooting mode's ad manager. This is the part the level controller needs so far: whether a rewarded ad is
// loaded and the interstitial request; the SDK start, the placements and the revenue reporting build on it.
class MaxAds final : public engine::Component {
public:
    void Awake() override;

    // A rewarded ad is loaded and could be shown now.
    [[nodiscard]] bool getIsLoadRevard() const noexcept { return rewardedLoaded; }
    // Asks for an interstitial for the placement; true when one is being shown (its events follow).
    bool showInterstitial(std::string_view placement);

    static void describe(engine::ComponentDescriptor& descriptor);

    // Until the ad SDK is wired these are scripted by scenes and tests.
    bool rewardedLoaded = false;
    bool interstitialLoaded = false;
    std::vector<std::string> interstitialRequests; // placements asked for, in order
};

} // namespace game
