/*
 * Counts starts and keeps the latest settings and unscaled engine time, or 0.0 without an engine,
 * plus the ad-revenue flags.
 */
#include "sdk/AttributionSdk.h"

#include "engine/Engine.h"
#include "engine/Time.h"

namespace sdk {

void AttributionSdk::start(const Settings& settings) {
    settings_ = settings;
    ++starts_;
    startedAt_ = engine::Engine::exists() ? engine::Time::unscaledTimeAsDouble() : 0.0;
}

void AttributionSdk::startAdRevenue(bool debug) {
    adRevenue_ = true;
    adRevenueDebug_ = debug;
}

} // namespace sdk
