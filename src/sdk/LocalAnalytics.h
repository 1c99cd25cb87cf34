#pragma once

#include "sdk/IAnalytics.h"

#include <cstddef>
#include <deque>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace sdk {

// The local stand-in for the analytics SDK: every event becomes one JSON line in "analytics.jsonl" in the data
// folder, {"event": name, "params": [[name, value], ...]} with the parameters in their given order, and is kept
// the latest ones are kept in memory for tests (at most MemoryLimit, so a long run does not grow). The file stays
// open and each line is flushed as it is written. A file that cannot be written is reported once in the log; the
// events stay in memory.
class LocalAnalytics final : public IAnalytics {
public:
    static constexpr const char* FileName = "analytics.jsonl";
    static constexpr std::size_t MemoryLimit = 4096;

    // An empty folder keeps events in memory only.
    explicit LocalAnalytics(std::filesystem::path dataFolder);

    void logEvent(std::string_view name, std::span<const AnalyticsParameter> parameters) override;
    using IAnalytics::logEvent;
    void setSessionTimeout(double seconds) override { sessionTimeout_ = seconds; }

    // The latest events, oldest first.
    [[nodiscard]] const std::deque<AnalyticsEvent>& events() const noexcept { return events_; }
    [[nodiscard]] double sessionTimeout() const noexcept { return sessionTimeout_; }
    [[nodiscard]] std::filesystem::path filePath() const;
    void clear() noexcept { events_.clear(); }

    // Makes every following logEvent throw std::runtime_error with the message (nothing is recorded), as a failing
    // SDK would; std::nullopt restores normal service.
    void setFailure(std::optional<std::string> message) { failure_ = std::move(message); }

    // One event as the line written to the file (no newline).
    [[nodiscard]] static std::string toJsonLine(const AnalyticsEvent& event);

private:
    std::filesystem::path dataFolder_;
    std::deque<AnalyticsEvent> events_;
    std::ofstream log_;
    std::optional<std::string> failure_;
    double sessionTimeout_ = 0.0;
    bool writeFailureReported_ = false;
};

} // namespace sdk
