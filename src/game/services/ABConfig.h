#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "game/services/ABConfigKeys.h"
#include "sdk/RemoteConfig.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class ComponentDescriptor;
}

namespace game {

// The remote-configuration client of the loader scene: registers the defaults, sends one fetch, activates it only
// when it came back within fetchTimeout, and publishes one loading result that the loader waits for.
// Times are taken from the engine's unscaled clock, so a change of the device's date or time cannot stall the
// loader or cut its wait short.
class ABConfig final : public engine::Component {
public:
    enum class LoadingResultType { FetchedAndActivated = 0, DefaultsSet = 1 };
    using LoadingCompleted = std::function<void(LoadingResultType)>;

    static inline engine::Ref<ABConfig> Instance;

    static void describe(engine::ComponentDescriptor& descriptor);

    void Awake() override;
    void Start() override;

    [[nodiscard]] bool IsDefaultsSet() const noexcept { return isDefaultsSet_; }
    [[nodiscard]] bool IsFetchedAndActivated() const noexcept { return isFetchedAndActivated_; }
    [[nodiscard]] std::optional<LoadingResultType> LoadingResult() const noexcept { return loadingResult_; }

    // At once when the result is known, else when it is decided. Every subscriber hears exactly one result.
    void SubscribeToLoadingCompleted(LoadingCompleted callback);

    // The first call per key asks the SDK and caches; a failed lookup logs and returns the default.
    [[nodiscard]] int GetInt(ABConfigKeys key);
    [[nodiscard]] float GetFloat(ABConfigKeys key);
    [[nodiscard]] std::string GetString(ABConfigKeys key);
    [[nodiscard]] bool GetBool(ABConfigKeys key);

    bool zeroCacheTimeSpan = false;
    float fetchTimeout = 2.0f;
    // Unscaled engine seconds: creation until the fetch is sent, then the moment it was sent.
    double lastTimeFetchSent = 0.0;

private:
    void sendFetch();
    void fetchComplete(bool completed);
    void notifyLoadingCompleted(LoadingResultType result);
    engine::Routine loadingResultRoutine();
    [[nodiscard]] bool timedOut() const noexcept;
    [[nodiscard]] std::optional<sdk::RemoteConfig::Value> cached(ABConfigKeys key) const;
    [[nodiscard]] sdk::RemoteConfig::Value defaultValue(ABConfigKeys key) const;
    [[nodiscard]] std::string lookup(ABConfigKeys key) const;

    std::vector<LoadingCompleted> onLoadingCompleted;
    std::map<ABConfigKeys, sdk::RemoteConfig::Value> cachedValues;
    std::optional<LoadingResultType> loadingResult_;
    bool isDefaultsSet_ = false;
    bool isFetchedAndActivated_ = false;
    bool notified_ = false;
    bool inCharge_ = false; // false for a second copy, which does nothing
};

} // namespace game
