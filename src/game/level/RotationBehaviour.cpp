/*
 * Advances the local Euler angles by elapsed game time, independent of frame rate.
 */
#include "game/level/RotationBehaviour.h"

#include "engine/ComponentRegistry.h"
#include "engine/Time.h"
#include "engine/Transform.h"

namespace game {

void RotationBehaviour::Update() {
    // A speed of 90 over 0.5 seconds adds 45 degrees.
    transform().setLocalEulerAngles(transform().localEulerAngles() + speed * engine::Time::scaledDelta());
}

void RotationBehaviour::describe(engine::ComponentDescriptor& d) {
    d.field("speed", &RotationBehaviour::speed);
}

REGISTER_COMPONENT(RotationBehaviour);

} // namespace game
