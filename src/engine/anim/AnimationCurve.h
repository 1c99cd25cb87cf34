#pragma once

#include "engine/FieldCodec.h"

#include <nlohmann/json_fwd.hpp>

#include <vector>

namespace engine {

struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
    // Slopes (value per second) on each side of the key; an infinite slope holds the value (a step).
    float inTangent = 0.0f;
    float outTangent = 0.0f;
    friend bool operator==(const Keyframe&, const Keyframe&) = default;
};

// A curve through keys, Hermite between neighbours; before the first and after the last key it holds.
class AnimationCurve {
public:
    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<Keyframe> keys);

    [[nodiscard]] static AnimationCurve linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
    [[nodiscard]] static AnimationCurve constant(float timeStart, float timeEnd, float value);
    [[nodiscard]] static AnimationCurve easeInOut(float timeStart, float valueStart, float timeEnd, float valueEnd);

    // An empty curve reads 0.
    [[nodiscard]] float evaluate(float time) const noexcept;
    // Keeps the keys sorted by time; returns the index of the new key.
    int addKey(Keyframe key);
    void addKey(float time, float value) { addKey(Keyframe{time, value, 0.0f, 0.0f}); }
    [[nodiscard]] const std::vector<Keyframe>& keys() const noexcept { return keys_; }
    [[nodiscard]] int length() const noexcept { return static_cast<int>(keys_.size()); }
    friend bool operator==(const AnimationCurve&, const AnimationCurve&) = default;

private:
    std::vector<Keyframe> keys_;
};

// Authored as [{"time", "value", "inTangent", "outTangent"}...] or {"keys": [...]}; tangents default to 0.
template <> struct FieldCodec<AnimationCurve> : PlainCopy<AnimationCurve> {
    static void read(const nlohmann::json& value, AnimationCurve& out, FieldReadContext& context);
};

} // namespace engine
