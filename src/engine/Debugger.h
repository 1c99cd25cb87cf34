#pragma once

#include <string_view>

namespace engine {

// The developer's break key: stop in the debugger when one is attached to the process, and say so otherwise,
// since a trap with no debugger to catch it would end the program.
class Debugger {
public:
    Debugger() = delete;

    // The tracer's process id from the text of /proc/self/status ("TracerPid:"), 0 when none or unreadable.
    [[nodiscard]] static long tracerPid(std::string_view status) noexcept;
    [[nodiscard]] static bool attached();
    // Raises the debugger's trap and returns true when a debugger is attached; false (nothing done) otherwise.
    static bool breakIfAttached();
};

} // namespace engine
