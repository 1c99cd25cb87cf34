#include "sdk/Services.h"

namespace sdk {
namespace {

class SilentAnalytics final : public IAnalytics {
public:
    void logEvent(std::string_view, std::span<const AnalyticsParameter>) override {}
};

std::shared_ptr<IAnalytics>& installedAnalytics() noexcept {
    static std::shared_ptr<IAnalytics> installed;
    return installed;
}

} // namespace

IAnalytics& Services::analytics() noexcept {
    static SilentAnalytics silent;
    const std::shared_ptr<IAnalytics>& installed = installedAnalytics();
    return installed ? *installed : silent;
}

void Services::setAnalytics(std::shared_ptr<IAnalytics> analytics) noexcept {
    installedAnalytics() = std::move(analytics);
}

} // namespace sdk
