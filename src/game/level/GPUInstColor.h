#pragma once

#include "engine/Color.h"
#include "engine/Component.h"

namespace engine {
class ComponentDescriptor;
}

namespace game {

// Gives its object a colour of its own through a property block, so objects can share one material.
class GPUInstColor final : public engine::Component {
public:
    void Start() override;
    void ApplyColor();

    static void describe(engine::ComponentDescriptor& descriptor);

    engine::Color color = engine::Color::white();
};

} // namespace game
