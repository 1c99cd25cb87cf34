/*
 * Answers clock queries from one shared TimeState, created on first use. While inFixedStep is set,
 * scaledDelta, time and timeAsDouble read the physics clock; the unscaled values ignore that flag.
 */
#include "engine/Time.h"

#include <algorithm>

namespace engine {

namespace detail {
TimeState& timeState() noexcept {
    static TimeState state;
    return state;
}
} // namespace detail

using detail::timeState;

float Time::scaledDelta() noexcept {
    const auto& s = timeState();
    return s.inFixedStep ? s.fixedDelta : s.delta;
}
float Time::unscaledDelta() noexcept {
    return timeState().unscaledDelta;
}
float Time::time() noexcept {
    // The clock is narrowed to float only on return. Near 100000 seconds a float moves in steps of
    // about 0.008, so long runs need timeAsDouble for short intervals.
    return static_cast<float>(timeAsDouble());
}
float Time::unscaledTime() noexcept {
    return static_cast<float>(timeState().unscaledTime);
}
double Time::timeAsDouble() noexcept {
    const auto& s = timeState();
    return s.inFixedStep ? s.fixedTime : s.time;
}
double Time::unscaledTimeAsDouble() noexcept {
    return timeState().unscaledTime;
}
float Time::timeScale() noexcept {
    return timeState().scale;
}
void Time::setTimeScale(float scale) noexcept {
    // std::max returns its first argument when the comparison fails, so NaN becomes 0 as well.
    timeState().scale = std::max(0.0f, scale);
}
float Time::fixedDelta() noexcept {
    return timeState().fixedDelta;
}
void Time::setFixedDelta(float seconds) noexcept {
    // A zero or negative step would spin the physics loop forever.
    timeState().fixedDelta = std::max(0.0001f, seconds);
}
int Time::frameCount() noexcept {
    return timeState().frameCount;
}
float Time::realtimeSinceStartup() noexcept {
    return static_cast<float>(timeState().unscaledTime);
}
bool Time::inFixedStep() noexcept {
    return timeState().inFixedStep;
}

} // namespace engine
