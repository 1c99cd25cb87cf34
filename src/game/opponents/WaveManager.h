#pragma once

#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/FieldCodec.h"
#include "engine/GameObject.h"
#include "engine/ObjectRegistry.h"
#include "engine/Ref.h"
#include "engine/render/Gizmos.h"

#include <deque>
#include <unordered_set>
#include <vector>

namespace engine {
class ComponentDescriptor;
}

namespace game {

class GameController;
class Human;

// Holds back part of a level's opponents and releases them in order as earlier ones die: a whole pack at a time
// (Died_go) or one figure at a time (Died_to_died). Managers chain through nextWaveManager; the level controller
// starts every registered manager at the hero's first shot. Main thread only.
class WaveManager final : public engine::Component, public engine::GizmoDrawer {
public:
    enum class WavesTypes { Died_go = 0, Died_to_died = 1 };

    // The figures of one pack, in release order.
    struct PacksGameObj {
        std::vector<engine::Ref<engine::GameObject>> enemyGameObject;
    };
    // One queued figure.
    struct EnemyContainer {
        engine::Ref<engine::GameObject> enemyObject;
        engine::Ref<Human> humanScript;
    };

    // Registers with the level controller (created before us) and takes hold of the packs.
    void Awake() override;

    // Start: the level's first shot, or a predecessor that ran out.
    void FirstShoot();
    // Death notice from a figure this manager holds (or has released).
    void EnemyKilled(Human& human);
    void TurnOnPackFromAnotherManager();
    // Called by name after the start delay.
    void TurnOnPack();
    // Logs every figure that more than one manager of the scene lists.
    void DuplicateCheck();
    // With drawGizmo: a small sphere over the head of every figure the packs list.
    void OnDrawGizmos(engine::Gizmos& gizmos) override;

    // The skip-level reward: every living figure this manager queued dies, held back (hidden or only marked as
    // sent) or released, except civilians, so the level's kill count can complete. Death notices during it
    // release nothing.
    void FinishHeldFigures();
    // The same for every manager the level controller knows.
    static void FinishAllHeldFigures(GameController& controller);

    [[nodiscard]] bool WaitStartFromWaveManager() const noexcept { return waitStartFromWaveManager; }
    void WaitStartFromWaveManager(bool value) noexcept { waitStartFromWaveManager = value; }

    // Read-only views for tests and tools.
    [[nodiscard]] bool IsPackOn() const noexcept { return isPackOn; }
    [[nodiscard]] int QueuedPacks() const noexcept { return static_cast<int>(wavesQueue.size()); }
    [[nodiscard]] Human* LastSendEnemy() const noexcept;
    [[nodiscard]] int LastSendEnemysWaveCount() const noexcept { return static_cast<int>(lastSendEnemysWave.size()); }

    static void describe(engine::ComponentDescriptor& descriptor);

    // --- Authored in the scene ---
    WavesTypes waveType = WavesTypes::Died_go;
    bool enableByEnemy = false;
    bool showFirstWave = false;
    bool hideEnemy = false;
    bool drawGizmo = false;
    engine::Color gizmoColor{0.0f, 0.0f, 0.0f, 0.0f};
    engine::Ref<WaveManager> nextWaveManager;
    std::vector<PacksGameObj> enemyPacks;

private:
    void buildQueues();
    void sendEnemy(bool alarm, bool enable);
    void sendPack(bool alarm, bool enable);
    void startSuccessor();
    [[nodiscard]] bool isFirstHeld(bool firstPack, bool firstFigure) const noexcept;

    float timer = 0.0f; // delay between the start and the first release; never set, so the next frame
    bool waitStartFromWaveManager = false;
    std::deque<std::deque<EnemyContainer>> wavesQueue;
    bool isPackOn = false;
    bool isTimerOn = false;
    bool finishing = false;
    engine::Ref<Human> lastSendEnemy;
    std::vector<engine::Ref<Human>> lastSendEnemysWave;
    // A figure may list this manager more than once (scene data plus registration); one death is one notice.
    std::unordered_set<engine::ObjectId> noticedDead;
    // Everything ever queued, for the skip reward and the duplicate check.
    std::vector<EnemyContainer> allQueued;
};

} // namespace game

template <> struct engine::FieldCodec<game::WaveManager::PacksGameObj> {
    static void read(const nlohmann::json& value, game::WaveManager::PacksGameObj& out, FieldReadContext& context);
    static void copy(const game::WaveManager::PacksGameObj& source, game::WaveManager::PacksGameObj& target,
                     const CloneContext& context);
};
