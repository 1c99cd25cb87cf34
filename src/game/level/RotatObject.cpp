#include "game/level/RotatObject.h"

#include "engine/ComponentRegistry.h"
#include "engine/Transform.h"

namespace game {

// Per frame, not per second: the props were tuned at the game's fixed 60 frames.
void RotatObject::Update() {
    speed = directionRotation == DirectionRotation::left ? _speedRotation : -_speedRotation;
    glm::vec3 turn{0.0f};
    turn[static_cast<int>(axis)] = speed;
    transform().rotate(turn, engine::Transform::Space::Self);
}

void RotatObject::describe(engine::ComponentDescriptor& d) {
    d.field("directionRotation", &RotatObject::directionRotation)
        .field("_speedRotation", &RotatObject::_speedRotation)
        .field("axis", &RotatObject::axis);
}

REGISTER_COMPONENT(RotatObject);

} // namespace game
