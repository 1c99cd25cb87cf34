#pragma once

#include "engine/Component.h"
#include "engine/PrefabRef.h"

#include <string_view>

namespace engine {
class ComponentDescriptor;
struct RaycastHit;
} // namespace engine

namespace game {

// The cannon's ball: flies straight, explodes at the first thing it touches and damages every opponent, hazard
// and loose body within its blast radius. It lives 2 s, exploded or not. Main thread only.
class CannonBullet final : public engine::Component {
public:
    void Start() override;
    void FixedUpdate() override;

    void Explosion(const engine::RaycastHit& hit);

    // Names and tags the ball flies through (zones, other balls and tracers, the hero's guns, loose hats).
    [[nodiscard]] static bool fliesThrough(std::string_view name, std::string_view tag) noexcept;
    [[nodiscard]] bool IsHit() const noexcept { return isHit; }

    static void describe(engine::ComponentDescriptor& descriptor);

    // --- Authored ---
    float speed = 1.0f; // units per second
    float radiusExplosiv = 3.2f;
    float power = 150.0f;
    float upWards = 2.5f;
    engine::PrefabRef explosionVFX;

private:
    bool isHit = false;
};

} // namespace game
