/*
 * Passes developer messages to the engine log at Info level while one process-wide switch is on.
 */
#include "game/level/MyDebug.h"

#include "engine/Log.h"

#include <atomic>

namespace game {

namespace {
// Atomic, so it can be flipped while other threads log; relaxed order suffices because it
// publishes no other data.
std::atomic<bool> enabledFlag{MyDebug::DebugBuild};
}

void MyDebug::Log(std::string_view message) {
    if (enabledFlag.load(std::memory_order_relaxed)) {
        engine::Log::write(engine::LogLevel::Info, message);
    }
}

void MyDebug::LogError(std::string_view message) {
    Log(message);
}

bool MyDebug::isEnabled() noexcept {
    return enabledFlag.load(std::memory_order_relaxed);
}

void MyDebug::setEnabled(bool enabled) noexcept {
    enabledFlag.store(enabled, std::memory_order_relaxed);
}

} // namespace game
