#pragma once

#include "engine/Component.h"

#include <glm/glm.hpp>

namespace engine {
class ComponentDescriptor;
}

namespace game {

// A prop whose local Euler angles grow steadily, in degrees per second of game time on each local axis.
class RotationBehaviour final : public engine::Component {
public:
    void Update() override;

    static void describe(engine::ComponentDescriptor& descriptor);

    glm::vec3 speed{0.0f};
};

} // namespace game
