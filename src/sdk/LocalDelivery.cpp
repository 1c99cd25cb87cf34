/*
 * Delays work by passing a shared Pending record through the engine's dispatcher, turn after turn,
 * until its frame and time conditions hold. post fills the record and hands it to schedule.
 */
#include "sdk/LocalDelivery.h"

#include "engine/Engine.h"
#include "engine/Time.h"

#include <utility>

namespace sdk {
namespace {

struct Pending {
    std::weak_ptr<int> owner;
    double due = 0.0;
    int postedFrame = 0;
    std::function<void()> work;
};

// Re-posts itself each frame until due: the dispatcher runs work posted while it drains on the next drain.
void schedule(std::shared_ptr<Pending> pending) {
    if (!engine::Engine::exists()) {
        return;
    }
    engine::Engine::current().dispatcher().post([pending = std::move(pending)]() mutable {
        if (pending->owner.expired()) {
            return;
        }
        // Both conditions must hold: work posted in frame 7 with delay 0 is already due, yet waits
        // until frameCount is at least 8.
        const bool later = engine::Time::frameCount() > pending->postedFrame;
        if (!later || engine::Time::unscaledTimeAsDouble() < pending->due) {
            schedule(std::move(pending));
            return;
        }
        std::function<void()> work = std::move(pending->work);
        work();
    });
}

} // namespace

void LocalDelivery::post(float delaySeconds, std::function<void()> work) const {
    auto pending = std::make_shared<Pending>();
    pending->owner = alive_;
    pending->due =
        engine::Time::unscaledTimeAsDouble() + static_cast<double>(delaySeconds > 0.0f ? delaySeconds : 0.0f);
    pending->postedFrame = engine::Time::frameCount();
    pending->work = std::move(work);
    schedule(std::move(pending));
}

void LocalDelivery::cancelAll() {
    // Replacing the one strong reference expires the owner of the records queued before; later
    // posts watch the new token.
    alive_ = std::make_shared<int>(0);
}

} // namespace sdk
