#pragma once

#include "sdk/IAnalytics.h"

#include <memory>

namespace sdk {

// Where game code finds the current service implementations. The program installs the local stand-ins at
// start-up and tests install recording ones; until something is installed a silent service answers, so game
// code never tests for null. Main thread only.
class Services {
public:
    Services() = delete;

    [[nodiscard]] static IAnalytics& analytics() noexcept;
    // Null restores the silent default.
    static void setAnalytics(std::shared_ptr<IAnalytics> analytics) noexcept;
};

} // namespace sdk
