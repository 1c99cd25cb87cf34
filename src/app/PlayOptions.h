#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>

namespace app {

// What `sagebrush play` was asked to do. Built only by parse(), so every value in it has been checked.
struct PlayOptions {
    static constexpr int kDefaultLevels = 5;
    static constexpr float kDefaultMaxSeconds = 300.0f;
    // Bounds that keep a typo from asking for a run that never ends.
    static constexpr int kMaxLevels = 100'000;
    static constexpr int kMaxLevelNumber = 1'000'000;
    static constexpr float kMaxSecondsLimit = 86'400.0f;

    std::filesystem::path dataDir;
    std::optional<int> level;    // play this level, skipping the loader
    int levels = kDefaultLevels; // tries to play (a try ends in a win or a loss)
    std::uint64_t seed = 1;
    std::optional<std::string> ads;              // ad behaviour profile name, already known to the ad stand-ins
    std::optional<std::filesystem::path> script; // recorded input instead of the autopilot
    std::optional<std::filesystem::path> record; // where to write the run's input as a script
    bool careless = false;                       // shoot bystanders too
    bool standOpen = false;                      // stand in the open and let the hero fall
    bool stats = false;                          // print the simulated and wall seconds of the run to stderr at the end
    bool verbose = false;                        // show the game's developer log on stderr
    bool dev = false;                            // the developer switch: console, developer keys, ads-off
    float maxSeconds = kDefaultMaxSeconds;       // game seconds per try
    std::optional<int> arcadeEvery;              // visit the arcade after every K-th claimed win

    // Reads an environment variable; empty optional when unset. Tests pass their own.
    using Environment = std::function<std::optional<std::string>(const char*)>;

    struct Parse;
    // `args` are the words after "play" (a leading "play" is skipped too). On failure the message is one line
    // that names the argument.
    [[nodiscard]] static Parse parse(std::span<const std::string> args, const Environment& environment);
    // $XDG_DATA_HOME/sagebrush, else $HOME/.local/share/sagebrush; empty when neither is set (or relative).
    [[nodiscard]] static std::filesystem::path defaultDataDir(const Environment& environment);
    [[nodiscard]] static Environment processEnvironment();
    [[nodiscard]] static const char* usage() noexcept;
    // `sagebrush play --help`: every option, what it does and its default.
    [[nodiscard]] static const char* help() noexcept;
};

struct PlayOptions::Parse {
    std::optional<PlayOptions> options;
    std::string error;
    bool help = false; // --help was asked for: nothing else is checked
    [[nodiscard]] bool ok() const noexcept { return options.has_value(); }
};

} // namespace app
