#include "game/arcade/GizmoDropPoint.h"

#include "engine/ComponentRegistry.h"

namespace game {

void GizmoDropPoint::describe(engine::ComponentDescriptor& descriptor) {
    descriptor.field("RaduisDrop", &GizmoDropPoint::RaduisDrop).field("ColorGizmo", &GizmoDropPoint::ColorGizmo);
}

REGISTER_COMPONENT(GizmoDropPoint);

} // namespace game
