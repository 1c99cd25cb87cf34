#pragma once

#include "engine/Component.h"

namespace engine {
class ComponentDescriptor;
}

namespace game {

// A prop that turns about one of its own axes by a fixed number of degrees every frame.
class RotatObject final : public engine::Component {
public:
    enum class DirectionRotation { right = 0, left = 1 };
    enum class Axis { x = 0, y = 1, z = 2 };

    void Update() override;

    static void describe(engine::ComponentDescriptor& descriptor);

    DirectionRotation directionRotation = DirectionRotation::right;
    float _speedRotation = 20.0f;
    Axis axis = Axis::y;

private:
    float speed = 0.0f;
};

} // namespace game
