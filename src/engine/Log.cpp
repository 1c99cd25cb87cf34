/*
 * Sends each line to the open captures, then to the sink or stderr, and last to the listeners. One
 * mutex guards the lists of captures and subscribers and the sink; listeners run after it is
 * released, from a copied list. Capture objects register themselves for their lifetime.
 */
#include "engine/Log.h"

#include <algorithm>
#include <cstdio>
#include <mutex>

namespace engine {

namespace {
bool echoLines = true;
// The sink, mutex and lists sit in function statics, built on first use, so a line logged while
// other globals are still being constructed finds them ready.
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
struct Subscriber {
    int id;
    Log::Listener listener;
};
std::vector<Subscriber>& subscribers() {
    static std::vector<Subscriber> list;
    return list;
}
int nextSubscriber = 1;
// One flag per thread: a listener busy on one thread does not keep another thread's lines from the
// listeners.
thread_local bool inListener = false;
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
    // Copied under the lock and called after it, so a listener may log, subscribe or unsubscribe
    // without locking the mutex twice. One unsubscribed in between can still get this line.
    std::vector<Listener> listeners;
    {
        std::lock_guard lock(logMutex());
        for (Capture* capture : captures()) {
            capture->lines_.push_back({level, std::string(line)});
        }
        if (sink()) {
            sink()(level, line);
        } else if (echoLines) {
            // The view need not end in a zero byte, so its length is passed along.
            std::fprintf(stderr, "%s%.*s\n", prefix(level), static_cast<int>(line.size()), line.data());
        }
        if (!inListener) {
            for (const Subscriber& subscriber : subscribers()) {
                listeners.push_back(subscriber.listener);
            }
        }
    }
    if (listeners.empty()) {
        return;
    }
    // Clears the flag even when a listener throws. A nested write returns above with an empty
    // list, so it never clears the flag early.
    struct Reentry {
        Reentry() { inListener = true; }
        ~Reentry() { inListener = false; }
        Reentry(const Reentry&) = delete;
        Reentry& operator=(const Reentry&) = delete;
    } reentry;
    for (const Listener& listener : listeners) {
        listener(line, std::string_view(), level);
    }
}

int Log::subscribe(Listener listener) {
    std::lock_guard lock(logMutex());
    // Ids count up from 1 and are not handed out again after unsubscribe.
    const int id = nextSubscriber++;
    subscribers().push_back({id, std::move(listener)});
    return id;
}

void Log::unsubscribe(int id) noexcept {
    std::lock_guard lock(logMutex());
    std::erase_if(subscribers(), [id](const Subscriber& subscriber) { return subscriber.id == id; });
}

std::string_view Log::kindName(LogLevel level) noexcept {
    switch (level) {
    case LogLevel::Info:
        return "Log";
    case LogLevel::Warning:
        return "Warning";
    case LogLevel::Error:
        return "Error";
    }
    return "Log";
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
    // Case-sensitive and within one line; empty text matches as soon as a line is held.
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
