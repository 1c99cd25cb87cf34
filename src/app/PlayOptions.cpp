/*
 * Turns the words of a command line into checked options, or into one error line or a request for
 * help. parse() looks for help first, then reads the words left to right, converting each value
 * and checking its range as it arrives. Rules that involve several options, and defaults that
 * depend on others, wait until all words are read, so argument order does not affect them. The
 * environment comes in as a function and is asked only when no data folder was given.
 */
#include "app/PlayOptions.h"

#include "sdk/AdBehaviour.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string_view>
#include <system_error>

namespace app {

namespace {

// The whole text must be the number: "12" gives 12, while "12x" stops early at the x and gives
// nothing. Empty text, a leading plus sign, surrounding spaces and a value too large for T are
// refused too, and so is a minus sign when T is unsigned.
template <class T> std::optional<T> wholeNumber(std::string_view text) {
    T value{};
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc{} || ptr != end || text.empty()) {
        return std::nullopt;
    }
    return value;
}

// Fixed notation only: "2.5" is read, but "1e3" stops at the e and is refused. The finite check
// matters because from_chars also accepts "inf" and "nan", and a NaN would slip through the
// caller's range test, every comparison with it being false.
std::optional<float> decimalNumber(std::string_view text) {
    float value = 0.0f;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value, std::chars_format::fixed);
    if (ec != std::errc{} || ptr != end || text.empty() || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

std::string inQuotes(std::string_view text) {
    return "'" + std::string(text) + "'";
}

} // namespace

const char* PlayOptions::usage() noexcept {
    return "usage: sagebrush play [--data-dir DIR] [--level N] [--levels K] [--seed S] "
           "[--ads fill|none|flaky|early-close] [--script FILE | --record FILE] [--careless | --stand-open] "
           "[--max-seconds T] [--arcade-every K] [--stats] [--verbose] [--dev] [--help]";
}

// The defaults and limits here are typed out, not built from the constants parse() uses, so a
// change to one of those has to be repeated in this text.
const char* PlayOptions::help() noexcept {
    return R"(usage: sagebrush play [options]

Boots the game headless, as a phone would start it (splash, loader, consent window, the saved level), and plays
it with the autopilot, which taps, aims and fires through the same input as a person. One line per try on
stdout, then a summary line.

options:
  --data-dir DIR      folder of the progress files, preferences and analytics.jsonl; a later run with the
                      same folder goes on from where this one stopped
                      (default: $XDG_DATA_HOME/sagebrush, else ~/.local/share/sagebrush)
  --level N           start at level N, skipping the loader; the saved level becomes N and progress goes on
                      from there (default: the saved level, through the loader)
  --levels K          tries to play, 1 to 100000 (default: 5; 1 with --level)
  --seed S            seed of the game's random source (default: 1)
  --ads PROFILE       how the local ad network behaves: fill, none, flaky or early-close
                      (default: the profile in content/settings/services.json)
  --script FILE       play recorded input instead of the autopilot (default: the autopilot)
  --record FILE       write the run's input to FILE as a script that --script plays back (default: none)
  --careless          the autopilot shoots bystanders too, and a civilian's death loses (default: off)
  --stand-open        the autopilot fires one shot into the air to raise the alarm, then stays in the open
                      without shooting until the hero falls (default: off)
  --max-seconds T     game seconds one try may last, above 0 and at most 86400 (default: 300)
  --arcade-every K    after every K-th claimed win, visit the arcade from the next level's screen (default: never)
  --stats             print the run's game and wall seconds on stderr at the end (default: off)
  --verbose           show the game's developer log on stderr (default: off)
  --dev               turn the developer switch on: each level keeps its developer console and reads the
                      developer keys (default: off)
  --help              print this text

exit status: 0 played; 1 the run could not go on (the game got stuck, a try passed --max-seconds, or progress
could not be saved); 2 a bad argument, or a data folder that cannot be used (one line on stderr).
)";
}

PlayOptions::Environment PlayOptions::processEnvironment() {
    // A variable that is set but empty comes back as an empty string, distinct from an unset one.
    // defaultDataDir() passes over both, since an empty path is not absolute.
    return [](const char* name) -> std::optional<std::string> {
        if (const char* value = std::getenv(name); value != nullptr) {
            return std::string(value);
        }
        return std::nullopt;
    };
}

std::filesystem::path PlayOptions::defaultDataDir(const Environment& environment) {
    // A relative value is ignored, as the base-directory convention asks.
    if (const auto xdg = environment("XDG_DATA_HOME"); xdg && std::filesystem::path(*xdg).is_absolute()) {
        return std::filesystem::path(*xdg) / "sagebrush";
    }
    if (const auto home = environment("HOME"); home && std::filesystem::path(*home).is_absolute()) {
        return std::filesystem::path(*home) / ".local" / "share" / "sagebrush";
    }
    // An empty path means neither variable gave an absolute folder; parse() turns it into an
    // error.
    return {};
}

PlayOptions::Parse PlayOptions::parse(std::span<const std::string> args, const Environment& environment) {
    Parse result;
    PlayOptions options;
    std::optional<int> levels;
    bool dataDirGiven = false;
    // Returns a copy of the result with only the error filled in. The options are not stored there
    // until the very end, so a failed parse never hands out half-read ones.
    auto fail = [&result](std::string message) {
        result.error = "sagebrush play: " + std::move(message);
        return result;
    };

    std::size_t i = 0;
    // The command word is optional, and skipped only in first place; anywhere else it is an
    // unknown argument unless it serves as an option's value.
    if (!args.empty() && args.front() == "play") {
        i = 1;
    }
    // Help is searched for before anything is checked, so it wins even when other arguments are
    // wrong or when it stands where a value was expected.
    for (std::size_t at = i; at < args.size(); ++at) {
        if (args[at] == "--help" || args[at] == "-h") {
            result.help = true;
            return result;
        }
    }
    for (; i < args.size(); ++i) {
        std::string_view word = args[i];
        std::optional<std::string> inlineValue;
        // Splits at the first equals sign only: "--data-dir=/a=b" becomes the option "--data-dir"
        // with the value "/a=b".
        if (const auto eq = word.find('='); word.starts_with("--") && eq != std::string_view::npos) {
            inlineValue = std::string(word.substr(eq + 1));
            word = word.substr(0, eq);
        }
        // Switches take no value, so "--stats=1" is refused instead of being read as on or off.
        const auto flag = [&](bool& target) -> bool {
            if (inlineValue) {
                return false;
            }
            target = true;
            return true;
        };
        // The value of an option: inline after "=", else the next word (which may not be another option).
        const auto value = [&]() -> std::optional<std::string> {
            if (inlineValue) {
                return inlineValue;
            }
            // Only a double dash marks the next word as an option. "--seed -1" therefore takes
            // "-1" as its value, which the number check then refuses. Advancing i here keeps the
            // loop from reading the value again as an argument.
            if (i + 1 < args.size() && !args[i + 1].starts_with("--")) {
                return args[++i];
            }
            return std::nullopt;
        };

        if (word == "--careless" || word == "--stand-open" || word == "--stats" || word == "--verbose" ||
            word == "--dev") {
            // The last branch stands for --verbose, as the condition above admits just these five
            // words. A new switch has to be added in both places, or it would turn on verbose
            // output.
            bool& target = word == "--careless"     ? options.careless
                           : word == "--stand-open" ? options.standOpen
                           : word == "--stats"      ? options.stats
                           : word == "--dev"        ? options.dev
                                                    : options.verbose;
            if (!flag(target)) {
                return fail(std::string(word) + " takes no value");
            }
            continue;
        }
        // Names are checked before a value is taken, so a misspelt option is reported as unknown
        // and not as lacking a value. An option listed here also needs a branch below, or its
        // value would be read and dropped.
        if (word != "--data-dir" && word != "--level" && word != "--levels" && word != "--seed" && word != "--ads" &&
            word != "--script" && word != "--record" && word != "--max-seconds" && word != "--arcade-every") {
            return fail("unknown argument " + inQuotes(args[i]) + "; " + usage());
        }
        const std::string name(word);
        const std::optional<std::string> text = value();
        // Catches both a missing value and an empty one, as in "--level=".
        if (!text || text->empty()) {
            return fail(name + " needs a value");
        }
        if (name == "--data-dir") {
            options.dataDir = *text;
            dataDirGiven = true;
        } else if (name == "--level") {
            const auto n = wholeNumber<int>(*text);
            if (!n || *n < 1 || *n > kMaxLevelNumber) {
                return fail("--level must be a whole number from 1 to " + std::to_string(kMaxLevelNumber) + ", not " +
                            inQuotes(*text));
            }
            options.level = *n;
        } else if (name == "--levels") {
            const auto n = wholeNumber<int>(*text);
            if (!n || *n < 1 || *n > kMaxLevels) {
                return fail("--levels must be a whole number from 1 to " + std::to_string(kMaxLevels) + ", not " +
                            inQuotes(*text));
            }
            levels = *n;
        } else if (name == "--seed") {
            const auto n = wholeNumber<std::uint64_t>(*text);
            if (!n) {
                return fail("--seed must be a whole number from 0 to 18446744073709551615, not " + inQuotes(*text));
            }
            options.seed = *n;
        } else if (name == "--ads") {
            std::string error;
            // Parsed here only to refuse a bad name early; the text itself is what is kept.
            if (!sdk::AdBehaviour::parse(*text, &error)) {
                return fail("--ads must be one of " + std::string(sdk::AdBehaviour::acceptedNames()) + ", not " +
                            inQuotes(*text));
            }
            options.ads = *text;
        } else if (name == "--script") {
            options.script = *text;
        } else if (name == "--record") {
            options.record = *text;
        } else if (name == "--max-seconds") {
            const auto seconds = decimalNumber(*text);
            if (!seconds || *seconds <= 0.0f || *seconds > kMaxSecondsLimit) {
                return fail("--max-seconds must be a number of seconds above 0 and at most " +
                            std::to_string(static_cast<int>(kMaxSecondsLimit)) + ", not " + inQuotes(*text));
            }
            options.maxSeconds = *seconds;
        } else if (name == "--arcade-every") {
            const auto n = wholeNumber<int>(*text);
            if (!n || *n < 1 || *n > kMaxLevels) {
                return fail("--arcade-every must be a whole number from 1 to " + std::to_string(kMaxLevels) + ", not " +
                            inQuotes(*text));
            }
            options.arcadeEvery = *n;
        }
    }

    // When an option is repeated the last value stands, and these conflicts are judged on the
    // final values.
    if (options.careless && options.standOpen) {
        return fail("--careless and --stand-open cannot be combined (standing in the open shoots no one)");
    }
    if (options.script && options.arcadeEvery) {
        return fail("--script replaces the autopilot; --arcade-every cannot be used with it");
    }
    if (options.script && (options.careless || options.standOpen)) {
        return fail("--script replaces the autopilot; --careless and --stand-open cannot be used with it");
    }
    if (options.script && options.record) {
        return fail("--record writes the autopilot's input; a run played from --script has it already");
    }
    // Settled after the loop because the default depends on --level: "--level 7" alone plays one
    // try, "--level 7 --levels 3" plays three in either order, and with neither option
    // kDefaultLevels applies.
    options.levels = levels.value_or(options.level ? 1 : kDefaultLevels);
    if (!dataDirGiven) {
        options.dataDir = defaultDataDir(environment);
        if (options.dataDir.empty()) {
            return fail("no data folder: set XDG_DATA_HOME or HOME, or pass --data-dir DIR");
        }
    }
    result.options = std::move(options);
    return result;
}

} // namespace app
