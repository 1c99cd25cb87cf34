/*
 * Runs each continuation on a new thread of its own and keeps the thread until waitForWorkers() or
 * the destructor joins it.
 */
#include "sdk/AnalyticsDependencies.h"

namespace sdk {

AnalyticsDependencies::~AnalyticsDependencies() {
    waitForWorkers();
}

void AnalyticsDependencies::checkAndFixDependenciesAsync(std::function<void(DependencyStatus)> continuation) {
    const std::lock_guard lock(mutex_);
    workers_.emplace_back([this, continuation = std::move(continuation)] {
        {
            const std::lock_guard inner(mutex_);
            lastThread_ = std::this_thread::get_id();
        }
        if (continuation) {
            // The status is read when the worker gets here, not when the check was requested.
            continuation(status_.load());
        }
    });
}

void AnalyticsDependencies::waitForWorkers() {
    std::vector<std::thread> joining;
    {
        const std::lock_guard lock(mutex_);
        // Joining happens after the lock is released, because a worker needs the same mutex to
        // finish.
        joining.swap(workers_);
    }
    for (std::thread& worker : joining) {
        if (worker.joinable()) {
            worker.join();
        }
    }
}

std::thread::id AnalyticsDependencies::continuationThread() const {
    const std::lock_guard lock(mutex_);
    return lastThread_;
}

} // namespace sdk
