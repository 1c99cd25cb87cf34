#include "engine/RoutineRunner.h"

#include "engine/Log.h"
#include "engine/Time.h"

#include <algorithm>
#include <exception>
#include <limits>

namespace engine {

namespace {
// Float frame deltas summed over a second land a hair short of whole numbers; this keeps Wait{1} at 60 frames.
constexpr double kTimeSlack = 1e-6;
} // namespace

void Routine::promise_type::unhandled_exception() noexcept {
    root->failed = true;
    try {
        throw;
    } catch (const std::exception& error) {
        Log::error("routine stopped by an error: ", error.what());
    } catch (...) {
        Log::error("routine stopped by an unknown error");
    }
}

namespace detail {
void suspendOn(Routine::promise_type& promise, WaitKind kind, double seconds) noexcept {
    Routine::promise_type& root = *promise.root;
    const auto& clock = timeState();
    root.wait = kind;
    root.suspendFrame = clock.frameCount;
    if (kind == WaitKind::GameTime) {
        root.until = clock.time + seconds;
    } else if (kind == WaitKind::RealTime) {
        root.until = clock.unscaledTime + seconds;
    }
    if (kind != WaitKind::Until) {
        root.predicate = nullptr;
    }
}
} // namespace detail

RoutineRunner::~RoutineRunner() {
    stopAll();
}

RoutineHandle RoutineRunner::start(Routine routine, ObjectId owner) {
    Routine::Handle root = routine.release();
    if (!root) {
        return {};
    }
    root.promise().leaf = root;
    std::uint32_t id = ++lastId_;
    if (id == 0) {
        id = ++lastId_;
    }
    entries_.push_back({root, owner, id, false, false});
    resume(entries_.size() - 1);
    // Look the entry up again: the first run may have started others (and grown the vector).
    for (const Entry& entry : entries_) {
        if (entry.id == id) {
            return entry.root ? RoutineHandle{id} : RoutineHandle{};
        }
    }
    return {};
}

void RoutineRunner::resume(std::size_t index) {
    Routine::Handle root = entries_[index].root;
    const std::uint32_t id = entries_[index].id;
    entries_[index].running = true;
    entries_[index].wait = WaitKind::None;
    root.promise().wait = WaitKind::None;
    ++depth_;
    root.promise().leaf.resume();
    // The resumed code may have started routines: find the entry again by id.
    if (index >= entries_.size() || entries_[index].id != id) {
        index = static_cast<std::size_t>(
            std::find_if(entries_.begin(), entries_.end(), [id](const Entry& e) { return e.id == id; }) -
            entries_.begin());
    }
    Entry& entry = entries_[index];
    entry.running = false;
    if (root.done() || root.promise().failed || entry.stopRequested) {
        finish(index);
    } else {
        const Routine::promise_type& waiting = root.promise();
        entry.wait = waiting.wait;
        entry.suspendFrame = waiting.suspendFrame;
        entry.until = waiting.until;
        endOfFrameWaits_ = endOfFrameWaits_ || entry.wait == WaitKind::EndOfFrame;
        noteWait(entry);
    }
    if (--depth_ == 0 && dirty_) {
        compact();
    }
}

void RoutineRunner::finish(std::size_t index) noexcept {
    Routine::Handle root = std::exchange(entries_[index].root, {});
    entries_[index].id = 0;
    dirty_ = true;
    if (root) {
        // Destroying the frame runs destructors of its locals (and of nested routines); they may stop others.
        root.destroy();
    }
}

void RoutineRunner::stop(RoutineHandle handle) noexcept {
    if (!handle.valid()) {
        return;
    }
    ++depth_;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].id == handle.id) {
            if (entries_[i].running) {
                entries_[i].stopRequested = true; // destroyed once it suspends
            } else {
                finish(i);
            }
            break;
        }
    }
    if (--depth_ == 0 && dirty_) {
        compact();
    }
}

void RoutineRunner::stopOwnedBy(ObjectId owner) noexcept {
    if (owner.isNull()) {
        return;
    }
    ++depth_;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].root && entries_[i].owner == owner) {
            if (entries_[i].running) {
                entries_[i].stopRequested = true;
            } else {
                finish(i);
            }
        }
    }
    if (--depth_ == 0 && dirty_) {
        compact();
    }
}

void RoutineRunner::stopAll() noexcept {
    ++depth_;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].root) {
            if (entries_[i].running) {
                entries_[i].stopRequested = true;
            } else {
                finish(i);
            }
        }
    }
    if (--depth_ == 0) {
        compact();
    }
}

bool RoutineRunner::isRunning(RoutineHandle handle) const noexcept {
    return handle.valid() && std::any_of(entries_.begin(), entries_.end(), [handle](const Entry& e) {
               return e.id == handle.id && e.root && !e.stopRequested;
           });
}

std::size_t RoutineRunner::count() const noexcept {
    return static_cast<std::size_t>(
        std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return e.root && !e.stopRequested; }));
}

bool RoutineRunner::due(const Entry& entry, int frame, double time, double realTime) {
    if (entry.suspendFrame >= frame) {
        return false;
    }
    switch (entry.wait) {
    case WaitKind::GameTime:
        return time + kTimeSlack >= entry.until;
    case WaitKind::RealTime:
        return realTime + kTimeSlack >= entry.until;
    case WaitKind::NextFrame:
        return true;
    case WaitKind::Until: {
        const Routine::promise_type& promise = entry.root.promise();
        return !promise.predicate || promise.predicate();
    }
    case WaitKind::None:
    case WaitKind::EndOfFrame:
        return false;
    }
    return false;
}

void RoutineRunner::noteWait(const Entry& entry) noexcept {
    switch (entry.wait) {
    case WaitKind::GameTime:
        timedUntil_ = std::min(timedUntil_, entry.until);
        break;
    case WaitKind::RealTime:
        realUntil_ = std::min(realUntil_, entry.until);
        break;
    case WaitKind::NextFrame:
    case WaitKind::Until:
        untimedWaits_ = true;
        break;
    case WaitKind::None:
    case WaitKind::EndOfFrame:
        break;
    }
}

void RoutineRunner::resumeFramePhase() {
    const auto& clock = detail::timeState();
    const int frame = clock.frameCount;
    if (!untimedWaits_ && clock.time + kTimeSlack < timedUntil_ && clock.unscaledTime + kTimeSlack < realUntil_) {
        return;
    }
    // Gathered afresh from the routines that stay waiting, and from those that suspend while this phase runs.
    timedUntil_ = std::numeric_limits<double>::infinity();
    realUntil_ = std::numeric_limits<double>::infinity();
    untimedWaits_ = false;
    // Routines started during this phase are appended and have already run this frame.
    const std::size_t count = entries_.size();
    ++depth_; // no compaction while indices are walked
    for (std::size_t i = 0; i < count && i < entries_.size(); ++i) {
        Entry& entry = entries_[i];
        if (!entry.root || entry.running || entry.stopRequested) {
            continue;
        }
        bool ready = false;
        if (entry.wait == WaitKind::GameTime) {
            // Most routines sit on a timed wait: decided here, without a call per routine.
            ready = entry.suspendFrame < frame && clock.time + kTimeSlack >= entry.until;
        } else {
            try {
                ready = due(entry, frame, clock.time, clock.unscaledTime);
            } catch (const std::exception& error) {
                Log::error("routine wait condition failed: ", error.what());
                finish(i);
                continue;
            }
        }
        if (ready) {
            resume(i);
        } else {
            noteWait(entries_[i]); // a condition may have started routines and moved the entries
        }
    }
    if (--depth_ == 0 && dirty_) {
        compact();
    }
}

void RoutineRunner::resumeEndOfFramePhase() {
    if (!endOfFrameWaits_) {
        return;
    }
    // Set again by every routine that suspends on the end of a frame from here on (this phase's ones included).
    endOfFrameWaits_ = false;
    const std::size_t count = entries_.size();
    ++depth_; // no compaction while indices are walked
    for (std::size_t i = 0; i < count && i < entries_.size(); ++i) {
        Entry& entry = entries_[i];
        if (!entry.root || entry.stopRequested) {
            continue;
        }
        if (entry.running) {
            // Suspends later, outside this walk, and keeps its wait for the next frame's end.
            endOfFrameWaits_ = true;
            continue;
        }
        // Each routine resumes at most once here; one that waits again gets the next frame's end.
        if (entry.wait == WaitKind::EndOfFrame) {
            resume(i);
        }
    }
    if (--depth_ == 0 && dirty_) {
        compact();
    }
}

void RoutineRunner::compact() noexcept {
    std::erase_if(entries_, [](const Entry& e) { return !e.root; });
    dirty_ = false;
}

} // namespace engine
