#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Transform.h"
#include "game/opponents/PausedMotion.h"

#include <glm/glm.hpp>

#include <string>
#include <vector>

namespace engine {
class Animator;
class ComponentDescriptor;
class NavMeshAgent;
class ParticleSystem;
class Rigidbody;
struct RaycastHit;
} // namespace engine

namespace game {

class GameController;
class HealthBar;
class HeroController;
class WaveManager;

// Every human figure of a shooting level: the bandits, the marked target, the boss, the civilians that must not be
// shot and the figures that only pose. It patrols or stands until the level's alarm, then runs its attack route and
// shoots at the hero from animation events, takes bullet and explosion hits and dies into a ragdoll, telling its
// wave managers, the level controller and the hero - once. Variants override the virtual steps.
class Human : public engine::Component {
public:
    enum class HumanBanditType {
        idleShot = 0,
        runNonStop = 1,
        runAndStop = 2,
        civil = 3,
        target = 4,
        boss = 5,
        idleNOTSHOT = 6
    };
    enum class HumanType { idle = 0, walkNonStop = 1, walkAndStop = 2, runLoop = 3 };
    enum class HumanRelaxIdleTypeEnum { standart = 0, behindShelter = 1, aim = 2 };
    enum class HumanAttempIdleTypeEnum { behindShelter = 0, aim = 1 };

    // What the target preview is dressed from.
    struct TargetMeshData {
        engine::Ref<engine::GameObject> hat;  // the worn hat
        engine::Ref<engine::GameObject> body; // the object with the body's skinned mesh renderer
    };

    // Seconds a hit keeps the figure from counting the next one.
    static constexpr float kHitGuard = 0.2f;
    // Seconds between an enemy shot and its hit reaching the hero (the tracer's flight).
    static constexpr float kShotDelay = 0.3f;
    // A route step counts as arrived below this remaining path length.
    static constexpr float kArrivalDistance = 0.7f;
    static constexpr float kBossArrivalDistance = 0.4f;

    void Start() override;
    void Update() override;

    // One-time set-up; runs on the first frame, or earlier when a wave manager releases the figure with the alarm.
    void Init();
    [[nodiscard]] TargetMeshData getTargetMeshData();

    // The alarm for this figure; ignored when already alarmed or held back by a wave manager.
    virtual void attemptStart();
    // Stop where it stands and open fire (the save area).
    virtual void stopAndShot();
    // Animation event at the end of the shooting clip: pause, then the next shot or a reload.
    virtual void shotEnd();
    // Resume after the hero's revival: every living figure fires again.
    virtual void continueShot();
    // Animation event at the muzzle moment of the shooting clip.
    void effectShotPlay();

    // A bullet hit; rc may be null (an explosion's hit without a body part). gunPos is where the shot came from.
    void addDamage(const engine::RaycastHit* rc, const glm::vec3& gunPos, int damage);
    // An explosion; skip kills any figure (the skip-level reward), otherwise a boss only loses hit points.
    void addDamageExplosuv(bool skip);
    // A hit on the head, the worn hat, or an alternative hat of the target's hat holder.
    [[nodiscard]] static bool IsHeadShotHit(const engine::RaycastHit& hit);

    // The escape zone marks the target as escaping.
    void setLoseEscape();
    // Developer shortcut: the target escapes where it stands.
    void devEscape();

    void SetWaveManager(WaveManager& _waveManager, bool _hide);
    void EnableEnemyFromWaveManager(bool alarm);

    [[nodiscard]] bool IsAttempt() const noexcept { return _isAttempt; }
    void IsAttempt(bool value) noexcept { _isAttempt = value; }
    [[nodiscard]] int CurrHP() const noexcept { return _currHP; }
    void CurrHP(int value) noexcept { _currHP = value; }
    [[nodiscard]] int MaxHP() const noexcept { return _maxHP; }
    void MaxHP(int value) noexcept { _maxHP = value; }
    [[nodiscard]] bool IsDead() const noexcept { return _isDead; }
    void IsDead(bool value) noexcept { _isDead = value; }
    [[nodiscard]] bool TargetInEscape() const noexcept { return _targetInEscape; }

    // Read-only views of the run-time state, for the screens and tests.
    [[nodiscard]] bool IsShotting() const noexcept { return _isShotting; }
    [[nodiscard]] bool IsIdle() const noexcept { return _isIdle; }
    [[nodiscard]] bool IsContinueGame() const noexcept { return _isContinueGame; }
    [[nodiscard]] int Damage() const noexcept { return _damage; }
    [[nodiscard]] int ShotsSinceReload() const noexcept { return _shotToReloadRiflInner; }
    [[nodiscard]] int BossShotCount() const noexcept { return _bossShotCount; }
    [[nodiscard]] int WayPointInner() const noexcept { return wayPointInner; }
    [[nodiscard]] int WayPointBanditInner() const noexcept { return wayPointBanditInner; }
    [[nodiscard]] engine::GameObject* HealthBarObject() const noexcept { return _healbar.get(); }
    [[nodiscard]] engine::GameObject* Weapon() const noexcept { return _weapon.get(); }

    static void describe(engine::ComponentDescriptor& descriptor);

    // --- Authored in the scene ---
    HumanType humanType = HumanType::idle;
    float speed = 0.0f;
    float stayWaitSecond = 2.0f;
    std::vector<engine::Ref<engine::Transform>> wayPoints;
    HumanRelaxIdleTypeEnum relaxIdleType = HumanRelaxIdleTypeEnum::standart;
    HumanBanditType humanBanditType = HumanBanditType::idleShot;
    float speedWhenGoToShot = 0.0f;
    float stayWaitSecondBandit = 2.0f;
    float shotWait = 1.0f;
    std::vector<engine::Ref<engine::Transform>> wayPointsBandit;
    HumanAttempIdleTypeEnum attempIdleType = HumanAttempIdleTypeEnum::aim;
    engine::Ref<engine::GameObject> hatObj;
    engine::Ref<engine::ParticleSystem> effectShot; // the muzzle flash; its parent is the weapon
    bool DefenseEnable = false;
    engine::Ref<engine::GameObject> bodyMesh; // the object whose skinned mesh is the figure's body
    std::vector<engine::Ref<WaveManager>> waveManager;

    // --- Run-time state other classes read or set ---
    engine::Ref<engine::GameObject> hatToThrow; // the hat actually worn; empty until dressed
    bool waitPack = false;
    bool isInit = false;

protected:
    // Death bookkeeping, once.
    virtual void dead();
    void setMesh();
    // Patrol before the alarm, the attack route after it; the boss cycles its volleys.
    virtual void frameStep();
    void patrolStep();
    void routeStep();
    void bossStep();
    // Fires "shot" or, for a rifleman with its magazine spent, "reload".
    void reloadStep();
    void openFire();
    void lookAt();
    // The steps of a bullet hit: the hit points it costs (the number shown is returned), then survive or fall.
    int loseHitPoints(const engine::RaycastHit* rc, int damage);
    int headShot(const engine::Transform& hitPart, int damage);
    void surviveHit(engine::Rigidbody* hitBody, const glm::vec3& gunPos, int shown);
    void breakShield(engine::Rigidbody* hitBody, const glm::vec3& gunPos);
    void showDamageNumber(int shown);
    void fallFromHit(engine::Rigidbody* hitBody, const glm::vec3& gunPos);
    void throwHat();
    void pushHat();
    void stopNavigation();
    void heightSnap();
    void playAttemptIdle();

    engine::Routine StayEnd(float seconds);
    engine::Routine CancelSearh(float seconds);
    engine::Routine lookAtNextFrame();
    engine::Routine shotPause(float seconds);
    engine::Routine hitHeroLater(int damage, glm::vec3 from);
    engine::Routine hitWobble();
    engine::Routine clearHitGuard();
    engine::Routine bossPause();

    // Path agent speed, or the saved speed while the pause holds it at 0.
    void setAgentSpeed(float value);
    void setDestination(const engine::Transform* point);
    void searchPath();
    [[nodiscard]] float remainingDistance() const;
    void trigger(const char* name);
    [[nodiscard]] bool isRifleman() const;
    [[nodiscard]] bool usesRifleSound() const;
    [[nodiscard]] int heroDamagePower() const;

    int _maxHP = 100;
    int _currHP = 1;
    float _power = 10.0f;
    int _damage = 0;
    int _shotToReloadRifl = 4;
    int _shotToReloadRiflInner = 0;
    int _bossShotCount = 0;
    bool _randomMesh = true;
    bool _isSearche = false;
    bool _isIdle = false;
    bool _isAttempt = false;
    bool _isShotting = false;
    bool _isContinueGame = false;
    bool _waitBoss = false;
    bool _isDead = false;
    bool _isSetDamage = false;
    bool _targetInEscape = false;
    engine::Ref<engine::GameObject> _healbar;
    engine::Ref<engine::GameObject> _weapon;
    engine::Ref<engine::GameObject> _targetForShot;
    engine::Ref<engine::Transform> _targetForShotContayner;
    std::vector<int> _idForShot;
    engine::Ref<engine::NavMeshAgent> _ai;
    engine::Ref<HeroController> _hero;
    engine::Ref<GameController> _gc;
    int wayPointInner = 0;
    int wayPointBanditInner = 0;
    engine::Ref<engine::Animator> anim;
    float _yStart = 0.0f;
    PausedMotion _pause;
};

} // namespace game
