#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "game/arcade/ToolsType.h"
#include "game/save/ResursTypeEnum.h"

#include <glm/glm.hpp>

#include <vector>

namespace engine {
class Animator;
class ComponentDescriptor;
class GameObject;
class ParticleSystem;
class Rigidbody;
class Transform;
} // namespace engine

namespace game {

class ArcadeGameController;
class ArcadeSetting;
class FloatingStick;
class ResursController;
class ShootingTargetController;

// The one character of the arcade. It runs on a physics body with the floating stick and, by itself, swings an
// owned tool at a node in reach while standing, fires twin revolvers at a target in range (also while running)
// and, after standing still for half a second, lets stations trade with it.
class HeroControllerArcade final : public engine::Component {
public:
    enum class HeroState { idle = 0, walk = 1, extract = 2, shoot = 3, shootRun = 4 };

    static inline engine::Ref<HeroControllerArcade> instance;

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void Update() override;

    // Stations take or give resources only while this is true.
    [[nodiscard]] bool CanSpendResurs() const noexcept { return _canSpendResurs; }
    // False for mainMoney (it never fills the backpack); else the controller's backpack test.
    [[nodiscard]] bool BackPackIsFull(ResursTypeEnum type) const;
    // Control frozen for 1 s in idle.
    void StopHero();
    void SetPositionStart();
    // Re-reads the speed from the Speed upgrade.
    void UpdataParamsHero();
    [[nodiscard]] bool HeroDead() const noexcept { return _heroDead; }
    // The swing's animation event: every node in reach takes one hit.
    void ExtractEndAnim();
    [[nodiscard]] HeroState State() const noexcept { return _heroState; }
    [[nodiscard]] float Speed() const noexcept { return _speedHero; }

    static void describe(engine::ComponentDescriptor& descriptor);

    float _timeToCanSpendResurs = 0.5f;
    float _shootingRaduisFind = 7.0f;
    float _shootingTimePaused = 0.5f;
    float _soundValueStep = 0.3f;
    engine::Ref<engine::GameObject> _toolsCont; // children "axe" and "pickaxe"
    engine::Ref<engine::GameObject> _revolverLeft;
    engine::Ref<engine::GameObject> _revolverRight;
    engine::Ref<engine::GameObject> _heroSpawm;
    engine::Ref<engine::GameObject> Hat;
    engine::Ref<engine::GameObject> Riffle;
    engine::Ref<engine::GameObject> InOutPointResurs;

private:
    void setStateAndAnim(HeroState state);
    void checkDistToRes();
    void checkShooting(HeroState onFound);
    void shootingStep();
    void fire();
    void chechCanExtract();
    [[nodiscard]] bool anyNodeHasUnits() const;
    void hideAllTools();
    void showTools(ToolsType::ToolsTypes type);
    void showPistol();
    void hidePistol();
    void setLayerWeight(const char* layer, float weight);
    void restartStandStill();
    [[nodiscard]] glm::vec3 targetPosition() const;
    engine::Routine standStill();
    engine::Routine directionRamp(float value);
    engine::Routine footstep();
    engine::Routine unfreeze();
    engine::Routine turnToward(engine::Ref<engine::GameObject> node);
    engine::Routine fadeAxeLayer();

    float _speedHero = 1.0f;
    bool _canSpendResurs = false;
    bool _heroStopped = false;
    bool _heroDead = false;
    float _shootingTimePausedInner = 0.0f;
    bool _shootLeftNext = true;
    HeroState _heroState = HeroState::idle;
    engine::Ref<FloatingStick> _joystik;
    engine::Ref<ShootingTargetController> _shootingCont;
    engine::Ref<ArcadeGameController> _gc;
    engine::Ref<ArcadeSetting> _setting;
    engine::Ref<engine::Animator> _anim;
    engine::Ref<engine::Rigidbody> _rb;
    engine::Ref<engine::ParticleSystem> _resolverLeftEffect;
    engine::Ref<engine::ParticleSystem> _resolverRightEffect;
    std::vector<engine::Ref<ResursController>> _resursArray;
    std::vector<engine::Ref<ResursController>> _allResursInLevel;
    engine::Ref<engine::GameObject> _targetShooting;
    engine::RoutineHandle _walkSound;
    engine::RoutineHandle _coroutineToCanSpend;
    engine::RoutineHandle _swichDirectionShootRun;
    engine::RoutineHandle axeFade_;
    bool _toolsInHand = false;
    bool _revolverInHand = false;
    int _innerToCheckDistResurs = 0;
    float _lastDiractionShotSpeed = 0.0f;
};

} // namespace game
