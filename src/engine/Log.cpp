#include "engine/Log.h"

#include <algorithm>
#include <cstdio>
#include <mutex>

namespace engine {

namespace {
bool echoLines = true;
Log::Sink& sink() {
    static Log::Sink installed;
    return installed;
}
// Off-thread SDK code may log; lines and captures are kept whole.
std::mutex& logMutex() {
    static std::mutex mutex;
    return mutex;
}
std::vector<Log::Capture*>& captures() {
    static std::vector<Log::Capture*> active;
    return active;
}
const char* prefix(LogLevel level) {
    switch (level) {
    case LogLevel::Info:
        return "";
    case LogLevel::Warning:
        return "warning: ";
    case LogLevel::Error:
        return "error: ";
    }
    return "";
}
} // namespace

void Log::write(LogLevel level, std::string_view line) {
    std::lock_guard lock(logMutex());
    for (Capture* capture : captures()) {
        capture->lines_.push_back({level, std::string(line)});
    }
    if (sink()) {
        sink()(level, line);
    } else if (echoLines) {
        std::fprintf(stderr, "%s%.*s\n", prefix(level), static_cast<int>(line.size()), line.data());
    }
}

void Log::setEcho(bool echo) noexcept {
    echoLines = echo;
}
bool Log::echo() noexcept {
    return echoLines;
}

void Log::setSink(Sink replacement) {
    std::lock_guard lock(logMutex());
    sink() = std::move(replacement);
}

Log::Capture::Capture() {
    std::lock_guard lock(logMutex());
    captures().push_back(this);
}
Log::Capture::~Capture() {
    std::lock_guard lock(logMutex());
    std::erase(captures(), this);
}

bool Log::Capture::contains(std::string_view text) const {
    return std::any_of(lines_.begin(), lines_.end(),
                       [text](const Line& line) { return line.text.find(text) != std::string::npos; });
}

bool Log::Capture::contains(LogLevel level, std::string_view text) const {
    return std::any_of(lines_.begin(), lines_.end(), [level, text](const Line& line) {
        return line.level == level && line.text.find(text) != std::string::npos;
    });
}

std::size_t Log::Capture::count(LogLevel level) const {
    return static_cast<std::size_t>(
        std::count_if(lines_.begin(), lines_.end(), [level](const Line& line) { return line.level == level; }));
}

} // namespace engine
