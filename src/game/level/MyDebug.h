#pragma once

#include <string_view>

namespace game {

// The game's developer log: plain lines in debug builds, silent in release builds.
class MyDebug {
public:
    MyDebug() = delete;

#ifdef NDEBUG
    static constexpr bool DebugBuild = false;
#else
    static constexpr bool DebugBuild = true;
#endif

    static void Log(std::string_view message);
    // Same plain severity as Log: these lines are developer notes, not failures the game reports.
    static void LogError(std::string_view message);

    // Starts as DebugBuild; tests and developer tools may switch it at run time.
    [[nodiscard]] static bool isEnabled() noexcept;
    static void setEnabled(bool enabled) noexcept;
};

} // namespace game
