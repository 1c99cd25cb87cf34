/*
 * Registers a local analytics service for as long as the object lives and offers its recorded
 * events to tests, filtered by name or turned into text. The object shares ownership of the
 * service, so it can still read events if another one is registered meanwhile.
 */
#include "support/RecordingAnalytics.h"

#include "sdk/Services.h"

#include <variant>

namespace sagebrush::test {

RecordingAnalytics::RecordingAnalytics() : service_(std::make_shared<sdk::LocalAnalytics>(std::filesystem::path{})) {
    sdk::Services::setAnalytics(service_);
}

RecordingAnalytics::~RecordingAnalytics() {
    // Leaves no service registered; one that was set before this object is not put back.
    sdk::Services::setAnalytics(nullptr);
}

std::vector<sdk::AnalyticsEvent> RecordingAnalytics::named(std::string_view name) const {
    std::vector<sdk::AnalyticsEvent> result;
    for (const sdk::AnalyticsEvent& event : events()) {
        if (event.name == name) {
            result.push_back(event);
        }
    }
    return result;
}

std::vector<std::pair<std::string, std::string>> RecordingAnalytics::texts(const sdk::AnalyticsEvent& event) {
    std::vector<std::pair<std::string, std::string>> result;
    for (const sdk::AnalyticsParameter& parameter : event.parameters) {
        std::string text = std::visit(
            [](const auto& value) -> std::string {
                // Strings pass unchanged, as std::to_string takes numbers only. A floating-point
                // 2.5 becomes "2.500000", so expected texts need the six decimals.
                if constexpr (std::is_same_v<std::decay_t<decltype(value)>, std::string>) {
                    return value;
                } else {
                    return std::to_string(value);
                }
            },
            parameter.value);
        result.emplace_back(parameter.name, std::move(text));
    }
    return result;
}

} // namespace sagebrush::test
