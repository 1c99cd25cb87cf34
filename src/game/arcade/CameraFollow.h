#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/anim/Ease.h"

#include <glm/glm.hpp>

#include <functional>

namespace engine {
class BoxCollider;
class ComponentDescriptor;
class GameObject;
class SphereCollider;
} // namespace engine

namespace game {

class ArcadeGameController;
class HeroControllerArcade;

// The arcade camera: keeps its start offset from the hero, smoothed in the physics step, and owns the quest
// arrow. A flight to a quest target locks all UI clicks until the camera is back; a flight asked for while one
// runs is ignored, so the lock lasts until the first one has returned.
class CameraFollow final : public engine::Component {
public:
    void Start() override;
    void FixedUpdate() override;

    void Init();
    void ShowArraw(engine::GameObject& target);
    void FolowToArraw(engine::GameObject* target);
    void HideArrow();
    [[nodiscard]] bool Flying() const noexcept { return static_cast<bool>(_arrow) || flying_; }

    static void describe(engine::ComponentDescriptor& descriptor);

    float _speedFollow = 5.0f;
    float _timeWaitFollowToArrow = 2.0f;
    engine::Ease _easeFlyResursPart = engine::Ease::Linear;
    bool _useSpeedBase = false;
    float _timeToArrowMove = 0.5f;
    glm::vec3 _offsetToArrow{-9.25f, 0.0f, -28.0f};

private:
    void placeArrow(const engine::GameObject& target);
    engine::Routine holdThenReturn(engine::Ref<engine::GameObject> target);
    void flyTo(const glm::vec3& local, std::function<void()> onComplete);

    engine::Ref<HeroControllerArcade> _heroCont;
    engine::Ref<engine::GameObject> _arrow;
    engine::Ref<ArcadeGameController> _gc;
    glm::vec3 _startPos{0.0f};
    engine::Ref<engine::GameObject> _arrow_quest;
    engine::Ref<engine::SphereCollider> _arrowColliderSpere;
    engine::Ref<engine::BoxCollider> _arrowColliderBox;
    bool _init = false;
    glm::vec3 _oldPos{0.0f};
    bool flying_ = false; // a flight runs (its target may be gone meanwhile)
};

} // namespace game
