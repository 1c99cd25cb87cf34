#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Transform.h"
#include "engine/anim/Ease.h"

#include <string>

namespace engine {
class ComponentDescriptor;
class ParticleSystem;
} // namespace engine

namespace game {

// An enemy grenade on its way to the hero: it hops along an arc to its landing point and hurts the hero there,
// unless a shot bursts it in flight.
class GrenadeLogic : public engine::Component {
public:
    // A throw at no speed still lands: the shortest flight.
    static constexpr float kMinimumFlight = 0.1f;

    // The grenadier's throw.
    void SetData(engine::Transform& end, engine::Ease EaseFly, float HeightFly, float speedFly);
    void DoJump(engine::Ease ease, float height, float speed);
    // Shot in flight: bursts harmlessly.
    void Hit();
    // Landed: bursts at the hero.
    void EndFly();

    [[nodiscard]] bool IsDone() const noexcept { return done_; }
    // Burst by a shot before it landed.
    [[nodiscard]] bool ShotDown() const noexcept { return shotDown_; }
    [[nodiscard]] float Duration() const noexcept { return _duration; }

    static void describe(engine::ComponentDescriptor& descriptor);

    engine::Ref<engine::ParticleSystem> _effect;
    engine::Ref<engine::Transform> _visual;

private:
    void burst(const glm::vec3& effectEuler);

    engine::Ref<engine::Transform> _endPoint;
    float _duration = 1.0f;
    std::string _uid;
    // Two hits in one frame, or a hit after the landing, must not burst it twice.
    bool done_ = false;
    bool shotDown_ = false;
};

} // namespace game
