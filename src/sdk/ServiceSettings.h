#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace sdk {

// Keys and ids of the service SDKs, read from "settings/services.json" in the content folder at start, so no
// key or ad unit is written into game code. Every id is checked for the form its SDK expects.
struct ServiceSettings {
    static constexpr const char* FileName = "settings/services.json";

    // Ad mediation.
    std::string mediationSdkKey;       // 86 characters of A-Z, a-z, 0-9, "_", "-"
    std::string mediationPlatformName; // sent as "ad_platform"
    std::string rewardedAdUnitId;      // 16 lowercase hexadecimal digits
    std::string interstitialAdUnitId;  // same
    std::string bannerAdUnitId;        // same
    // Pre-bid network.
    std::string preBidAppId;              // GUID form
    std::string preBidRewardedSlotId;     // GUID form
    std::string preBidInterstitialSlotId; // GUID form
    std::string preBidResultKey;          // mediation extra-parameter key of a bid result
    std::string preBidErrorKey;           // and of a bid error
    // Attribution.
    std::string attributionDevKey;
    std::string attributionAppId;
    std::string attributionMediationType; // the attribution SDK's name for the mediation platform
    // Social.
    std::string socialAppId;
    // Analytics: the SDK's predefined purchase event.
    std::string purchaseEventName = "purchase";
    // Local stand-ins: the ad behaviour profile `sagebrush play` uses unless --ads names one.
    std::string adBehaviour = "fill";

    struct Loaded;
    // Reads and checks the file; on failure the message names the file and the field.
    [[nodiscard]] static Loaded load(const std::filesystem::path& file);
    [[nodiscard]] static Loaded parse(std::string_view text, const std::string& sourceName);

    [[nodiscard]] static bool isSdkKey(std::string_view text) noexcept;
    [[nodiscard]] static bool isAdUnitId(std::string_view text) noexcept;
    [[nodiscard]] static bool isGuid(std::string_view text) noexcept;
};

struct ServiceSettings::Loaded {
    std::optional<ServiceSettings> settings;
    std::string error;
};

} // namespace sdk
