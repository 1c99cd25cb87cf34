#pragma once

#include "engine/ObjectRegistry.h"

#include <coroutine>
#include <cstdint>
#include <functional>
#include <type_traits>
#include <utility>

namespace engine {

enum class WaitKind : std::uint8_t { None, GameTime, RealTime, NextFrame, EndOfFrame, Until };

// A timed behaviour: a coroutine that waits with the awaiters below and is resumed by the frame loop.
// Starting one runs it synchronously up to its first suspension, inside the caller's frame phase; after that
// it resumes in the routine phase (after Updates) or, for EndOfFrame, in the end-of-frame phase.
// Awaiting another Routine runs it nested (also synchronously up to its first wait) and continues when it ends.
class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct promise_type {
        promise_type* root = this;
        Handle continuation; // the routine awaiting this one
        Handle leaf;         // root only: the innermost frame to resume
        WaitKind wait = WaitKind::None;
        bool failed = false; // an exception escaped; the whole chain stops
        int suspendFrame = 0;
        double until = 0.0;
        std::function<bool()> predicate;

        Routine get_return_object() noexcept { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() const noexcept { return false; }
            std::coroutine_handle<> await_suspend(Handle self) noexcept {
                promise_type& promise = self.promise();
                if (promise.continuation && !promise.root->failed) {
                    promise.root->leaf = promise.continuation;
                    return promise.continuation;
                }
                return std::noop_coroutine();
            }
            void await_resume() const noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept;
    };

    Routine() noexcept = default;
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            reset();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { reset(); }

    [[nodiscard]] bool valid() const noexcept { return static_cast<bool>(handle_); }
    [[nodiscard]] Handle release() noexcept { return std::exchange(handle_, {}); }

    // Nested await.
    bool await_ready() const noexcept { return !handle_ || handle_.done(); }
    std::coroutine_handle<> await_suspend(Handle parent) noexcept {
        promise_type& child = handle_.promise();
        child.root = parent.promise().root;
        child.continuation = parent;
        child.root->leaf = handle_;
        return handle_;
    }
    void await_resume() const noexcept {}

private:
    explicit Routine(Handle handle) noexcept : handle_(handle) {}
    void reset() noexcept {
        if (handle_) {
            std::exchange(handle_, {}).destroy();
        }
    }
    Handle handle_;
};

namespace detail {
void suspendOn(Routine::promise_type& promise, WaitKind kind, double seconds) noexcept;
}

// Waits seconds of scaled game time (resumes on the first frame at or after the deadline, never the same frame).
struct Wait {
    float seconds = 0.0f;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        detail::suspendOn(h.promise(), WaitKind::GameTime, seconds);
    }
    void await_resume() const noexcept {}
};

// Waits seconds of unscaled time (ignores slow motion and a zero time scale).
struct WaitReal {
    float seconds = 0.0f;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        detail::suspendOn(h.promise(), WaitKind::RealTime, seconds);
    }
    void await_resume() const noexcept {}
};

// Resumes in the routine phase of the next frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept { detail::suspendOn(h.promise(), WaitKind::NextFrame, 0.0); }
    void await_resume() const noexcept {}
};

// Resumes after LateUpdates and tweens of this frame (the next frame's when already there).
struct EndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept { detail::suspendOn(h.promise(), WaitKind::EndOfFrame, 0.0); }
    void await_resume() const noexcept {}
};

// Resumes in the first routine phase, from the next frame on, in which the predicate holds.
//
// g++ 12 destroys a lambda that is a temporary of a co_await expression when the routine suspends, and again
// when the expression ends, so a captured shared_ptr, string or function would be freed twice. A temporary
// Until therefore only takes a predicate with nothing to destroy (captures of references, pointers, Refs,
// numbers); one that owns state is awaited from a named awaiter, which the compiler handles soundly:
//     Until ready{[done = std::make_shared<bool>()] { return *done; }};
//     co_await ready;
template <class F> class Until {
public:
    Until(F predicate) : predicate_(std::move(predicate)) {} // NOLINT(google-explicit-constructor)

    struct Awaiter {
        F* predicate;
        bool await_ready() const noexcept { return false; }
        void await_suspend(Routine::Handle h) {
            h.promise().root->predicate = std::move(*predicate);
            detail::suspendOn(h.promise(), WaitKind::Until, 0.0);
        }
        void await_resume() const noexcept {}
    };
    Awaiter operator co_await() & noexcept { return {&predicate_}; }
    // No overload for a temporary owning state: see above.
    Awaiter operator co_await() && noexcept requires std::is_trivially_destructible_v<F> { return {&predicate_}; }

private:
    F predicate_;
};
template <class F> Until(F) -> Until<F>;

// Identifies one started routine; stale handles are harmless.
struct RoutineHandle {
    std::uint32_t id = 0;
    [[nodiscard]] bool valid() const noexcept { return id != 0; }
    friend bool operator==(RoutineHandle, RoutineHandle) noexcept = default;
};

} // namespace engine
