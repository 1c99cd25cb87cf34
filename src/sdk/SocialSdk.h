#pragma once

#include "sdk/StandIn.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace sdk {

// The local stand-in for the social SDK: initialisation with its two callbacks (answered on a later frame),
// app activation, app events (kept in order for tests) and an overlay that tests can raise and lower.
class SocialSdk : public std::enable_shared_from_this<SocialSdk> {
public:
    struct AppEvent {
        std::string name;
        std::optional<float> valueToSum;
        std::vector<std::pair<std::string, std::string>> parameters;
    };
    using InitCallback = std::function<void()>;
    using HideCallback = std::function<void(bool isGameShown)>;

    SocialSdk() = default;
    SocialSdk(const SocialSdk&) = delete;
    SocialSdk& operator=(const SocialSdk&) = delete;

    [[nodiscard]] static SocialSdk& current() { return Installed<SocialSdk>::get(); }
    static void install(std::shared_ptr<SocialSdk> sdk) { Installed<SocialSdk>::install(std::move(sdk)); }

    [[nodiscard]] bool isInitialized() const noexcept { return initialized_; }
    void init(InitCallback onInitialized, HideCallback onHideUnity);
    void activateApp() noexcept { ++activations_; }
    void logAppEvent(std::string name, std::optional<float> valueToSum,
                     std::vector<std::pair<std::string, std::string>> parameters);

    // Scripting.
    void setInitSucceeds(bool succeeds) noexcept { initSucceeds_ = succeeds; }
    // The overlay covers the game (isGameShown false) or goes away.
    void raiseOverlay(bool covering);

    [[nodiscard]] int activations() const noexcept { return activations_; }
    [[nodiscard]] const std::vector<AppEvent>& events() const noexcept { return events_; }

private:
    HideCallback onHide_;
    std::vector<AppEvent> events_;
    int activations_ = 0;
    bool initialized_ = false;
    bool initSucceeds_ = true;
};

} // namespace sdk
