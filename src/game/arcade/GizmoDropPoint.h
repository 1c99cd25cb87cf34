#pragma once

#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/render/Gizmos.h"

namespace engine {
class ComponentDescriptor;
}

namespace game {

// Where a resource node drops its items: around this object's position, within RaduisDrop.
class GizmoDropPoint final : public engine::Component, public engine::GizmoDrawer {
public:
    static constexpr float GIZMO_DISK_THICKNESS = 0.001f;

    // The drop area, a flat disk in the point's own rotation.
    void OnDrawGizmos(engine::Gizmos& gizmos) override;

    static void describe(engine::ComponentDescriptor& descriptor);

    float RaduisDrop = 4.0f;
    engine::Color ColorGizmo{1.0f, 0.0f, 0.0f, 1.0f}; // the aid's colour
};

} // namespace game
