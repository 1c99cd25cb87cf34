#include "engine/Debugger.h"

#include <csignal>
#include <fstream>
#include <string>

namespace engine {

long Debugger::tracerPid(std::string_view status) noexcept {
    constexpr std::string_view key = "TracerPid:";
    std::size_t at = status.find(key);
    // Only a key at the start of a line counts.
    while (at != std::string_view::npos && at != 0 && status[at - 1] != '\n') {
        at = status.find(key, at + 1);
    }
    if (at == std::string_view::npos) {
        return 0;
    }
    std::size_t i = at + key.size();
    while (i < status.size() && (status[i] == ' ' || status[i] == '\t')) {
        ++i;
    }
    long pid = 0;
    int digits = 0;
    for (; i < status.size() && status[i] >= '0' && status[i] <= '9'; ++i) {
        if (++digits > 9) {
            return 0; // no process id is that long: not the file we know
        }
        pid = pid * 10 + (status[i] - '0');
    }
    return pid;
}

bool Debugger::attached() {
    std::ifstream in("/proc/self/status");
    if (!in) {
        return false;
    }
    // The file is a few kilobytes; the tracer line sits near the top.
    std::string text(8192, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<std::size_t>(in.gcount()));
    return tracerPid(text) > 0;
}

bool Debugger::breakIfAttached() {
    if (!attached()) {
        return false;
    }
    std::raise(SIGTRAP);
    return true;
}

} // namespace engine
