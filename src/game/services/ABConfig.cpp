/*
 * Brings remote settings into the game and serves them as typed values. Awake registers the
 * defaults, their callback sends the fetch, and a successful fetch is activated if it is still in
 * time. Meanwhile the routine started in Start watches the activation flag and the clock, and
 * settles on remote values or defaults. Both paths report through notifyLoadingCompleted. The
 * getters work on their own: they look in cachedValues, then ask the SDK, then fall back to the
 * default table.
 */
#include "game/services/ABConfig.h"

#include "engine/ComponentRegistry.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Strings.h"
#include "engine/Time.h"
#include "game/level/MyDebug.h"
#include "game/level/StaticSetting.h"
#include "game/services/ABConfigDefaults.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <ctime>
#include <stdexcept>

namespace game {

namespace {

double now() noexcept {
    return engine::Time::unscaledTimeAsDouble();
}

// Blank text gives an empty string, which GetInt and GetFloat reject and GetBool reads as false.
std::string trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) {
        return {};
    }
    const auto last = text.find_last_not_of(" \t\r\n");
    return std::string(text.substr(first, last - first + 1));
}

using engine::lower;

std::string utcText(std::chrono::system_clock::time_point time) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(time);
    std::tm parts{};
    gmtime_r(&seconds, &parts);
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y-%m-%d %H:%M:%S", &parts);
    return buffer;
}

// Tries the exact type first, then converts between numbers, and returns the fallback when nothing
// fits. A whole 8 asked for as float gives 8.0, and as bool gives true. std::get_if compiles only
// for a type the variant holds, so float skips the exact match and arrives through int or double.
template <class T> T valueAs(const sdk::RemoteConfig::Value& value, T fallback) {
    if constexpr (!std::is_same_v<T, float>) {
        if (const T* exact = std::get_if<T>(&value)) {
            return *exact;
        }
    }
    if constexpr (std::is_arithmetic_v<T>) {
        if (const int* whole = std::get_if<int>(&value)) {
            return static_cast<T>(*whole);
        }
        if (const double* real = std::get_if<double>(&value)) {
            return static_cast<T>(*real);
        }
    }
    if constexpr (std::is_same_v<T, std::string>) {
        return sdk::RemoteConfig::toText(value);
    }
    return fallback;
}

} // namespace

void ABConfig::describe(engine::ComponentDescriptor& descriptor) {
    descriptor.field("zeroCacheTimeSpan", &ABConfig::zeroCacheTimeSpan).field("fetchTimeout", &ABConfig::fetchTimeout);
}

void ABConfig::Awake() {
    // Returning here leaves inCharge_ false, so Start does not launch a second waiting routine,
    // and Instance keeps pointing at the first object.
    if (Instance && Instance.get() != this) {
        engine::Log::error("ABConfig: a second remote-configuration object was created; the first one stays in charge");
        return;
    }
    inCharge_ = true;
    engine::dontDestroyOnLoad(gameObject());
    Instance = engine::Ref<ABConfig>(*this);
    cachedValues.clear();
    sdk::RemoteConfig::Values defaults = ABConfigDefaults::GetDefaultValues();
    // The clock starts here, before the fetch, so the routine's time limit also covers a defaults
    // callback that is late or does not come.
    lastTimeFetchSent = now();
    zeroCacheTimeSpan = StaticSetting::runTime().DevMenuEnable;
    const engine::Ref<ABConfig> self(*this);
    sdk::RemoteConfig::current().setDefaultsAsync(std::move(defaults), [self] {
        if (ABConfig* config = self.get()) {
            config->isDefaultsSet_ = true;
            config->sendFetch();
        }
    });
}

void ABConfig::Start() {
    if (inCharge_) {
        startRoutine(loadingResultRoutine());
    }
}

// Restarts the time limit at the moment of sending: with Awake at 10.0 s, defaults ready at 11.5 s
// and a 2 s limit, the deadline moves from 12.0 to 13.5 s. A cache age of 0.0 is requested when
// zeroCacheTimeSpan is set; otherwise the age is left unspecified.
void ABConfig::sendFetch() {
    const engine::Ref<ABConfig> self(*this);
    const std::optional<double> cacheAge = zeroCacheTimeSpan ? std::optional<double>(0.0) : std::nullopt;
    sdk::RemoteConfig::current().fetchAsync(cacheAge, [self](bool completed) {
        if (ABConfig* config = self.get()) {
            config->fetchComplete(completed);
        }
    });
    lastTimeFetchSent = now();
}

// Failure paths just log. They need no notification, because the waiting routine reports
// DefaultsSet once the limit has passed.
void ABConfig::fetchComplete(bool completed) {
    if (!completed) {
        MyDebug::LogError("Retrieval hasn't finished.");
        return;
    }
    sdk::RemoteConfig& sdk = sdk::RemoteConfig::current();
    if (sdk.lastFetchStatus() != sdk::FetchStatus::Success) {
        MyDebug::LogError(std::string("FetchComplete was unsuccessful\nLastFetchStatus: ") +
                          (sdk.lastFetchStatus() == sdk::FetchStatus::Failure ? "Failure" : "Pending"));
        return;
    }
    if (timedOut()) {
        return; // too late: the defaults stay in force
    }
    const engine::Ref<ABConfig> self(*this);
    sdk.activateAsync([self](bool) {
        ABConfig* config = self.get();
        if (config == nullptr) {
            return;
        }
        config->isFetchedAndActivated_ = true;
        config->notifyLoadingCompleted(LoadingResultType::FetchedAndActivated);
        MyDebug::Log("Remote data loaded and ready for use. Last fetch time " +
                     utcText(sdk::RemoteConfig::current().lastFetchTime()) + ".");
    });
}

bool ABConfig::timedOut() const noexcept {
    return now() - lastTimeFetchSent >= static_cast<double>(fetchTimeout);
}

engine::Routine ABConfig::loadingResultRoutine() {
    co_await engine::NextFrame{};
    while (!loadingResult_) {
        // Activation is tested before the clock, so values activated by the frame of the deadline
        // still count as fetched.
        if (isFetchedAndActivated_) {
            loadingResult_ = LoadingResultType::FetchedAndActivated;
        } else if (timedOut()) {
            loadingResult_ = LoadingResultType::DefaultsSet;
        } else {
            co_await engine::NextFrame{};
        }
    }
    notifyLoadingCompleted(*loadingResult_);
}

// The activation and the routine may both report; subscribers hear the first of them only.
void ABConfig::notifyLoadingCompleted(LoadingResultType result) {
    if (notified_) {
        return;
    }
    notified_ = true;
    // The list is moved out first so that a listener that subscribes during the loop cannot
    // invalidate the iteration.
    std::vector<LoadingCompleted> listeners = std::move(onLoadingCompleted);
    onLoadingCompleted.clear();
    for (const LoadingCompleted& listener : listeners) {
        if (listener) {
            listener(result);
        }
    }
}

void ABConfig::SubscribeToLoadingCompleted(LoadingCompleted callback) {
    if (!callback) {
        return;
    }
    if (loadingResult_) {
        callback(*loadingResult_);
        return;
    }
    onLoadingCompleted.push_back(std::move(callback));
}

std::optional<sdk::RemoteConfig::Value> ABConfig::cached(ABConfigKeys key) const {
    if (const auto found = cachedValues.find(key); found != cachedValues.end()) {
        return found->second;
    }
    return std::nullopt;
}

// Fills the table on demand, so a getter also has its fallback when it runs before Awake. A key
// without an entry yields the integer 0.
sdk::RemoteConfig::Value ABConfig::defaultValue(ABConfigKeys key) const {
    if (ABConfigDefaults::Dictionary().empty()) {
        (void)ABConfigDefaults::GetDefaultValues();
    }
    const auto& defaults = ABConfigDefaults::Dictionary();
    const auto found = defaults.find(key);
    return found != defaults.end() ? found->second : sdk::RemoteConfig::Value(0);
}

// Throws on a missing value so that the getters handle it in the same catch as malformed text.
std::string ABConfig::lookup(ABConfigKeys key) const {
    const std::optional<std::string> text = sdk::RemoteConfig::current().getValue(keyName(key));
    if (!text) {
        throw std::runtime_error(std::string("no value for ") + std::string(keyName(key)));
    }
    return *text;
}

// Accepts a whole decimal number with blanks around it: ' 8 ' gives 8, while '8.5' stops at the
// point and is rejected. A failed read is not cached, so the next call asks the SDK again.
int ABConfig::GetInt(ABConfigKeys key) {
    if (auto value = cached(key)) {
        return valueAs<int>(*value, 0);
    }
    try {
        const std::string text = trimmed(lookup(key));
        long long parsed = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed);
        // parsed is wider than int, so the bounds are checked before the casts below: 3000000000
        // parses but is rejected.
        if (text.empty() || error != std::errc() || end != text.data() + text.size() || parsed < INT32_MIN ||
            parsed > INT32_MAX) {
            throw std::runtime_error("'" + text + "' is not an integer");
        }
        cachedValues[key] = static_cast<int>(parsed);
        return static_cast<int>(parsed);
    } catch (const std::exception& failure) {
        MyDebug::LogError(std::string("AB GetInt error:") + failure.what());
        return valueAs<int>(defaultValue(key), 0);
    }
}

float ABConfig::GetFloat(ABConfigKeys key) {
    if (auto value = cached(key)) {
        return valueAs<float>(*value, 0.0f);
    }
    try {
        const std::string text = trimmed(lookup(key));
        float parsed = 0.0f;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed);
        if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
            throw std::runtime_error("'" + text + "' is not a number");
        }
        // Stored as double, which holds a float exactly; a later call gets it back through the
        // double branch of valueAs.
        cachedValues[key] = static_cast<double>(parsed);
        return parsed;
    } catch (const std::exception& failure) {
        MyDebug::LogError(std::string("AB GetFloat error:") + failure.what());
        return valueAs<float>(defaultValue(key), 0.0f);
    }
}

std::string ABConfig::GetString(ABConfigKeys key) {
    if (auto value = cached(key)) {
        return valueAs<std::string>(*value, {});
    }
    try {
        // Unlike the other getters, this one keeps the text as received, blanks included, and has
        // no format to reject.
        std::string text = lookup(key);
        cachedValues[key] = text;
        return text;
    } catch (const std::exception& failure) {
        MyDebug::LogError(std::string("AB GetString error:") + failure.what());
        return valueAs<std::string>(defaultValue(key), {});
    }
}

bool ABConfig::GetBool(ABConfigKeys key) {
    if (auto value = cached(key)) {
        return valueAs<bool>(*value, false);
    }
    try {
        const std::string text = lower(trimmed(lookup(key)));
        bool parsed = false;
        // Case does not matter after lower. Empty text counts as false, whereas an unlisted word
        // such as 'maybe' falls back to the default.
        if (text == "1" || text == "true" || text == "t" || text == "yes" || text == "y" || text == "on") {
            parsed = true;
        } else if (!(text == "0" || text == "false" || text == "f" || text == "no" || text == "n" || text == "off" ||
                     text.empty())) {
            throw std::runtime_error("'" + text + "' is not a boolean");
        }
        cachedValues[key] = parsed;
        return parsed;
    } catch (const std::exception& failure) {
        MyDebug::LogError(std::string("AB GetBool error:") + failure.what());
        const sdk::RemoteConfig::Value fallback = defaultValue(key);
        if (const int* number = std::get_if<int>(&fallback)) {
            return *number != 0;
        }
        return valueAs<bool>(fallback, false);
    }
}

} // namespace game

REGISTER_COMPONENT(game::ABConfig);
