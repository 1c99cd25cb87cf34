#pragma once

#include "engine/Color.h"
#include "engine/Component.h"

namespace engine {

class ComponentDescriptor;

enum class LightType { Spot = 0, Directional = 1, Point = 2, Area = 3 };
enum class LightShadows { None = 0, Hard = 1, Soft = 2 };
// A light's own shadow map size, or the quality settings' one.
enum class LightShadowResolution { FromQualitySettings = -1, Low = 0, Medium = 1, High = 2, VeryHigh = 3 };

// A light as data.
class Light final : public Component {
public:
    static void describe(ComponentDescriptor& descriptor);

    LightType type = LightType::Point;
    Color color = Color::white();
    float intensity = 1.0f;
    float range = 10.0f;
    float spotAngle = 30.0f;
    LightShadows shadows = LightShadows::None;
    float shadowStrength = 1.0f;
    LightShadowResolution shadowResolution = LightShadowResolution::FromQualitySettings;
    float bounceIntensity = 1.0f;
    int cullingMask = -1;
};

} // namespace engine
