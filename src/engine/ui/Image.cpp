#include "engine/ui/Image.h"

#include "engine/ComponentRegistry.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
float clamp01(float value) noexcept {
    return std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 1.0f);
}
} // namespace

float Image::fillAmount() const noexcept {
    return clamp01(fillAmount_);
}

void Image::setFillAmount(float amount) noexcept {
    fillAmount_ = clamp01(amount);
}

void Image::describe(ComponentDescriptor& descriptor) {
    describeGraphic(descriptor);
    descriptor
        .field("sprite", &Image::sprite_)
        // "type" names the component in a scene file, so the image type is authored as "imageType".
        .field("imageType", &Image::type_)
        .field("fillMethod", &Image::fillMethod_)
        .field("fillOrigin", &Image::fillOrigin_)
        .field("fillAmount", &Image::fillAmount_)
        .field("fillClockwise", &Image::fillClockwise_)
        .field("preserveAspect", &Image::preserveAspect_);
}

} // namespace engine
