/*
 * Stores a curve as keys sorted by time and computes its value between two neighbouring keys. The
 * constructor and addKey both keep the time order, which evaluate needs for its binary search. The
 * factory functions only choose keys and tangents, leaving the shape to evaluate. The codec reads
 * authored JSON into keys and passes them through the same sorting constructor.
 */
#include "engine/anim/AnimationCurve.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

namespace engine {

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : keys_(std::move(keys)) {
    // The stable sort keeps keys with equal times in their given order, which decides the value on
    // each side of a jump.
    std::stable_sort(keys_.begin(), keys_.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

AnimationCurve AnimationCurve::linear(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    // From (0, 0) to (2, 10) the slope is 5. Equal times would divide by zero, so they get a flat
    // slope. The outer tangents stay 0 because evaluate never reads past the end keys.
    const float span = timeEnd - timeStart;
    const float slope = span != 0.0f ? (valueEnd - valueStart) / span : 0.0f;
    return AnimationCurve({{timeStart, valueStart, 0.0f, slope}, {timeEnd, valueEnd, slope, 0.0f}});
}

AnimationCurve AnimationCurve::constant(float timeStart, float timeEnd, float value) {
    return AnimationCurve({{timeStart, value, 0.0f, 0.0f}, {timeEnd, value, 0.0f, 0.0f}});
}

AnimationCurve AnimationCurve::easeInOut(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    // Flat tangents at both ends make the curve start and stop gently.
    return AnimationCurve({{timeStart, valueStart, 0.0f, 0.0f}, {timeEnd, valueEnd, 0.0f, 0.0f}});
}

int AnimationCurve::addKey(Keyframe key) {
    // upper_bound places the new key after existing keys of the same time, matching the order the
    // constructor gives.
    const auto at = std::upper_bound(keys_.begin(), keys_.end(), key.time,
                                     [](float time, const Keyframe& k) { return time < k.time; });
    return static_cast<int>(keys_.insert(at, key) - keys_.begin());
}

float AnimationCurve::evaluate(float time) const noexcept {
    if (keys_.empty()) {
        return 0.0f;
    }
    if (time <= keys_.front().time) {
        return keys_.front().value;
    }
    if (time >= keys_.back().time) {
        return keys_.back().value;
    }
    // With time strictly between the first and last key, next is the first later key and has a key
    // before it, so both neighbours exist.
    const auto next =
        std::upper_bound(keys_.begin(), keys_.end(), time, [](float t, const Keyframe& k) { return t < k.time; });
    const Keyframe& b = *next;
    const Keyframe& a = *(next - 1);
    const float span = b.time - a.time;
    if (span <= 0.0f) {
        return b.value;
    }
    // This must come before the blend, where an infinite tangent would give an infinite or NaN
    // result. Either side being infinite is enough to hold the left value.
    if (std::isinf(a.outTangent) || std::isinf(b.inTangent)) {
        return a.value;
    }
    // s runs from 0 to 1 across the span, and the tangents are multiplied by span to turn slopes
    // per second into slopes per unit of s. For flat keys (0, 0) and (2, 10) at time 0.5, s is
    // 0.25, h01 is 0.15625 and the result is 1.5625.
    const float s = (time - a.time) / span;
    const float s2 = s * s;
    const float s3 = s2 * s;
    const float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
    const float h10 = s3 - 2.0f * s2 + s;
    const float h01 = -2.0f * s3 + 3.0f * s2;
    const float h11 = s3 - s2;
    return h00 * a.value + h10 * span * a.outTangent + h01 * b.value + h11 * span * b.inTangent;
}

namespace {
float readTangent(const nlohmann::json& key, const char* name, FieldReadContext& context) {
    const auto found = key.find(name);
    if (found == key.end()) {
        return 0.0f;
    }
    // JSON has no infinity: a step is authored as the text "inf" or "-inf".
    if (found->is_string()) {
        const std::string text = found->get<std::string>();
        if (text == "inf" || text == "-inf") {
            return text == "inf" ? std::numeric_limits<float>::infinity() : -std::numeric_limits<float>::infinity();
        }
        context.fail(std::string("tangent \"") + name + "\" must be a number, \"inf\" or \"-inf\"");
    }
    float value = 0.0f;
    readFloat(*found, value, context);
    return value;
}
} // namespace

void FieldCodec<AnimationCurve>::read(const nlohmann::json& value, AnimationCurve& out, FieldReadContext& context) {
    const nlohmann::json* keys = &value;
    if (value.is_object()) {
        const auto found = value.find("keys");
        if (found == value.end()) {
            context.fail("a curve object needs \"keys\"");
        }
        keys = &*found;
    }
    if (!keys->is_array()) {
        context.fail("a curve is an array of keys");
    }
    // Keys are gathered locally and out is assigned last. They may be authored in any time order,
    // since the constructor sorts them.
    std::vector<Keyframe> frames;
    frames.reserve(keys->size());
    for (const nlohmann::json& key : *keys) {
        if (!key.is_object() || !key.contains("time") || !key.contains("value")) {
            context.fail("each curve key needs \"time\" and \"value\"");
        }
        Keyframe frame;
        readFloat(key.at("time"), frame.time, context);
        readFloat(key.at("value"), frame.value, context);
        frame.inTangent = readTangent(key, "inTangent", context);
        frame.outTangent = readTangent(key, "outTangent", context);
        frames.push_back(frame);
    }
    out = AnimationCurve(std::move(frames));
}

} // namespace engine
