#pragma once

#include "sdk/StandIn.h"

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace sdk {

enum class DependencyStatus { Available = 0, UnavailableDisabled = 1, UnavailableInvalid = 2, UnavailableMissing = 3 };

// The analytics SDK's default application object; safe to use from any thread.
class AnalyticsApp {
public:
    void setSessionTimeout(double seconds) noexcept { sessionTimeout_.store(seconds); }
    [[nodiscard]] double sessionTimeout() const noexcept { return sessionTimeout_.load(); }

private:
    std::atomic<double> sessionTimeout_{0.0};
};

// The local stand-in for the analytics SDK's dependency check. As on the device, the continuation runs on a
// worker thread, never on the main thread; the stand-in joins its workers when it goes (or on waitForWorkers).
class AnalyticsDependencies {
public:
    AnalyticsDependencies() = default;
    AnalyticsDependencies(const AnalyticsDependencies&) = delete;
    AnalyticsDependencies& operator=(const AnalyticsDependencies&) = delete;
    ~AnalyticsDependencies();

    [[nodiscard]] static AnalyticsDependencies& current() { return Installed<AnalyticsDependencies>::get(); }
    static void install(std::shared_ptr<AnalyticsDependencies> deps) {
        Installed<AnalyticsDependencies>::install(std::move(deps));
    }

    void checkAndFixDependenciesAsync(std::function<void(DependencyStatus)> continuation);
    [[nodiscard]] std::shared_ptr<AnalyticsApp> defaultApp() const noexcept { return app_; }

    void setStatus(DependencyStatus status) noexcept { status_.store(status); }
    void waitForWorkers();
    // The id of the thread the last continuation ran on (tests check it is not the main thread).
    [[nodiscard]] std::thread::id continuationThread() const;

private:
    std::shared_ptr<AnalyticsApp> app_ = std::make_shared<AnalyticsApp>();
    std::atomic<DependencyStatus> status_{DependencyStatus::Available};
    mutable std::mutex mutex_;
    std::vector<std::thread> workers_;
    std::thread::id lastThread_;
};

} // namespace sdk
