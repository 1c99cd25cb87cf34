#pragma once

#include <functional>
#include <mutex>
#include <vector>

namespace engine {

// Main-thread queue: any thread may post, the frame loop runs the posted work at the start of the next frame.
class Dispatcher {
public:
    Dispatcher() = default;
    Dispatcher(const Dispatcher&) = delete;
    Dispatcher& operator=(const Dispatcher&) = delete;

    void post(std::function<void()> work);
    // Runs what was posted before the call; work posted while draining waits for the next drain.
    void drain();
    [[nodiscard]] std::size_t pending() const;

private:
    mutable std::mutex mutex_;
    std::vector<std::function<void()>> queue_;
    std::vector<std::function<void()>> running_;
};

} // namespace engine
