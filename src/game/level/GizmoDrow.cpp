/*
 * Draws a blue line while gizmos are drawn, so the object's facing can be read in the scene view.
 */
#include "game/level/GizmoDrow.h"

#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"

namespace game {

void GizmoDrow::OnDrawGizmos(engine::Gizmos& gizmos) {
    const engine::Transform& own = transform();
    gizmos.line(own.position(), kReach * own.forward(), engine::Color::blue());
}

REGISTER_COMPONENT(GizmoDrow);

} // namespace game
