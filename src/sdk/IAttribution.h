#pragma once

#include <string>
#include <utility>
#include <vector>

namespace sdk {

// One paid ad impression as the attribution SDK's ad-revenue module takes it.
struct AdRevenueEvent {
    std::string networkName;
    std::string mediationType;
    std::string currency;
    double revenue = 0.0;
    std::vector<std::pair<std::string, std::string>> extra;

    friend bool operator==(const AdRevenueEvent&, const AdRevenueEvent&) = default;
};

// The attribution SDK: started once after the consent step, then its ad-revenue module.
class IAttribution {
public:
    IAttribution() = default;
    IAttribution(const IAttribution&) = delete;
    IAttribution& operator=(const IAttribution&) = delete;
    virtual ~IAttribution() = default;

    virtual void start(const std::string& devKey, const std::string& appId) = 0;
    [[nodiscard]] virtual bool isStarted() const = 0;
    virtual void startAdRevenue(bool debug) = 0;
    virtual void logAdRevenue(const AdRevenueEvent& event) = 0;
};

} // namespace sdk
