#pragma once

#include "engine/ObjectRegistry.h"
#include "engine/Routine.h"

#include <cstdint>
#include <vector>

namespace engine {

// Owns started routines and resumes them from the frame loop. Routines owned by a component carry its id
// so they end with its object; the engine's global runner also serves plain objects (owner left null).
class RoutineRunner {
public:
    RoutineRunner() = default;
    RoutineRunner(const RoutineRunner&) = delete;
    RoutineRunner& operator=(const RoutineRunner&) = delete;
    ~RoutineRunner();

    // Runs the routine up to its first suspension now; an empty handle when it finished (or failed) at once.
    RoutineHandle start(Routine routine, ObjectId owner = {});
    void stop(RoutineHandle handle) noexcept;
    void stopOwnedBy(ObjectId owner) noexcept;
    void stopAll() noexcept;
    [[nodiscard]] bool isRunning(RoutineHandle handle) const noexcept;
    [[nodiscard]] std::size_t count() const noexcept;

    // Frame-loop phases.
    void resumeFramePhase();
    void resumeEndOfFramePhase();

private:
    struct Entry {
        Routine::Handle root;
        ObjectId owner;
        std::uint32_t id = 0;
        bool running = false;
        bool stopRequested = false;
        // What the routine waits for, copied from its frame each time it suspends: a phase reads these beside
        // each other instead of visiting every routine's frame.
        WaitKind wait = WaitKind::None;
        int suspendFrame = 0;
        double until = 0.0;
    };
    void resume(std::size_t index);
    void finish(std::size_t index) noexcept;
    void compact() noexcept;
    [[nodiscard]] static bool due(const Entry& entry, int frame, double time, double realTime);
    // Takes the wait of a suspended routine into the bounds below.
    void noteWait(const Entry& entry) noexcept;

    std::vector<Entry> entries_;
    std::uint32_t lastId_ = 0;
    int depth_ = 0;
    bool dirty_ = false;
    bool endOfFrameWaits_ = false; // some routine may wait for the end of the frame
    // No timed wait ends before these (game and real time), and whether some routine waits for the next frame or a
    // condition: a frame in which nothing can be due passes over the routines without reading them.
    double timedUntil_ = 0.0;
    double realUntil_ = 0.0;
    bool untimedWaits_ = true;
};

} // namespace engine
