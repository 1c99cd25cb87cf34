#include "engine/ui/CanvasScaler.h"

#include "engine/ComponentRegistry.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
float clamp01(float value) noexcept {
    return std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 1.0f);
}
} // namespace

float CanvasScaler::matchWidthOrHeight() const noexcept {
    return clamp01(match_);
}

void CanvasScaler::setMatchWidthOrHeight(float match) noexcept {
    match_ = clamp01(match);
}

float CanvasScaler::scaleFactorFor(glm::vec2 screen) const noexcept {
    if (scaleMode_ != ScaleMode::ScaleWithScreenSize) {
        // Physical size needs a screen density the headless device does not have: treated as constant pixels.
        return scaleFactor_ > 0.0f ? scaleFactor_ : 1.0f;
    }
    // A zero reference or screen would make the logarithms blow up; such a canvas draws at one pixel per unit.
    if (referenceResolution_.x <= 0.0f || referenceResolution_.y <= 0.0f || screen.x <= 0.0f || screen.y <= 0.0f) {
        return 1.0f;
    }
    const glm::vec2 ratio = screen / referenceResolution_;
    switch (matchMode_) {
    case ScreenMatchMode::Expand:
        return std::min(ratio.x, ratio.y);
    case ScreenMatchMode::Shrink:
        return std::max(ratio.x, ratio.y);
    case ScreenMatchMode::MatchWidthOrHeight:
        break;
    }
    const float logWidth = std::log2(ratio.x);
    const float logHeight = std::log2(ratio.y);
    return std::exp2(logWidth + (logHeight - logWidth) * matchWidthOrHeight());
}

void CanvasScaler::describe(ComponentDescriptor& descriptor) {
    descriptor.field("uiScaleMode", &CanvasScaler::scaleMode_)
        .field("referenceResolution", &CanvasScaler::referenceResolution_)
        .field("screenMatchMode", &CanvasScaler::matchMode_)
        .field("matchWidthOrHeight", &CanvasScaler::match_)
        .field("scaleFactor", &CanvasScaler::scaleFactor_);
}

} // namespace engine
