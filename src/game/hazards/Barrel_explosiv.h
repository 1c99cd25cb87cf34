#pragma once

#include "engine/Component.h"
#include "engine/Routine.h"
#include "engine/render/Gizmos.h"

namespace engine {
class ComponentDescriptor;
}

namespace game {

// An explosive barrel: a shot sets it off, and its blast kills the figures around it, throws loose bodies, springs
// traps, arms kill boxes and save areas and sets off the barrels in reach half a second later.
class Barrel_explosiv : public engine::Component, public engine::GizmoDrawer {
public:
    static constexpr float kChainDelay = 0.5f;
    static constexpr float kRemoveAfter = 3.0f;

    // Explode now; a barrel explodes once.
    void startExolosiv();
    // Explode after the chain delay (another barrel's or the cannon ball's blast).
    void startExolosivTime();

    [[nodiscard]] bool HasExploded() const noexcept { return _start; }

    // The reach of the blast, a half-transparent white sphere.
    void OnDrawGizmos(engine::Gizmos& gizmos) override;

    static void describe(engine::ComponentDescriptor& descriptor);

    float radiusExplosiv = 3.0f;
    float power = 150.0f;
    float upWards = 3.0f;

private:
    void blast();
    engine::Routine explodeLater();

    bool _start = false;
    bool _chainPending = false;
};

} // namespace game
