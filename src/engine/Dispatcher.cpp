/*
 * Swaps the posted queue out under the lock and runs it unlocked, so work may itself post without
 * deadlock; a std::exception from one piece is logged and the rest still run.
 */
#include "engine/Dispatcher.h"

#include "engine/Log.h"

#include <exception>

namespace engine {

void Dispatcher::post(std::function<void()> work) {
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(work));
}

void Dispatcher::drain() {
    {
        std::lock_guard lock(mutex_);
        running_.swap(queue_);
    }
    for (auto& work : running_) {
        try {
            work();
        } catch (const std::exception& error) {
            Log::error("dispatched work failed: ", error.what());
        }
    }
    running_.clear();
}

std::size_t Dispatcher::pending() const {
    std::lock_guard lock(mutex_);
    return queue_.size();
}

} // namespace engine
