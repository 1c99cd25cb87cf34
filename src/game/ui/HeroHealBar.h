#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"

namespace engine {
class ComponentDescriptor;
class RectTransform;
} // namespace engine

namespace game {

// The hero's health on the level canvas, in eight steps: each counted hit takes the bar one step shorter, the
// last-chance mark shows at a quarter, and below an eighth the bar gives way to the kill image.
class HeroHealBar : public engine::Component {
public:
    void Start() override;

    void setUIBar(int currHP, int maxHP);
    void enabledBar();

    static void describe(engine::ComponentDescriptor& descriptor);

private:
    bool findBase();

    engine::Ref<engine::RectTransform> _tr;
};

} // namespace game
