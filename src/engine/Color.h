/*
 * A plain colour value with named constants and exact comparison; channels are stored as given,
 * without clamping.
 */
#pragma once

namespace engine {

// Linear RGBA, each 0..1.
struct Color {
    // A default Color is opaque white, not clear.
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;

    friend constexpr bool operator==(const Color&, const Color&) noexcept = default;

    static constexpr Color white() noexcept { return {1.0f, 1.0f, 1.0f, 1.0f}; }
    static constexpr Color black() noexcept { return {0.0f, 0.0f, 0.0f, 1.0f}; }
    static constexpr Color red() noexcept { return {1.0f, 0.0f, 0.0f, 1.0f}; }
    static constexpr Color green() noexcept { return {0.0f, 1.0f, 0.0f, 1.0f}; }
    static constexpr Color blue() noexcept { return {0.0f, 0.0f, 1.0f, 1.0f}; }
    // Slightly warmer than pure yellow: green is 235/255 and blue 4/255, so it does not equal {1,
    // 1, 0, 1}.
    static constexpr Color yellow() noexcept { return {1.0f, 0.92156863f, 0.015686275f, 1.0f}; }
    static constexpr Color clear() noexcept { return {0.0f, 0.0f, 0.0f, 0.0f}; }
};

} // namespace engine
