/*
 * Installs itself as the engine log's sink and turns each accepted message into one prefixed line.
 * The constructing thread's lines go straight to the stream, while other threads queue theirs
 * under a mutex until flush(). Destruction clears the sink first, since it captures this object,
 * then prints what is left.
 */
#include "app/LogRoute.h"

#include "engine/Log.h"

namespace app {

LogRoute::LogRoute(std::ostream& err, bool developerLines)
    : err_(err), developerLines_(developerLines), mainThread_(std::this_thread::get_id()) {
    engine::Log::setSink([this](engine::LogLevel level, std::string_view line) {
        if (level == engine::LogLevel::Info && !developerLines_) {
            return;
        }
        const char* kind = level == engine::LogLevel::Error     ? "error: "
                           : level == engine::LogLevel::Warning ? "warning: "
                                                                : "";
        std::string text = "sagebrush play: " + std::string(kind) + std::string(line) + "\n";
        if (std::this_thread::get_id() == mainThread_) {
            err_ << text;
        } else {
            const std::lock_guard lock(waitingMutex_);
            waiting_.push_back(std::move(text));
        }
    });
}

LogRoute::~LogRoute() {
    engine::Log::setSink({});
    flush();
}

void LogRoute::flush() {
    std::vector<std::string> lines;
    {
        // Swapping under the lock empties the queue in one step; the writing happens after
        // release, so logging threads never wait for the stream.
        const std::lock_guard lock(waitingMutex_);
        lines.swap(waiting_);
    }
    for (const std::string& line : lines) {
        err_ << line;
    }
}

} // namespace app
