#pragma once

#include <functional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

// The engine's log (any thread). Lines go to stderr unless echo is off; a Log::Capture collects them for tests.
class Log {
public:
    template <class... Args> static void info(const Args&... args) { write(LogLevel::Info, concat(args...)); }
    template <class... Args> static void warning(const Args&... args) { write(LogLevel::Warning, concat(args...)); }
    template <class... Args> static void error(const Args&... args) { write(LogLevel::Error, concat(args...)); }

    static void write(LogLevel level, std::string_view line);
    // Off by default in the test programs so passing runs stay quiet.
    static void setEcho(bool echo) noexcept;
    [[nodiscard]] static bool echo() noexcept;

    // While set, every line goes to the sink in place of stderr (echo or not): a program decides what its user
    // sees. Called under the log's lock from any thread; it must not log itself. An empty sink restores stderr.
    using Sink = std::function<void(LogLevel level, std::string_view line)>;
    static void setSink(Sink sink);

    // Every line with its kind and the stack at the call (this engine records none: empty), for in-game consoles.
    // Called on the writing thread after the log's lock is released; a line that a listener writes while it is
    // being called is not handed to the listeners again. Returns the id to unsubscribe with.
    using Listener = std::function<void(std::string_view message, std::string_view stack, LogLevel level)>;
    static int subscribe(Listener listener);
    static void unsubscribe(int id) noexcept;
    [[nodiscard]] static std::string_view kindName(LogLevel level) noexcept;

    struct Line {
        LogLevel level;
        std::string text;
    };

    // Collects every line written while it lives (nested captures all see the line).
    class Capture {
    public:
        Capture();
        ~Capture();
        Capture(const Capture&) = delete;
        Capture& operator=(const Capture&) = delete;

        [[nodiscard]] const std::vector<Line>& lines() const noexcept { return lines_; }
        [[nodiscard]] bool contains(std::string_view text) const;
        [[nodiscard]] bool contains(LogLevel level, std::string_view text) const;
        [[nodiscard]] std::size_t count(LogLevel level) const;
        void clear() noexcept { lines_.clear(); }

    private:
        friend class Log;
        std::vector<Line> lines_;
    };

private:
    template <class... Args> static std::string concat(const Args&... args) {
        if constexpr (sizeof...(Args) == 1 && (std::is_convertible_v<Args, std::string_view> && ...)) {
            return std::string(std::string_view(args...));
        } else {
            std::ostringstream out;
            (out << ... << args);
            return out.str();
        }
    }
};

} // namespace engine
