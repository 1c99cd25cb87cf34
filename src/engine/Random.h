#pragma once

#include <glm/glm.hpp>

#include <cstdint>

namespace engine {

// Seedable random source (xoshiro128**): the same seed gives the same run.
class RandomSource {
public:
    explicit RandomSource(std::uint64_t seed = 1) noexcept { reseed(seed); }
    void reseed(std::uint64_t seed) noexcept;
    [[nodiscard]] std::uint32_t next() noexcept;
    // [min, maxExclusive); min when the range is empty.
    [[nodiscard]] int range(int min, int maxExclusive) noexcept;
    // [min, max], both ends included.
    [[nodiscard]] float range(float min, float max) noexcept;
    // [0, 1], both ends included.
    [[nodiscard]] float value() noexcept;
    // A point inside the unit circle (length at most 1), evenly spread over its area.
    [[nodiscard]] glm::vec2 insideUnitCircle() noexcept;
    // A direction in the ground plane: (x, 0, z) of length 1.
    [[nodiscard]] glm::vec3 onUnitCirclePlanar() noexcept;

private:
    std::uint32_t state_[4]{};
};

// The current engine's random source.
class Random {
public:
    [[nodiscard]] static int range(int min, int maxExclusive) noexcept;
    [[nodiscard]] static float range(float min, float max) noexcept;
    [[nodiscard]] static float value() noexcept;
    [[nodiscard]] static glm::vec2 insideUnitCircle() noexcept;
    [[nodiscard]] static glm::vec3 onUnitCirclePlanar() noexcept;
    static void setSeed(std::uint64_t seed) noexcept;
};

} // namespace engine
