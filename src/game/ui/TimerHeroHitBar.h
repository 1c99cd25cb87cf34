#pragma once

#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/Ref.h"

namespace engine {
class ComponentDescriptor;
class Image;
class RectTransform;
} // namespace engine

namespace game {

// The bar of the hero's exposure timer: the time left before enemy fire starts to hurt. Empty until the level's
// first shot; its colour runs from badColor (no time left) to goodColor (the level's full exposure time).
class TimerHeroHitBar final : public engine::Component {
public:
    static constexpr float kHeight = 20.0f;

    void Start() override;
    void Update() override;

    static void describe(engine::ComponentDescriptor& descriptor);

    engine::Color goodColor{0.3f, 0.85f, 0.3f, 1.0f};
    engine::Color badColor{0.9f, 0.2f, 0.2f, 1.0f};
    float maxSize = 400.0f;

private:
    engine::Ref<engine::RectTransform> rectTransform;
    engine::Ref<engine::Image> barImage;
};

} // namespace game
