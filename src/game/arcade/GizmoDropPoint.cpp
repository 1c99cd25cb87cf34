/*
 * Draws the drop area as a thin flat disk at the object's current position and rotation, and
 * registers its radius and colour as fields under their own names.
 */
#include "game/arcade/GizmoDropPoint.h"

#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"

namespace game {

void GizmoDropPoint::OnDrawGizmos(engine::Gizmos& gizmos) {
    const engine::Transform& own = transform();
    gizmos.disk(own.position(), RaduisDrop, GIZMO_DISK_THICKNESS, own.rotation(), ColorGizmo);
}

void GizmoDropPoint::describe(engine::ComponentDescriptor& descriptor) {
    descriptor.field("RaduisDrop", &GizmoDropPoint::RaduisDrop).field("ColorGizmo", &GizmoDropPoint::ColorGizmo);
}

REGISTER_COMPONENT(GizmoDropPoint);

} // namespace game
