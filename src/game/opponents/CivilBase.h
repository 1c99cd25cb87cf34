#pragma once

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Transform.h"
#include "game/opponents/PausedMotion.h"

#include <glm/glm.hpp>

#include <vector>

namespace engine {
class Animator;
class ComponentDescriptor;
class NavMeshAgent;
struct RaycastHit;
} // namespace engine

namespace game {

class GameController;

// A townsperson: idles or strolls along scene points, reacts with fear to the level's alarm and may flee along
// escape points, and can be shot or blown up into a ragdoll. Its death is not the level's business: shooting one
// never loses the level, though a head or hat hit still counts as a head shot.
class CivilBase : public engine::Component {
public:
    enum class IdleTypeEnum { fan = 0, vote = 1, idle = 2, streeamer = 3, talk = 4 };
    enum class CivilRelaxTypeEnum { civil_idle = 0, civil_walk_and_stop = 1, civil_walk_loop = 2 };
    enum class CivilAttemptTypeEnum { idle = 0, run = 1 };

    // A route step counts as arrived below this remaining path length.
    static constexpr float kArrivalDistance = 0.7f;

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // A bullet hit from gunPos; ignored once dead.
    void AddDamage(const engine::RaycastHit& rc, const glm::vec3& gunPos);
    // A blast: ragdoll and stop, the hat stays on and the blast pushes the bodies itself.
    void addDamageExplosuv();
    // The level's alarm, taken once.
    void AttemptStart();
    // Animation event at the end of the fear reaction: stay in fear or start fleeing.
    void FearEnd();

    // The pose state this bystander plays while standing.
    [[nodiscard]] static const char* poseState(IdleTypeEnum type) noexcept;

    [[nodiscard]] bool IsDead() const noexcept { return _isDead; }
    [[nodiscard]] bool IsAttempt() const noexcept { return _isAttempt; }
    [[nodiscard]] bool IsIdle() const noexcept { return _isIdle; }
    [[nodiscard]] int WayPointRelaxInner() const noexcept { return wayPointRelaxInner; }
    [[nodiscard]] int WayPointAttemptInner() const noexcept { return wayPointAttemptInner; }

    static void describe(engine::ComponentDescriptor& descriptor);

    // --- Authored in the scene ---
    CivilRelaxTypeEnum CivilRelaxType = CivilRelaxTypeEnum::civil_idle;
    CivilAttemptTypeEnum CivilAttemptType = CivilAttemptTypeEnum::idle;
    IdleTypeEnum IdleType = IdleTypeEnum::fan;
    engine::Ref<engine::GameObject> HatToThrow;
    float speedRelax = 1.0f;
    float stayWaitSecond = 2.0f;
    std::vector<engine::Ref<engine::Transform>> wayPointsRelax;
    float speedWhenGoToAttempt = 0.0f;
    std::vector<engine::Ref<engine::Transform>> wayPointsAttempt;

protected:
    virtual void dead();

private:
    void relaxStep();
    void attemptStep();
    void ragdollAndStop();
    void throwHat();
    void heightSnap();
    void headFor(const engine::Transform* point);
    void setAgentSpeed(float value);
    void trigger(const char* name);
    void play(const char* state);
    [[nodiscard]] float remainingDistance() const;
    engine::Routine clearArrivalLock(float seconds);
    engine::Routine walkAgain(float seconds);

    engine::Ref<engine::NavMeshAgent> _ai;
    engine::Ref<engine::Animator> _anim;
    engine::Ref<GameController> _gc;
    engine::ScopedConnection attemptConnection;
    int wayPointRelaxInner = 0;
    int wayPointAttemptInner = 0;
    float _yStart = 0.0f;
    PausedMotion _pause;
    bool _isSearche = false;
    bool _isIdle = false;
    bool _isAttempt = false;
    bool _isDead = false;
    bool fearEnded = false; // the fear clip may loop and raise its event again
};

} // namespace game
