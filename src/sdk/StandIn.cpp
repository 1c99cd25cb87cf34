#include "sdk/StandIn.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Time.h"

namespace sdk {

namespace {

void postUntilDue(double due, std::function<void()> work) {
    if (!engine::Engine::exists()) {
        engine::Log::warning("sdk: an answer was dropped, no engine is running");
        return;
    }
    engine::Engine::current().dispatcher().post([due, work = std::move(work)]() mutable {
        // The dispatcher runs work posted while draining at the next drain, so a repost waits one frame.
        if (engine::Time::unscaledTimeAsDouble() + 1e-9 < due) {
            postUntilDue(due, std::move(work));
            return;
        }
        work();
    });
}

} // namespace

void deliverLater(double delaySeconds, std::function<void()> work) {
    const double now = engine::Engine::exists() ? engine::Time::unscaledTimeAsDouble() : 0.0;
    postUntilDue(now + (delaySeconds > 0.0 ? delaySeconds : 0.0), std::move(work));
}

} // namespace sdk
