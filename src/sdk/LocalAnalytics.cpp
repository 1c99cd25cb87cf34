/*
 * Writes each event to the log first and then adds it to the in-memory queue, so a refused or
 * failing file still leaves the memory copy. Both the public line format and the file line start
 * from jsonOf; append adds the run fields before dumping. The file is opened on demand, and
 * writeFailureReported_ works as a latch: once set, later events skip the file for the life of the
 * object.
 */
#include "sdk/LocalAnalytics.h"

#include "engine/Log.h"

#include <nlohmann/json.hpp>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace sdk {

LocalAnalytics::LocalAnalytics(std::filesystem::path dataFolder, std::optional<RunStamp> stamp)
    : dataFolder_(std::move(dataFolder)), stamp_(std::move(stamp)) {}

LocalAnalytics::~LocalAnalytics() = default;

std::filesystem::path LocalAnalytics::filePath() const {
    return dataFolder_.empty() ? std::filesystem::path{} : dataFolder_ / FileName;
}

namespace {

nlohmann::ordered_json jsonOf(const AnalyticsEvent& event) {
    nlohmann::ordered_json line;
    line["event"] = event.name;
    nlohmann::ordered_json params = nlohmann::ordered_json::array();
    // Each parameter becomes a two-element array rather than an object key, so repeated names
    // survive. An event without parameters gives an empty array, not null.
    for (const AnalyticsParameter& parameter : event.parameters) {
        nlohmann::ordered_json value;
        // The visit keeps the stored type: the integer 3 is written as 3, the text 3 as a quoted
        // string.
        std::visit([&value](const auto& v) { value = v; }, parameter.value);
        params.push_back(nlohmann::ordered_json::array({parameter.name, value}));
    }
    line["params"] = std::move(params);
    return line;
}

std::string dumped(const nlohmann::ordered_json& line) {
    // Replacement keeps a line valid JSON even for text that is not UTF-8.
    return line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

} // namespace

std::string LocalAnalytics::toJsonLine(const AnalyticsEvent& event) {
    return dumped(jsonOf(event));
}

void LocalAnalytics::logEvent(std::string_view name, std::span<const AnalyticsParameter> parameters) {
    if (failure_) {
        throw std::runtime_error(*failure_);
    }
    AnalyticsEvent event{std::string(name), {parameters.begin(), parameters.end()}};
    if (!dataFolder_.empty()) {
        append(event);
    }
    // The oldest event leaves before the new one enters, so the 257th event pushes out the first.
    if (events_.size() == MemoryLimit) {
        events_.pop_front();
    }
    events_.push_back(std::move(event));
}

void LocalAnalytics::append(const AnalyticsEvent& event) {
    if (!openLog()) {
        return;
    }
    nlohmann::ordered_json line = jsonOf(event);
    if (stamp_) {
        line["run"] = stamp_->runId;
        const double seconds = stamp_->gameSeconds ? stamp_->gameSeconds() : 0.0;
        // Rounds to milliseconds: 12.34567 becomes 12345.67, then 12346, then 12.346. JSON has no
        // NaN or infinity, so such a time is written as 0.
        line["game_time"] = std::isfinite(seconds) ? std::round(seconds * 1000.0) / 1000.0 : 0.0;
    }
    const std::string text = dumped(line) + "\n";
    std::size_t written = 0;
    // A write may accept only part of the line, so the loop continues from the first unwritten
    // byte; an interrupted call is simply repeated.
    while (written < text.size()) {
        const ssize_t n = ::write(log_.get(), text.data() + written, text.size() - written);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            reportWriteFailure(std::strerror(errno));
            log_.close();
            return;
        }
        written += static_cast<std::size_t>(n);
    }
}

bool LocalAnalytics::openLog() {
    if (log_.open()) {
        return true;
    }
    if (writeFailureReported_) {
        return false; // already refused or failed: the events stay in memory
    }
    // O_APPEND puts each write at the current end, so runs sharing the file do not overwrite each
    // other. O_NOFOLLOW makes a link at the final name fail with ELOOP, and O_NONBLOCK keeps the
    // open from waiting on a pipe.
    const int fd =
        ::open(filePath().c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, 0644);
    if (fd < 0) {
        reportWriteFailure(errno == ELOOP ? std::string("it is a link, and events are not written through one")
                                          : std::string(std::strerror(errno)));
        return false;
    }
    engine::FileDescriptor opened(fd);
    struct stat info {};
    // The type is checked on the open descriptor, not the path, so the answer concerns the very
    // file that will be written.
    if (::fstat(opened.get(), &info) != 0 || !S_ISREG(info.st_mode)) {
        reportWriteFailure("it is not a regular file");
        return false;
    }
    log_ = std::move(opened);
    return true;
}

void LocalAnalytics::reportWriteFailure(const std::string& why) {
    if (!writeFailureReported_) {
        writeFailureReported_ = true;
        engine::Log::error("analytics: cannot write ", filePath().string(), " (", why,
                           "); events are kept in memory only");
    }
}

} // namespace sdk
