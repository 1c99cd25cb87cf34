#pragma once

#include "engine/Color.h"
#include "engine/Component.h"

namespace engine {
class Collider;
class ComponentDescriptor;
} // namespace engine

namespace game {

// The play area of a curved-bullet level: a sphere trigger; a bullet that leaves it ends its flight as a miss.
class LimitBulletSphere final : public engine::Component {
public:
    void Awake() override;
    void OnTriggerExit(engine::Collider& other) override;

    static void describe(engine::ComponentDescriptor& descriptor);

    float _radius = 20.0f;
    engine::Color _radiusColor = engine::Color{1.0f, 0.0f, 0.0f, 0.3f}; // how the editor draws it
};

} // namespace game
