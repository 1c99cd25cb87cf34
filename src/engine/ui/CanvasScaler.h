#pragma once

#include "engine/Component.h"

#include <glm/glm.hpp>

namespace engine {

class ComponentDescriptor;

enum class ScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1, ConstantPhysicalSize = 2 };
enum class ScreenMatchMode { MatchWidthOrHeight = 0, Expand = 1, Shrink = 2 };

// How many pixels one canvas unit is on the current screen. With ScaleWithScreenSize the factor blends the width
// and height ratios to the reference resolution geometrically: match 0 follows the width, 1 the height.
class CanvasScaler final : public Component {
public:
    CanvasScaler() = default;

    [[nodiscard]] ScaleMode uiScaleMode() const noexcept { return scaleMode_; }
    void setUiScaleMode(ScaleMode mode) noexcept { scaleMode_ = mode; }
    [[nodiscard]] glm::vec2 referenceResolution() const noexcept { return referenceResolution_; }
    void setReferenceResolution(glm::vec2 resolution) noexcept { referenceResolution_ = resolution; }
    [[nodiscard]] ScreenMatchMode screenMatchMode() const noexcept { return matchMode_; }
    void setScreenMatchMode(ScreenMatchMode mode) noexcept { matchMode_ = mode; }
    // 0..1; values outside are clamped.
    [[nodiscard]] float matchWidthOrHeight() const noexcept;
    void setMatchWidthOrHeight(float match) noexcept;
    // The factor of ConstantPixelSize.
    [[nodiscard]] float scaleFactor() const noexcept { return scaleFactor_; }
    void setScaleFactor(float factor) noexcept { scaleFactor_ = factor; }

    [[nodiscard]] float scaleFactorFor(glm::vec2 screen) const noexcept;

    static void describe(ComponentDescriptor& descriptor);

private:
    ScaleMode scaleMode_ = ScaleMode::ConstantPixelSize;
    glm::vec2 referenceResolution_{800.0f, 600.0f};
    ScreenMatchMode matchMode_ = ScreenMatchMode::MatchWidthOrHeight;
    float match_ = 0.0f;
    float scaleFactor_ = 1.0f;
};

} // namespace engine
