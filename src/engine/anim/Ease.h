#pragma once

#include "engine/FieldCodec.h"

#include <nlohmann/json_fwd.hpp>

#include <optional>
#include <string_view>

namespace engine {

// Easing curves of the tweens. The numbers are those scene files store, so keep them stable.
enum class Ease {
    Unset = 0,
    Linear = 1,
    InSine = 2,
    OutSine = 3,
    InOutSine = 4,
    InQuad = 5,
    OutQuad = 6,
    InOutQuad = 7,
    InCubic = 8,
    OutCubic = 9,
    InOutCubic = 10,
    InQuart = 11,
    OutQuart = 12,
    InOutQuart = 13,
    InQuint = 14,
    OutQuint = 15,
    InOutQuint = 16,
    InExpo = 17,
    OutExpo = 18,
    InOutExpo = 19,
    InCirc = 20,
    OutCirc = 21,
    InOutCirc = 22,
    InElastic = 23,
    OutElastic = 24,
    InOutElastic = 25,
    InBack = 26,
    OutBack = 27,
    InOutBack = 28,
    InBounce = 29,
    OutBounce = 30,
    InOutBounce = 31,
};

// The ease a tween gets when none is set (Unset means this too): the tweening library the game was designed
// with starts every tween with OutQuad, and its authored timings assume that.
inline constexpr Ease kDefaultEase = Ease::OutQuad;

// Eased progress for t in [0, 1]; 0 and 1 map to 0 and 1 (Back and Elastic overshoot in between).
[[nodiscard]] float evaluateEase(Ease ease, float t) noexcept;
[[nodiscard]] std::optional<Ease> easeFromName(std::string_view name) noexcept;
[[nodiscard]] std::string_view easeName(Ease ease) noexcept;

// Authored as a name ("OutQuad") or its number.
template <> struct FieldCodec<Ease> : PlainCopy<Ease> {
    static void read(const nlohmann::json& value, Ease& out, FieldReadContext& context);
};

} // namespace engine
