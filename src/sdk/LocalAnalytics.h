#pragma once

#include "engine/FileDescriptor.h"
#include "sdk/IAnalytics.h"

#include <cstddef>
#include <deque>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace sdk {

// The local stand-in for the analytics SDK: every event becomes one JSON line in "analytics.jsonl" in the data
// folder, {"event": name, "params": [[name, value], ...]} with the parameters in their given order, and is kept
// the latest ones in memory for tests (at most MemoryLimit, so a long run does not grow). With a run stamp each line
// also carries "run" (the run's id) and "game_time" (game seconds when it was logged, to the millisecond), so the lines
// of runs sharing a folder can be told apart. The log is appended to only when it is a regular file: a link or anything
// else at its name is refused, not written through. It is opened at the first event and kept open for the run, each
// line handed to the system as it is logged (no buffer of ours to lose in a crash). A file that cannot be written is
// reported once in the log; the events stay in memory.
class LocalAnalytics final : public IAnalytics {
public:
    static constexpr const char* FileName = "analytics.jsonl";
    // A try logs about a dozen events: the copy is full within the first twenty or so tries, so a long run's memory
    // stops rising early, and a test still reads far more than one level's events.
    static constexpr std::size_t MemoryLimit = 256;

    struct RunStamp {
        std::string runId;
        std::function<double()> gameSeconds;
    };

    // An empty folder keeps events in memory only.
    explicit LocalAnalytics(std::filesystem::path dataFolder, std::optional<RunStamp> stamp = std::nullopt);
    ~LocalAnalytics() override;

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

    // One event as the line written to the file (no newline), without a run stamp.
    [[nodiscard]] static std::string toJsonLine(const AnalyticsEvent& event);

private:
    void append(const AnalyticsEvent& event);
    // Opens the log for appending; false, reported once, when it cannot be or must not be.
    bool openLog();
    void reportWriteFailure(const std::string& why);

    std::filesystem::path dataFolder_;
    std::optional<RunStamp> stamp_;
    engine::FileDescriptor log_;
    std::deque<AnalyticsEvent> events_;
    std::optional<std::string> failure_;
    double sessionTimeout_ = 0.0;
    bool writeFailureReported_ = false;
};

} // namespace sdk
