#pragma once

#include <string>

namespace sdk {

enum class AdFormat { Interstitial = 0, Rewarded = 1 };

// What the mediation SDK tells about one ad: which unit, which network filled it and what it paid.
struct AdInfo {
    std::string adUnitIdentifier;
    std::string adFormat; // "INTER" or "REWARDED", as the mediation SDK labels them
    std::string networkName;
    std::string placement;
    double revenue = -1.0; // USD; -1 when the network does not say
};

// A load or display failure as the mediation SDK reports it.
struct AdError {
    int code = 0;
    std::string message;
};

struct AdReward {
    std::string label = "coins";
    int amount = 1;
};

// What the mediation SDK answers with its initialisation.
struct SdkConfiguration {
    std::string countryCode; // ISO 3166 alpha-2, upper case
};

[[nodiscard]] inline const char* formatLabel(AdFormat format) noexcept {
    return format == AdFormat::Rewarded ? "REWARDED" : "INTER";
}

} // namespace sdk
