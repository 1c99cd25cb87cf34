#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"

#include <glm/glm.hpp>

#include <functional>
#include <vector>

namespace engine {
class Camera;
class CanvasGroup;
class ComponentDescriptor;
class RectTransform;
} // namespace engine

namespace game {

class Human;

// Edge arrows pointing at opponents while the curved bullet flies: one per opponent from its set-up to its death,
// turned toward it about the screen normal and faded in only when it is well off the view's centre.
class ArrowsUI final : public engine::Component {
public:
    struct HumanArrow {
        engine::Ref<Human> enemy;
        engine::Ref<engine::GameObject> arrow;
        engine::Ref<engine::RectTransform> arrowRect; // the arrow object's first child
        engine::Ref<engine::CanvasGroup> arrowCanvasGroup;
    };

    void Start() override;
    void Update() override;

    void AddEnemy(Human& enemy);
    void RemoveEnemy(Human& enemy);
    // The camera the arrows refer to and the test of whether the curved bullet is in flight.
    void SetCamera(engine::Camera& camera, std::function<bool()> flightStarted);
    void HideArrows();

    // Alpha of an arrow for an opponent a degrees off the view's forward: hidden within 23 degrees, full from 25.
    [[nodiscard]] static float alphaForAngle(float a) noexcept;

    [[nodiscard]] const std::vector<HumanArrow>& Enemys() const noexcept { return enemys; }
    [[nodiscard]] bool IsArrowShown() const noexcept { return isArrowShown; }

    static void describe(engine::ComponentDescriptor& descriptor);

    float maxDistance = 340.0f;

private:
    std::vector<HumanArrow> enemys;
    engine::Ref<engine::Camera> mainCamera;
    bool isArrowShown = false;
    std::function<bool()> flightStarted_;
};

} // namespace game
