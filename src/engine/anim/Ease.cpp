/*
 * Maps a progress value from 0 to 1 onto an easing curve and converts curve identifiers to and
 * from their names. evaluateEase pins both ends and then picks a formula, with the bounce and
 * elastic families built from one "out" helper each, mirrored for "in" and halved for "in-out".
 * The name functions and the field codec share a single table, so code and content use the same
 * spellings.
 */
#include "engine/anim/Ease.h"

#include "engine/EnumNames.h"

#include <array>
#include <cmath>
#include <nlohmann/json.hpp>
#include <numbers>

namespace engine {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kBackOvershoot = 1.70158f;
constexpr float kElasticPeriod = 0.3f;

// Four parabolas of equal steepness, each shifted to its own low point. They meet at 1: at t =
// 2/2.75 the second gives 7.5625 * (0.5/2.75)^2 + 0.75 = 0.25 + 0.75.
float outBounce(float t) noexcept {
    if (t < 1.0f / 2.75f) {
        return 7.5625f * t * t;
    }
    if (t < 2.0f / 2.75f) {
        t -= 1.5f / 2.75f;
        return 7.5625f * t * t + 0.75f;
    }
    if (t < 2.5f / 2.75f) {
        t -= 2.25f / 2.75f;
        return 7.5625f * t * t + 0.9375f;
    }
    t -= 2.625f / 2.75f;
    return 7.5625f * t * t + 0.984375f;
}

float outElastic(float t) noexcept {
    // The decaying sine has not quite died out at t = 1, so the ends are returned exactly. The
    // in-out curve relies on this at its midpoint, where it calls this with 0 and gets (0 + 1) / 2
    // = 0.5.
    if (t <= 0.0f || t >= 1.0f) {
        return t <= 0.0f ? 0.0f : 1.0f;
    }
    const float s = kElasticPeriod / 4.0f;
    // The shift s is a quarter period, so the curve starts at sin(-pi/2) + 1 = 0. It overshoots on
    // the way: t = 0.15 gives about 1.35.
    return std::pow(2.0f, -10.0f * t) * std::sin((t - s) * (2.0f * kPi) / kElasticPeriod) + 1.0f;
}

// Entries are matched to Ease by position, so a new curve must be inserted at the same place in
// both.
constexpr std::array<std::string_view, 32> kNames = {
    "Unset",      "Linear",       "InSine",     "OutSine",   "InOutSine", "InQuad",     "OutQuad",   "InOutQuad",
    "InCubic",    "OutCubic",     "InOutCubic", "InQuart",   "OutQuart",  "InOutQuart", "InQuint",   "OutQuint",
    "InOutQuint", "InExpo",       "OutExpo",    "InOutExpo", "InCirc",    "OutCirc",    "InOutCirc", "InElastic",
    "OutElastic", "InOutElastic", "InBack",     "OutBack",   "InOutBack", "InBounce",   "OutBounce", "InOutBounce",
};

} // namespace

float evaluateEase(Ease ease, float t) noexcept {
    // Clamps out-of-range input and makes the ends exact; the InExpo formula alone would give
    // 2^-10 at t = 0. Results in between can still leave 0..1 for the back and elastic curves.
    if (t <= 0.0f) {
        return 0.0f;
    }
    if (t >= 1.0f) {
        return 1.0f;
    }
    const float c1 = kBackOvershoot;
    const float c2 = c1 * 1.525f;
    switch (ease) {
    case Ease::Linear:
        return t;
    case Ease::InSine:
        return 1.0f - std::cos(t * kPi / 2.0f);
    case Ease::OutSine:
        return std::sin(t * kPi / 2.0f);
    case Ease::InOutSine:
        return -(std::cos(kPi * t) - 1.0f) / 2.0f;
    case Ease::InQuad:
        return t * t;
    // An unset ease behaves as OutQuad, not as Linear.
    case Ease::Unset:
    case Ease::OutQuad:
        return 1.0f - (1.0f - t) * (1.0f - t);
    case Ease::InOutQuad:
        // The in-out curves join two half-size copies at t = 0.5. Here 0.25 gives 0.125 and 0.75
        // gives 0.875.
        return t < 0.5f ? 2.0f * t * t : 1.0f - std::pow(-2.0f * t + 2.0f, 2.0f) / 2.0f;
    case Ease::InCubic:
        return t * t * t;
    case Ease::OutCubic:
        return 1.0f - std::pow(1.0f - t, 3.0f);
    case Ease::InOutCubic:
        return t < 0.5f ? 4.0f * t * t * t : 1.0f - std::pow(-2.0f * t + 2.0f, 3.0f) / 2.0f;
    case Ease::InQuart:
        return t * t * t * t;
    case Ease::OutQuart:
        return 1.0f - std::pow(1.0f - t, 4.0f);
    case Ease::InOutQuart:
        return t < 0.5f ? 8.0f * t * t * t * t : 1.0f - std::pow(-2.0f * t + 2.0f, 4.0f) / 2.0f;
    case Ease::InQuint:
        return t * t * t * t * t;
    case Ease::OutQuint:
        return 1.0f - std::pow(1.0f - t, 5.0f);
    case Ease::InOutQuint:
        return t < 0.5f ? 16.0f * t * t * t * t * t : 1.0f - std::pow(-2.0f * t + 2.0f, 5.0f) / 2.0f;
    case Ease::InExpo:
        return std::pow(2.0f, 10.0f * t - 10.0f);
    case Ease::OutExpo:
        return 1.0f - std::pow(2.0f, -10.0f * t);
    case Ease::InOutExpo:
        return t < 0.5f ? std::pow(2.0f, 20.0f * t - 10.0f) / 2.0f : (2.0f - std::pow(2.0f, -20.0f * t + 10.0f)) / 2.0f;
    case Ease::InCirc:
        return 1.0f - std::sqrt(1.0f - t * t);
    case Ease::OutCirc:
        return std::sqrt(1.0f - (t - 1.0f) * (t - 1.0f));
    case Ease::InOutCirc:
        return t < 0.5f ? (1.0f - std::sqrt(1.0f - 4.0f * t * t)) / 2.0f
                        : (std::sqrt(1.0f - std::pow(-2.0f * t + 2.0f, 2.0f)) + 1.0f) / 2.0f;
    case Ease::InElastic:
        // Running the "out" curve backwards and upside down yields the "in" curve.
        return 1.0f - outElastic(1.0f - t);
    case Ease::OutElastic:
        return outElastic(t);
    case Ease::InOutElastic:
        return t < 0.5f ? (1.0f - outElastic(1.0f - 2.0f * t)) / 2.0f : (outElastic(2.0f * t - 1.0f) + 1.0f) / 2.0f;
    case Ease::InBack:
        // Dips below zero before rising: t = 0.5 gives about -0.088.
        return (c1 + 1.0f) * t * t * t - c1 * t * t;
    case Ease::OutBack:
        return 1.0f + (c1 + 1.0f) * std::pow(t - 1.0f, 3.0f) + c1 * std::pow(t - 1.0f, 2.0f);
    case Ease::InOutBack:
        return t < 0.5f ? (std::pow(2.0f * t, 2.0f) * ((c2 + 1.0f) * 2.0f * t - c2)) / 2.0f
                        : (std::pow(2.0f * t - 2.0f, 2.0f) * ((c2 + 1.0f) * (t * 2.0f - 2.0f) + c2) + 2.0f) / 2.0f;
    case Ease::InBounce:
        return 1.0f - outBounce(1.0f - t);
    case Ease::OutBounce:
        return outBounce(t);
    case Ease::InOutBounce:
        return t < 0.5f ? (1.0f - outBounce(1.0f - 2.0f * t)) / 2.0f : (1.0f + outBounce(2.0f * t - 1.0f)) / 2.0f;
    }
    // Reached only by a value outside the cases above, such as one cast from an integer; it acts
    // as linear.
    return t;
}

std::optional<Ease> easeFromName(std::string_view name) noexcept {
    return enumFromName<Ease>(name, kNames);
}

std::string_view easeName(Ease ease) noexcept {
    const std::string_view name = enumName(ease, kNames);
    // "Unknown" is not in the table, so easeFromName cannot turn it back into an Ease.
    return name.empty() ? std::string_view("Unknown") : name;
}

void FieldCodec<Ease>::read(const nlohmann::json& value, Ease& out, FieldReadContext& context) {
    readEnumByName(value, out, context, kNames, "ease");
}

} // namespace engine
