#pragma once

namespace engine {

// Frame clock of the current engine. Time only moves when Engine::step moves it.
class Time {
public:
    // Seconds of game time this frame (the physics step inside a physics step).
    [[nodiscard]] static float scaledDelta() noexcept;
    [[nodiscard]] static float unscaledDelta() noexcept;
    // Game time since the engine started (the physics clock inside a physics step).
    [[nodiscard]] static float time() noexcept;
    [[nodiscard]] static float unscaledTime() noexcept;
    [[nodiscard]] static double timeAsDouble() noexcept;
    [[nodiscard]] static double unscaledTimeAsDouble() noexcept;
    [[nodiscard]] static float timeScale() noexcept;
    // Negative values are refused (kept at 0).
    static void setTimeScale(float scale) noexcept;
    // The physics step in game seconds (default 0.02); the game scales it together with slow motion.
    [[nodiscard]] static float fixedDelta() noexcept;
    static void setFixedDelta(float seconds) noexcept;
    [[nodiscard]] static int frameCount() noexcept;
    // Headless runs have no wall clock: this is the unscaled time the loop has advanced.
    [[nodiscard]] static float realtimeSinceStartup() noexcept;
    [[nodiscard]] static bool inFixedStep() noexcept;
};

namespace detail {
// The engine's side of the clock.
struct TimeState {
    double time = 0.0;
    double unscaledTime = 0.0;
    double fixedTime = 0.0;
    float delta = 0.0f;
    float unscaledDelta = 0.0f;
    float scale = 1.0f;
    float fixedDelta = 0.02f;
    int frameCount = 0;
    bool inFixedStep = false;
};
TimeState& timeState() noexcept;
} // namespace detail

} // namespace engine
