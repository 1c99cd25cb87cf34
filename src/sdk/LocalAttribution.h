#pragma once

#include "engine/RecentRecords.h"
#include "sdk/IAttribution.h"

#include <string>
#include <vector>

namespace sdk {

// The local stand-in for the attribution SDK: it keeps what it was given. Revenue logged before the SDK started
// is kept as well, as the real SDK queues it.
class LocalAttribution final : public IAttribution {
public:
    void start(const std::string& devKey, const std::string& appId) override;
    [[nodiscard]] bool isStarted() const override { return started_; }
    void startAdRevenue(bool debug) override;
    void logAdRevenue(const AdRevenueEvent& event) override { engine::keepRecent(revenue_, event); }

    [[nodiscard]] int startCalls() const noexcept { return startCalls_; }
    [[nodiscard]] const std::string& devKey() const noexcept { return devKey_; }
    [[nodiscard]] const std::string& appId() const noexcept { return appId_; }
    [[nodiscard]] bool adRevenueStarted() const noexcept { return adRevenueStarted_; }
    [[nodiscard]] bool adRevenueDebug() const noexcept { return adRevenueDebug_; }
    [[nodiscard]] const std::vector<AdRevenueEvent>& revenue() const noexcept { return revenue_; }

private:
    std::string devKey_;
    std::string appId_;
    bool started_ = false;
    bool adRevenueStarted_ = false;
    bool adRevenueDebug_ = false;
    int startCalls_ = 0;
    std::vector<AdRevenueEvent> revenue_;
};

} // namespace sdk
