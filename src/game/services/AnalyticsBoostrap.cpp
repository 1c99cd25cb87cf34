/*
 * Makes the analytics app available once the SDK's dependency check has passed. Awake hands the
 * callback a slot, the callback fills it, and app() reads it under the same mutex. A null app
 * means that the check has not passed.
 */
#include "game/services/AnalyticsBoostrap.h"

#include "engine/ComponentRegistry.h"
#include "engine/Log.h"
#include "sdk/AnalyticsDependencies.h"

#include <mutex>

namespace game {

struct AnalyticsBoostrap::AppSlot {
    mutable std::mutex mutex;
    std::shared_ptr<sdk::AnalyticsApp> app;
};

void AnalyticsBoostrap::Awake() {
    _app = std::make_shared<AppSlot>();
    sdk::AnalyticsDependencies& dependencies = sdk::AnalyticsDependencies::current();
    std::shared_ptr<sdk::AnalyticsApp> defaultApp = dependencies.defaultApp();
    dependencies.checkAndFixDependenciesAsync([slot = _app, defaultApp](sdk::DependencyStatus status) {
        engine::Log::info("Analytics: dependency status ", static_cast<int>(status));
        if (status != sdk::DependencyStatus::Available) {
            engine::Log::error("Analytics: could not resolve all dependencies (status ", static_cast<int>(status), ")");
            return;
        }
        {
            // The lock covers just the pointer assignment, so the SDK call below does not hold up
            // readers.
            const std::lock_guard lock(slot->mutex);
            slot->app = defaultApp;
        }
        defaultApp->setSessionTimeout(SessionTimeoutSeconds);
        engine::Log::info("Analytics: ready");
    });
}

bool AnalyticsBoostrap::IsInitialized() const {
    return app() != nullptr;
}

std::shared_ptr<sdk::AnalyticsApp> AnalyticsBoostrap::app() const {
    // Before Awake there is no slot to lock.
    if (!_app) {
        return nullptr;
    }
    const std::lock_guard lock(_app->mutex);
    return _app->app;
}

} // namespace game

REGISTER_COMPONENT(game::AnalyticsBoostrap);
