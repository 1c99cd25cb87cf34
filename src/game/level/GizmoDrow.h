#pragma once

#include "engine/Component.h"
#include "engine/render/Gizmos.h"

namespace game {

// A designer's pointer: a blue line from the object to the world point 190 units along its forward direction,
// to line up a prop or a camera with what it should face.
class GizmoDrow final : public engine::Component, public engine::GizmoDrawer {
public:
    static constexpr float kReach = 190.0f;

    void OnDrawGizmos(engine::Gizmos& gizmos) override;
};

} // namespace game
