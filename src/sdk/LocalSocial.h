#pragma once

#include "engine/RecentRecords.h"
#include "sdk/ISocial.h"
#include "sdk/LocalDelivery.h"

#include <vector>

namespace sdk {

// The local stand-in for the social SDK. initialize answers on a later frame (success unless scripted to fail);
// coverGame and uncoverGame play its overlay, which reaches the game through the visibility callback.
class LocalSocial final : public ISocial {
public:
    [[nodiscard]] bool isInitialized() const override { return initialized_; }
    void initialize(InitCallback onInitialized, VisibilityCallback onVisibility) override;
    void activateApp() override { ++activations_; }
    void logAppEvent(const SocialAppEvent& event) override { engine::keepRecent(events_, event); }

    void setInitFails(bool fails) noexcept { initFails_ = fails; }
    void coverGame();
    void uncoverGame();

    [[nodiscard]] int activations() const noexcept { return activations_; }
    [[nodiscard]] int initializeCalls() const noexcept { return initializeCalls_; }
    [[nodiscard]] const std::vector<SocialAppEvent>& events() const noexcept { return events_; }

private:
    void visibility(bool shown);

    VisibilityCallback visibility_;
    bool initialized_ = false;
    bool initFails_ = false;
    int activations_ = 0;
    int initializeCalls_ = 0;
    std::vector<SocialAppEvent> events_;
    LocalDelivery delivery_;
};

} // namespace sdk
