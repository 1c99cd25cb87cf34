#pragma once

#include "engine/ui/Graphic.h"

#include <string>

namespace engine {

class ComponentDescriptor;

enum class ImageType { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3 };
enum class FillMethod { Horizontal = 0, Vertical = 1, Radial90 = 2, Radial180 = 3, Radial360 = 4 };

// A sprite drawn in the element's rectangle. Filled images show fillAmount (0..1) of it: progress bars, timers.
class Image final : public Graphic {
public:
    Image() = default;

    // Sprite by name from the asset table; empty draws a plain colour.
    [[nodiscard]] const std::string& sprite() const noexcept { return sprite_; }
    void setSprite(std::string sprite) { sprite_ = std::move(sprite); }
    [[nodiscard]] ImageType type() const noexcept { return type_; }
    void setType(ImageType type) noexcept { type_ = type; }
    [[nodiscard]] FillMethod fillMethod() const noexcept { return fillMethod_; }
    void setFillMethod(FillMethod method) noexcept { fillMethod_ = method; }
    [[nodiscard]] int fillOrigin() const noexcept { return fillOrigin_; }
    void setFillOrigin(int origin) noexcept { fillOrigin_ = origin; }
    [[nodiscard]] bool fillClockwise() const noexcept { return fillClockwise_; }
    void setFillClockwise(bool value) noexcept { fillClockwise_ = value; }
    [[nodiscard]] bool preserveAspect() const noexcept { return preserveAspect_; }
    void setPreserveAspect(bool value) noexcept { preserveAspect_ = value; }
    // Always within 0..1: larger values read 1, smaller (and NaN) 0, authored ones included.
    [[nodiscard]] float fillAmount() const noexcept;
    void setFillAmount(float amount) noexcept;

    static void describe(ComponentDescriptor& descriptor);

private:
    std::string sprite_;
    ImageType type_ = ImageType::Simple;
    FillMethod fillMethod_ = FillMethod::Radial360;
    int fillOrigin_ = 0;
    float fillAmount_ = 1.0f;
    bool fillClockwise_ = true;
    bool preserveAspect_ = false;
};

} // namespace engine
