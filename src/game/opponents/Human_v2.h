#pragma once

#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Transform.h"
#include "engine/anim/Ease.h"
#include "game/opponents/Human.h"

#include <glm/glm.hpp>

#include <optional>
#include <string_view>
#include <vector>

namespace engine {
class Animator;
class ComponentDescriptor;
class ParticleSystem;
} // namespace engine

namespace game {

class GrenadeWaitBar;

// The later opponents of the rifle levels: route runners that fire a counted number of shots at points named
// "s<N>", grenadiers that announce each throw with a countdown bar, snipers on a post whose fire follows the
// hero's exposure, horsemen who ride fixed lines and fire series from the saddle, and figures that start late
// (a delay after the alarm, or once another figure is dead). What the base figure does stays in force unless a
// step here replaces it.
class Human_v2 : public Human {
public:
    enum class TypeNewEnemyEnum { old_v2 = 0, grenade = 1, sniper = 2, horseMan = 3, machinegun = 4, cannon = 5 };

    // The most shots a single route point may ask for.
    static constexpr int kMaxShotsAtPoint = 999;
    static constexpr float kArrivalDistanceV2 = 0.4f;
    static constexpr float kHorsePointReach = 0.5f;
    static constexpr int kSniperDamage = 10;

    // The shots a route point asks for: the digits right after a leading "s" ("s3" 3, "s12b" 12); a name with
    // no digits there ("start", "spawn", "s") is an ordinary point.
    [[nodiscard]] static std::optional<int> shotCountOf(std::string_view pointName);

    void Awake() override;
    void Start() override;

    void attemptStart() override;
    void stopAndShot() override;
    void shotEnd() override;
    void continueShot() override;

    // Animation events.
    void sniperShotEffect();
    void sniperShotEnd();
    void ShowGrenadeConteyner();
    void ThrowGrenade();

    [[nodiscard]] int ShotsLeftAtPoint() const noexcept { return _countShotInPoint; }
    [[nodiscard]] bool AtEndPosition() const noexcept { return _endPosition; }
    [[nodiscard]] bool GrenadeAttackRunning() const noexcept { return _waitAttackGranade; }
    [[nodiscard]] bool HorseShootingEnabled() const noexcept { return _canShotHorse; }
    // A horseman's ride as the level checks read it: every point of his three lines, the pause between the shots
    // of a series and the rest after one.
    [[nodiscard]] std::vector<const engine::Transform*> RidingPoints() const;
    [[nodiscard]] float HorseSeriesGap() const noexcept { return _waitShotSeriaHorse; }
    [[nodiscard]] float HorseRestAfterSeries() const noexcept { return _waitAfterShotHorse; }

    static void describe(engine::ComponentDescriptor& descriptor);

    // --- Authored in the scene ---
    engine::Ref<engine::GameObject> deadHumanWait;
    float waitForStart = 0.0f;
    bool NewLogicEnemy = true;
    bool Loop = false;
    TypeNewEnemyEnum TypeNewEnemy = TypeNewEnemyEnum::old_v2;
    engine::Ref<GrenadeWaitBar> WaitBarAttackObject;
    engine::Ref<engine::GameObject> GrenadeConteyner;
    float WaitAttackTime = 2.0f;
    float WaitAfterAttackTime = 2.0f;
    engine::Ref<engine::Transform> PointForTargetGrenade;
    engine::Ease EaseFly = engine::Ease::Linear;
    float HeightFly = 2.0f;
    float SpeedFly = 8.0f;
    engine::Ref<engine::ParticleSystem> scopeEffect;
    float coverShot = 3.0f;
    float firstShot = 1.0f;
    float nextShot = 2.0f;
    bool upType = false;

protected:
    void frameStep() override;
    void dead() override;

private:
    void startRule();
    engine::Routine waitForDeadHuman();
    engine::Routine waitThenStart(float seconds);
    engine::Routine horseStartDelay();

    void routeStepV2();
    void openFireAtPoint();
    void goOn();
    void facePlayer();
    engine::Routine grenadeAttack();

    void sniperStep();
    engine::Routine sniperHitLater();
    void fireSniperTracer(const glm::vec3& from);

    void horseStep();
    void horseShootingStep();
    bool rideToward(const engine::Transform& point, float speedOfRide);
    void horseArrivedAt(const engine::Transform& point);
    void aimFromSaddle();
    engine::Routine armFade(bool raise);
    engine::Routine sideFade(bool left);
    engine::Routine loopPointWait(float seconds);

    [[nodiscard]] float heroSideX() const;
    [[nodiscard]] bool levelEnded() const;

    // Horseman, serialised.
    std::vector<engine::Ref<engine::Transform>> _wayPointsStart;
    std::vector<engine::Ref<engine::Transform>> _wayPointsLoop;
    std::vector<engine::Ref<engine::Transform>> _wayPointsDead;
    float _waitAttemtHorsStart = 1.0f;
    float _speedStart = 1.0f;
    float _speedLoop = 1.0f;
    float _speedDead = 1.0f;
    engine::Ref<engine::Animator> _animHorseMan;
    engine::Ref<engine::Animator> _animHorseManPistol;
    float _waitAfterShotHorse = 1.0f;
    int _shotCountHorse = 5;
    float _waitShotSeriaHorse = 1.0f;

    float _waitAttackTimeInner = 0.0f;
    float _waitAfterAttackTime = 0.0f;
    bool _waitAttackGranade = false;
    engine::Ref<engine::Transform> _grenadeStart;
    bool _attampt_v2 = false;
    bool _endPosition = false;
    int _countShotInPoint = 0;
    float _coverShotInner = 0.0f;
    float _firstShotInner = 0.0f;
    float _nextShotInner = 0.0f;
    bool _procent100 = false;
    bool _firstShotEnd = false;
    bool _notDamage = false;
    bool _shotBegan = false;
    glm::vec3 _forShot{0.0f};
    int _loopMoveInnet = 0;
    bool _loopMovePoint = false; // the entry line is done, the loop runs
    bool _waitLoopPoint = false;
    float _lastInnerStoronaHorse = -999.0f;
    int _shotCountHorseInner = 0;
    float _waitShotSeriaHorseInner = 0.0f;
    float _waitAfterShotHorseInner = 0.0f;
    bool _startHorseShot = false;
    bool _canShotHorse = false;
    bool _handCorutineIsActive = false;
    int _bendLayer = -1;
    bool _exitRideDone = false; // the horse is gone at the end of its exit line
};

} // namespace game
