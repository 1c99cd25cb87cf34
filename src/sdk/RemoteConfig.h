#pragma once

#include "sdk/StandIn.h"

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>

namespace sdk {

enum class FetchStatus { Success = 0, Failure = 1, Pending = 2 };

// How the next fetch answers (scripted).
enum class FetchOutcome {
    Success,      // values arrive, status Success
    Failure,      // the fetch completes with status Failure
    NotCompleted, // the callback comes with an unfinished task
    Never         // no answer at all
};

// The local stand-in for the remote-configuration SDK: defaults, one fetch with a scripted delay and outcome,
// activation of what was fetched, and values as text. Every answer comes on the main thread on a later frame;
// answers still on the way when the stand-in goes are dropped (keep it in a shared_ptr).
class RemoteConfig : public std::enable_shared_from_this<RemoteConfig> {
public:
    using Value = std::variant<int, double, bool, std::string>;
    using Values = std::map<std::string, Value, std::less<>>;

    RemoteConfig() = default;
    RemoteConfig(const RemoteConfig&) = delete;
    RemoteConfig& operator=(const RemoteConfig&) = delete;

    [[nodiscard]] static RemoteConfig& current() { return Installed<RemoteConfig>::get(); }
    static void install(std::shared_ptr<RemoteConfig> config) { Installed<RemoteConfig>::install(std::move(config)); }

    void setDefaultsAsync(Values defaults, std::function<void()> done);
    // cacheAgeSeconds: nullopt keeps the SDK's own cache age; 0 fetches fresh. done(completed).
    void fetchAsync(std::optional<double> cacheAgeSeconds, std::function<void(bool completed)> done);
    // Makes the fetched values the active ones; done(changed).
    void activateAsync(std::function<void(bool changed)> done);
    [[nodiscard]] FetchStatus lastFetchStatus() const noexcept { return status_; }
    [[nodiscard]] std::chrono::system_clock::time_point lastFetchTime() const noexcept { return fetchTime_; }
    // The active value as text (activated remote value, else the default); nullopt when the key has none.
    [[nodiscard]] std::optional<std::string> getValue(std::string_view key) const;

    // Scripting.
    void setRemoteValues(Values values) { remote_ = std::move(values); }
    void setFetchOutcome(FetchOutcome outcome, double delaySeconds) {
        outcome_ = outcome;
        fetchDelay_ = delaySeconds;
    }
    void setDefaultsDelay(double seconds) noexcept { defaultsDelay_ = seconds; }
    // A lookup that fails as a broken SDK would: getValue throws std::runtime_error with the text.
    void setLookupFailure(std::optional<std::string> message) { lookupFailure_ = std::move(message); }

    // What the game asked.
    [[nodiscard]] int fetchCount() const noexcept { return fetches_; }
    [[nodiscard]] std::optional<double> lastCacheAge() const noexcept { return lastCacheAge_; }
    [[nodiscard]] bool activated() const noexcept { return activated_; }
    [[nodiscard]] const Values& defaults() const noexcept { return defaults_; }

    [[nodiscard]] static std::string toText(const Value& value);

private:
    Values defaults_;
    Values remote_;
    Values fetched_;
    Values active_;
    FetchOutcome outcome_ = FetchOutcome::Success;
    FetchStatus status_ = FetchStatus::Pending;
    std::chrono::system_clock::time_point fetchTime_{};
    std::optional<std::string> lookupFailure_;
    std::optional<double> lastCacheAge_;
    double fetchDelay_ = 0.5;
    double defaultsDelay_ = 0.0;
    int fetches_ = 0;
    bool activated_ = false;
};

} // namespace sdk
