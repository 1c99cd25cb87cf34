#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"

#include <glm/glm.hpp>

#include <vector>

namespace engine {
class ComponentDescriptor;
struct RaycastHit;
} // namespace engine

namespace game {

class WaveManager;

// Every human figure of a shooting level: bandits, the target, the boss, civilians and figures that only pose.
// So far: role, hit points, the alarm, a plain hit that kills at 0 and the death bookkeeping that reports to the
// wave managers, the level controller and the hero, once. Patrols, routes, shooting, the shield, head shots and
// ragdolls build on it.
class Human : public engine::Component {
public:
    enum class HumanBanditType { idleShot = 0, runNonStop = 1, runAndStop = 2, civil = 3, target = 4, boss = 5, idleNOTSHOT = 6 };
    enum class HumanType { idle = 0, walkNonStop = 1, walkAndStop = 2, runLoop = 3 };

    // What the target preview is dressed from.
    struct TargetMeshData {
        engine::Ref<engine::GameObject> hat;  // the worn hat
        engine::Ref<engine::GameObject> body; // the object with the body's skinned mesh renderer
    };

    void Start() override;

    // One-time set-up: hit points from the level controller and the hero; runs on the first frame at the latest.
    void Init();
    [[nodiscard]] TargetMeshData getTargetMeshData();

    // The alarm for this figure; ignored when already alarmed or held back by a wave manager.
    virtual void attemptStart();
    // Resume after the hero's revival.
    virtual void continueShot();
    // A bullet hit of the given damage (rc may be null: an explosion's pass-through hit).
    void addDamage(const engine::RaycastHit* rc, const glm::vec3& gunPos, int damage);
    // An explosion hit; skip kills any figure (the skip-level reward).
    void addDamageExplosuv(bool skip);

    [[nodiscard]] bool IsAttempt() const noexcept { return _isAttempt; }
    void IsAttempt(bool value) noexcept { _isAttempt = value; }
    [[nodiscard]] int CurrHP() const noexcept { return _currHP; }
    void CurrHP(int value) noexcept { _currHP = value; }
    [[nodiscard]] int MaxHP() const noexcept { return _maxHP; }
    void MaxHP(int value) noexcept { _maxHP = value; }
    [[nodiscard]] bool IsDead() const noexcept { return _isDead; }
    void IsDead(bool value) noexcept { _isDead = value; }
    [[nodiscard]] bool TargetInEscape() const noexcept { return _targetInEscape; }

    static void describe(engine::ComponentDescriptor& descriptor);

    HumanType humanType = HumanType::idle;
    HumanBanditType humanBanditType = HumanBanditType::idleShot;
    engine::Ref<engine::GameObject> hatObj;
    engine::Ref<engine::GameObject> bodyMesh; // the object whose skinned mesh is the figure's body
    bool DefenseEnable = false;
    std::vector<engine::Ref<WaveManager>> waveManager;
    bool waitPack = false;
    bool isInit = false;
    engine::Ref<engine::GameObject> hatToThrow;
    int continueCount = 0;

protected:
    // Death bookkeeping, once.
    virtual void dead();
    void setMesh();

    int _maxHP = 100;
    int _currHP = 1;
    int _damage = 0;
    bool _isAttempt = false;
    bool _isDead = false;
    bool _targetInEscape = false;
};

} // namespace game
