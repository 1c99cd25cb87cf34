#pragma once

#include "sdk/IAnalytics.h"
#include "sdk/LocalAnalytics.h"

#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace sagebrush::test {

// Installs an in-memory analytics service for one test and removes it again at the end of the scope.
// The events are kept in order; failWith() makes the service throw like a broken SDK.
class RecordingAnalytics {
public:
    RecordingAnalytics();
    ~RecordingAnalytics();
    RecordingAnalytics(const RecordingAnalytics&) = delete;
    RecordingAnalytics& operator=(const RecordingAnalytics&) = delete;

    [[nodiscard]] const std::deque<sdk::AnalyticsEvent>& events() const noexcept { return service_->events(); }
    // Events of one name, in order.
    [[nodiscard]] std::vector<sdk::AnalyticsEvent> named(std::string_view name) const;
    // The parameters of an event as (name, text) pairs; typed values are written in their decimal form.
    [[nodiscard]] static std::vector<std::pair<std::string, std::string>> texts(const sdk::AnalyticsEvent& event);
    void clear() noexcept { service_->clear(); }
    void failWith(std::string message) { service_->setFailure(std::move(message)); }
    void recover() { service_->setFailure(std::nullopt); }

private:
    std::shared_ptr<sdk::LocalAnalytics> service_;
};

} // namespace sagebrush::test
