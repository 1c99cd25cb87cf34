#pragma once

#include <mutex>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

namespace app {

// Where the engine's log goes during a run: warnings and errors become lines of the program on its error
// stream; the game's developer lines (plain info) only when asked for. Lines logged off the main thread wait
// for the next flush() so the stream is only ever written from the main thread. Restores stderr when it goes.
class LogRoute {
public:
    LogRoute(std::ostream& err, bool developerLines);
    ~LogRoute();
    LogRoute(const LogRoute&) = delete;
    LogRoute& operator=(const LogRoute&) = delete;

    // Writes the lines other threads logged since the last flush. Main thread.
    void flush();

private:
    std::ostream& err_;
    bool developerLines_;
    std::thread::id mainThread_;
    std::mutex waitingMutex_;
    std::vector<std::string> waiting_;
};

} // namespace app
