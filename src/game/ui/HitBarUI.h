#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Transform.h"
#include "engine/anim/Tween.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {
class Camera;
class CanvasGroup;
class ComponentDescriptor;
} // namespace engine

namespace game {

// The arrow on the level canvas that points toward whoever just hit the hero, shown for a moment and faded out.
class HitBarUI : public engine::Component {
public:
    static constexpr float kFadeIn = 0.3f;
    static constexpr float kShown = 1.3f;
    static constexpr float kFadeOut = 0.3f;

    void Start() override;
    void OnDisable() override;

    // A counted hit from an attacker at this world position.
    void Hit(const glm::vec3& attacker);

    static void describe(engine::ComponentDescriptor& descriptor);

    engine::Ref<engine::CanvasGroup> canvasGroupArrow;
    engine::Ref<engine::Camera> mainCamera;
    engine::Ref<engine::Transform> arrow;

private:
    [[nodiscard]] glm::quat rotationToward(const glm::vec3& attacker) const;
    void keepOnlyTurn();

    engine::Sequence arrowSequence;
};

} // namespace game
