#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"

#include <glm/glm.hpp>

namespace engine {
class ComponentDescriptor;
class Rigidbody;
} // namespace engine

namespace game {

// The fast tracer of an enemy sniper's shot. It looks ahead along its flight for a wall ("collider" objects), stops
// just short of it with a sound and a spark, and is gone a moment later. Aimed at a point, it misses by up to
// 1.5 units sideways and up or down.
class BulletTrailEffectSniper final : public engine::Component {
public:
    void Start() override;
    void FixedUpdate() override;

    void setVector(engine::GameObject& target);
    void setVector(const glm::vec3& point);

    [[nodiscard]] bool IsStart() const noexcept { return isStart; }
    [[nodiscard]] bool OnHitWall() const noexcept { return _onHitWall; }
    [[nodiscard]] glm::vec3 TargetForEffect() const noexcept { return _targetForEffect; }

    static void describe(engine::ComponentDescriptor& descriptor);

    bool _oldLogic = false;
    float Speed = 20.0f;

private:
    void hitWall(const glm::vec3& point);

    bool isStart = false;
    bool _isCollTocka = false;
    bool _onHitWall = false;
    engine::Ref<engine::GameObject> _target;
    glm::vec3 _vec{0.0f};
    glm::vec3 _targetForEffect{0.0f};
    glm::vec3 _hitWallPos{0.0f};
    engine::Ref<engine::Rigidbody> _rb;
};

} // namespace game
