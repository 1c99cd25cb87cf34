#include "sdk/LocalAnalytics.h"

#include "engine/Log.h"

#include <nlohmann/json.hpp>

#include <stdexcept>

namespace sdk {

LocalAnalytics::LocalAnalytics(std::filesystem::path dataFolder) : dataFolder_(std::move(dataFolder)) {}

std::filesystem::path LocalAnalytics::filePath() const {
    return dataFolder_.empty() ? std::filesystem::path{} : dataFolder_ / FileName;
}

std::string LocalAnalytics::toJsonLine(const AnalyticsEvent& event) {
    nlohmann::ordered_json line;
    line["event"] = event.name;
    nlohmann::ordered_json params = nlohmann::ordered_json::array();
    for (const AnalyticsParameter& parameter : event.parameters) {
        nlohmann::ordered_json value;
        std::visit([&value](const auto& v) { value = v; }, parameter.value);
        params.push_back(nlohmann::ordered_json::array({parameter.name, value}));
    }
    line["params"] = std::move(params);
    // Replacement keeps a line valid JSON even for text that is not UTF-8.
    return line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

void LocalAnalytics::logEvent(std::string_view name, std::span<const AnalyticsParameter> parameters) {
    if (failure_) {
        throw std::runtime_error(*failure_);
    }
    AnalyticsEvent event{std::string(name), {parameters.begin(), parameters.end()}};
    if (!dataFolder_.empty()) {
        if (!log_.is_open()) {
            log_.clear();
            log_.open(filePath(), std::ios::app | std::ios::binary);
        }
        if (log_.is_open()) {
            log_ << toJsonLine(event) << '\n';
            log_.flush();
        }
        if (!log_ && !writeFailureReported_) {
            writeFailureReported_ = true;
            engine::Log::error("analytics: cannot write ", filePath().string(), "; events are kept in memory only");
        }
    }
    if (events_.size() == MemoryLimit) {
        events_.pop_front();
    }
    events_.push_back(std::move(event));
}

} // namespace sdk
