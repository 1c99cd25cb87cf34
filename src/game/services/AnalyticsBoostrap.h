#pragma once

#include "engine/Component.h"

#include <memory>

namespace sdk {
class AnalyticsApp;
}

namespace game {

// Starts the analytics SDK: checks its dependencies and sets the session time-out. The check's continuation runs
// on a worker thread, so it touches only the SDK and a shared slot, never this component (which may be gone).
class AnalyticsBoostrap final : public engine::Component {
public:
    static constexpr double SessionTimeoutSeconds = 5.0 * 60.0;

    void Awake() override;

    [[nodiscard]] bool IsInitialized() const;
    [[nodiscard]] std::shared_ptr<sdk::AnalyticsApp> app() const;

private:
    struct AppSlot;
    std::shared_ptr<AppSlot> _app;
};

} // namespace game
