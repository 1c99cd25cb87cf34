#pragma once

#include "sdk/StandIn.h"

#include <memory>
#include <string>

namespace sdk {

// The local stand-in for the attribution SDK: records its start (with the settings it got and the unscaled
// engine time) and the start of its ad-revenue module.
class AttributionSdk {
public:
    struct Settings {
        std::string devKey;
        std::string appId;
        bool getConversionData = false;
    };

    AttributionSdk() = default;
    AttributionSdk(const AttributionSdk&) = delete;
    AttributionSdk& operator=(const AttributionSdk&) = delete;

    [[nodiscard]] static AttributionSdk& current() { return Installed<AttributionSdk>::get(); }
    static void install(std::shared_ptr<AttributionSdk> sdk) { Installed<AttributionSdk>::install(std::move(sdk)); }

    void start(const Settings& settings);
    void startAdRevenue(bool debug);

    [[nodiscard]] int startCount() const noexcept { return starts_; }
    [[nodiscard]] double startedAt() const noexcept { return startedAt_; }
    [[nodiscard]] const Settings& settings() const noexcept { return settings_; }
    [[nodiscard]] bool adRevenueStarted() const noexcept { return adRevenue_; }
    [[nodiscard]] bool adRevenueDebug() const noexcept { return adRevenueDebug_; }

private:
    Settings settings_;
    double startedAt_ = -1.0;
    int starts_ = 0;
    bool adRevenue_ = false;
    bool adRevenueDebug_ = false;
};

} // namespace sdk
