#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "game/save/ResursTypeEnum.h"

#include <glm/glm.hpp>

namespace engine {
class Collider;
class MeshRenderer;
class SphereCollider;
} // namespace engine

namespace game {

class ArcadeGameController;
class ArcadeSetting;
class HeroControllerArcade;

// A dropped resource item, from its drop to its pick-up: it jumps to its landing point, lies there (tinted while
// the backpack is full) and, when the hero touches it with room in the backpack, flies to the hero and is counted.
class ResursPart final : public engine::Component {
public:
    void Awake() override;
    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerStay(engine::Collider& other) override;
    void OnDestroy() override;

    // Starts the jump to the landing point; the item can be picked up once it has landed.
    void SetPos(float x, float y, float z, ResursTypeEnum type);
    [[nodiscard]] bool Flying() const noexcept { return _startToHero; }

private:
    void touched();
    [[nodiscard]] engine::SphereCollider* pickCollider() const;
    void setTint(float y);
    engine::Routine flyToHero();
    engine::Routine checkBackPack();

    engine::Ref<ArcadeGameController> _gc;
    engine::Ref<ArcadeSetting> _setting;
    float _speedToHero = 8.0f;
    ResursTypeEnum _resursType = ResursTypeEnum::none;
    glm::vec3 _endPos{0.0f};
    bool _startToHero = false;
    engine::Ref<engine::MeshRenderer> _mesh;
    engine::Ref<HeroControllerArcade> _hero;
};

} // namespace game
