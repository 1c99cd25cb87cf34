#pragma once

#include <functional>
#include <memory>

namespace sdk {

// Runs work on the main thread through the current engine's dispatcher, on a later frame and no earlier than
// delaySeconds of unscaled engine time from now: how the stand-ins deliver SDK answers. Without a live engine
// the work is dropped with a log line (nothing could run it).
void deliverLater(double delaySeconds, std::function<void()> work);

// The process-wide slot of one stand-in: tests and the program install theirs; until then (and after
// install(nullptr)) a fresh default-scripted one answers. Main thread only.
template <class T> class Installed {
public:
    [[nodiscard]] static T& get() {
        std::shared_ptr<T>& current = slot();
        if (!current) {
            current = std::make_shared<T>();
        }
        return *current;
    }
    static void install(std::shared_ptr<T> value) noexcept { slot() = std::move(value); }

private:
    static std::shared_ptr<T>& slot() noexcept {
        static std::shared_ptr<T> current;
        return current;
    }
};

} // namespace sdk
