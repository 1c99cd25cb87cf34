#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"

#include <glm/glm.hpp>

#include <functional>

namespace engine {
class Transform;
}

namespace game {

class ArcadeSetting;

// An arc flight toward a moving target: the object closes in over the ground and rises and falls on a parabola
// scaled by the distance, ending within a small radius of the target.
class ResourceParticleMovingBeh final : public engine::Component {
public:
    // Horizontal distances up to this count as none: the flight is a straight drop or rise.
    static constexpr float StraightDropDistance = 1e-4f;

    void Update() override;

    void Init(engine::Transform& from, engine::Transform& to, std::function<void()> onComplete, bool withAcceleration);
    [[nodiscard]] bool Flying() const noexcept { return _init; }

    float speed = 7.0f;
    float completeRadius = 0.1f;
    float height = 0.2f;

private:
    glm::vec3 from_{0.0f};
    engine::Ref<engine::Transform> to_;
    std::function<void()> onComplete_;
    float initialDistance = 0.0f;
    double startTime = 0.0;
    bool _init = false;
    bool withAcceleration = false;
};

} // namespace game
