/*
 * Keeps the start parameters and flags in memory; a refused start leaves the earlier keys and
 * started state untouched.
 */
#include "sdk/LocalAttribution.h"

#include "engine/Log.h"

namespace sdk {

void LocalAttribution::start(const std::string& devKey, const std::string& appId) {
    // Counted before the check, so refused starts show in startCalls too.
    ++startCalls_;
    if (devKey.empty() || appId.empty()) {
        engine::Log::error("attribution: start without a dev key or app id; the SDK stays off");
        return;
    }
    devKey_ = devKey;
    appId_ = appId;
    started_ = true;
}

void LocalAttribution::startAdRevenue(bool debug) {
    adRevenueStarted_ = true;
    adRevenueDebug_ = debug;
}

} // namespace sdk
