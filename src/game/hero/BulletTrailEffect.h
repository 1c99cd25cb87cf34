#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"

#include <glm/glm.hpp>

namespace engine {
class Collider;
class ComponentDescriptor;
class Rigidbody;
} // namespace engine

namespace game {

// A visible bullet flying toward its target. Hits are resolved by the shooter at once; this only shows the
// flight and ends in a wall sound and a spark, or by its own timer.
class BulletTrailEffect final : public engine::Component {
public:
    void Start() override;
    void FixedUpdate() override;
    void OnTriggerEnter(engine::Collider& other) override;

    void setVector(engine::GameObject& target);
    void setVector(const glm::vec3& point);

    [[nodiscard]] bool IsStart() const noexcept { return isStart; }
    [[nodiscard]] engine::GameObject* Target() const noexcept { return _target.get(); }
    [[nodiscard]] glm::vec3 TargetForEffect() const noexcept { return _targetForEffect; }

    static void describe(engine::ComponentDescriptor& descriptor);

    float Speed = 2.0f;

private:
    bool isStart = false;
    engine::Ref<engine::GameObject> _target;
    glm::vec3 _vec{0.0f};
    glm::vec3 _targetForEffect{0.0f};
    engine::Ref<engine::Rigidbody> _rb;
};

} // namespace game
