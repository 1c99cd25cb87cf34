/*
 * Produces repeatable pseudo-random numbers from four 32-bit words of state. reseed() fills them
 * from one seed, next() steps them and returns 32 bits, and the other draws are arithmetic on
 * next(). The static Random calls forward to the current engine's source and share its sequence,
 * so an added or reordered draw changes what later callers get for the same seed.
 */
#include "engine/Random.h"

#include "engine/Engine.h"

#include <cmath>

namespace engine {

namespace {
std::uint64_t splitMix(std::uint64_t& state) noexcept {
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
// k must stay between 1 and 31: 0 would shift by the full 32 bits, which is undefined in C++.
std::uint32_t rotl(std::uint32_t x, int k) noexcept {
    return (x << k) | (x >> (32 - k));
}
} // namespace

// An all-zero state would give zeros for ever. splitMix() maps different states to different
// values, so its two outputs cannot both be 0 and seed 0 works too.
void RandomSource::reseed(std::uint64_t seed) noexcept {
    std::uint64_t state = seed;
    for (int i = 0; i < 4; i += 2) {
        const std::uint64_t value = splitMix(state);
        state_[i] = static_cast<std::uint32_t>(value);
        state_[i + 1] = static_cast<std::uint32_t>(value >> 32);
    }
}

std::uint32_t RandomSource::next() noexcept {
    const std::uint32_t result = rotl(state_[1] * 5, 7) * 9;
    const std::uint32_t t = state_[1] << 9;
    state_[2] ^= state_[0];
    state_[3] ^= state_[1];
    state_[1] ^= state_[2];
    state_[0] ^= state_[3];
    state_[2] ^= t;
    state_[3] = rotl(state_[3], 11);
    return result;
}

int RandomSource::range(int min, int maxExclusive) noexcept {
    if (maxExclusive <= min) {
        return min;
    }
    // Widened first because INT_MAX - INT_MIN overflows an int. For range(1, 7) the span is 6; a
    // draw of 2147483648 picks 3, so the result is 4.
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - min);
    // Multiply-shift keeps the result unbiased enough for game use without a rejection loop.
    const std::uint64_t pick = (static_cast<std::uint64_t>(next()) * span) >> 32;
    return static_cast<int>(static_cast<std::int64_t>(min) + static_cast<std::int64_t>(pick));
}

float RandomSource::value() noexcept {
    // 24 random bits over 2^24 - 1 so both 0 and 1 can come up.
    return static_cast<float>(next() >> 8) / 16777215.0f;
}

float RandomSource::range(float min, float max) noexcept {
    return min + (max - min) * value();
}

glm::vec2 RandomSource::insideUnitCircle() noexcept {
    // Radius from the square root of a uniform draw, so the points fill the area evenly.
    constexpr float twoPi = 6.28318530718f;
    const float angle = value() * twoPi;
    // A quarter of the draws fall below 0.25 and give a radius below 0.5, the inner circle with a
    // quarter of the area.
    const float radius = std::sqrt(value());
    return {std::cos(angle) * radius, std::sin(angle) * radius};
}

glm::vec3 RandomSource::onUnitCirclePlanar() noexcept {
    constexpr float twoPi = 6.28318530718f;
    const float angle = value() * twoPi;
    return {std::cos(angle), 0.0f, std::sin(angle)};
}

int Random::range(int min, int maxExclusive) noexcept {
    return Engine::current().platform().random().range(min, maxExclusive);
}
float Random::range(float min, float max) noexcept {
    return Engine::current().platform().random().range(min, max);
}
float Random::value() noexcept {
    return Engine::current().platform().random().value();
}
glm::vec2 Random::insideUnitCircle() noexcept {
    return Engine::current().platform().random().insideUnitCircle();
}
glm::vec3 Random::onUnitCirclePlanar() noexcept {
    return Engine::current().platform().random().onUnitCirclePlanar();
}
void Random::setSeed(std::uint64_t seed) noexcept {
    Engine::current().platform().random().reseed(seed);
}

} // namespace engine
