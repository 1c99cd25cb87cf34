#include "game/hazards/TwistObject.h"

#include "engine/ComponentRegistry.h"
#include "engine/Transform.h"

#include <glm/gtc/quaternion.hpp>

namespace game {

void TwistObject::Update() {
    speed = directionRotation == DirectionRotation::left ? _speedRotation : -_speedRotation;
    glm::vec3 around(0.0f);
    around[static_cast<int>(axis)] = 1.0f;
    // Multiplied on the local side: the prop turns about its own axis wherever its parent points it.
    engine::Transform& self = transform();
    self.setLocalRotation(self.localRotation() * glm::angleAxis(glm::radians(speed), around));
}

void TwistObject::describe(engine::ComponentDescriptor& descriptor) {
    descriptor.field("directionRotation", &TwistObject::directionRotation)
        .field("_speedRotation", &TwistObject::_speedRotation)
        .field("axis", &TwistObject::axis);
}

REGISTER_COMPONENT(TwistObject);

} // namespace game
