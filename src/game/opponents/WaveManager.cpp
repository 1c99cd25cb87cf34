/*
 * Queues the listed figures pack by pack at Awake and releases them as earlier ones die.
 * FirstShoot schedules TurnOnPack, which sends the first figure or pack unless one is already out.
 * From then on EnemyKilled drives the queue, through sendEnemy or sendPack depending on waveType.
 * lastSendEnemy and lastSendEnemysWave record who is out now, and their deaths move the queue on.
 * When the queue runs out, startSuccessor lifts the next manager's wait and starts it.
 */
#include "game/opponents/WaveManager.h"

#include "engine/ComponentRegistry.h"
#include "engine/Log.h"
#include "engine/Transform.h"
#include "game/level/GameController.h"
#include "game/opponents/Human.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>

namespace game {

// The level controller comes first in a scene, so it is there to register with.
void WaveManager::Awake() {
    // Without a controller the queues are still built, but FinishAllHeldFigures will not reach
    // this manager.
    if (GameController* controller = GameController::gameController.get()) {
        controller->enemiesPacks.emplace_back(*this);
    }
    buildQueues();
    if (showFirstWave && !enableByEnemy) {
        // Shown and no longer held, but not alarmed: the level's own alarm reaches them like any free figure.
        if (waveType == WavesTypes::Died_to_died) {
            sendEnemy(false, true);
        } else {
            sendPack(false, true);
        }
    } else if (enableByEnemy) {
        // Marked as sent but still held: the alarm passes them by and their death releases what follows.
        if (waveType == WavesTypes::Died_to_died) {
            sendEnemy(false, false);
        } else {
            sendPack(false, false);
        }
    }
    // The flag is set on the successor itself, so its own FirstShoot does nothing until this
    // manager runs out.
    if (WaveManager* next = nextWaveManager.get()) {
        next->waitStartFromWaveManager = true;
    }
}

// Tells which figures the first send covers: the whole first pack in Died_go, just its first
// figure in Died_to_died.
bool WaveManager::isFirstHeld(bool firstPack, bool firstFigure) const noexcept {
    return waveType == WavesTypes::Died_go ? firstPack : firstPack && firstFigure;
}

// Makes one queue per authored pack. Entries without a Human are dropped, which can leave a queue
// empty; sendEnemy and sendPack skip such queues.
void WaveManager::buildQueues() {
    bool firstPack = true;
    for (const PacksGameObj& pack : enemyPacks) {
        std::deque<EnemyContainer> queue;
        bool firstFigure = true;
        for (const engine::Ref<engine::GameObject>& figure : pack.enemyGameObject) {
            engine::GameObject* object = figure.get();
            Human* human = object != nullptr ? object->getComponent<Human>() : nullptr;
            if (human == nullptr) {
                continue;
            }
            bool hide = hideEnemy;
            // Where a death starts the manager, the first figures are exempt from hiding so that
            // they can be met. With hideEnemy, enableByEnemy and Died_to_died, packs {A, B}, {C}
            // give false for A and true for B and C; without enableByEnemy all three get true.
            if (hideEnemy && isFirstHeld(firstPack, firstFigure)) {
                hide = !enableByEnemy;
            }
            // Reached only for a valid figure, so a null entry ahead of it does not use up the
            // first place.
            firstFigure = false;
            EnemyContainer container{engine::Ref<engine::GameObject>(*object), engine::Ref<Human>(*human)};
            allQueued.push_back(container);
            human->SetWaveManager(*this, hide);
            queue.push_back(container);
        }
        wavesQueue.push_back(std::move(queue));
        firstPack = false;
    }
}

// Takes effect at most once, because isTimerOn is not cleared again. Managers with enableByEnemy
// are started from EnemyKilled instead.
void WaveManager::FirstShoot() {
    if (enableByEnemy || isPackOn || isTimerOn || waitStartFromWaveManager) {
        return;
    }
    isTimerOn = true;
    invoke("TurnOnPack", timer);
}

void WaveManager::TurnOnPackFromAnotherManager() {
    waitStartFromWaveManager = false;
    FirstShoot();
}

// Sends only when nobody is out. After showFirstWave the first figure or pack has already been
// sent by Awake, and its death brings the next.
void WaveManager::TurnOnPack() {
    isPackOn = true;
    if (waveType == WavesTypes::Died_to_died) {
        if (!lastSendEnemy) {
            sendEnemy(true, true);
        }
    } else if (lastSendEnemysWave.empty()) {
        sendPack(true, true);
    }
}

// Takes figures from the front until it finds a living one, which becomes lastSendEnemy; with
// enable false it is recorded but not released. Packs matter only for order here: with {A, B},
// {C}, A's death brings B and B's death brings C.
void WaveManager::sendEnemy(bool alarm, bool enable) {
    for (;;) {
        while (!wavesQueue.empty() && wavesQueue.front().empty()) {
            wavesQueue.pop_front();
        }
        if (wavesQueue.empty()) {
            break;
        }
        const EnemyContainer next = wavesQueue.front().front();
        wavesQueue.front().pop_front();
        Human* human = next.humanScript.get();
        if (human == nullptr) {
            continue; // removed from the scene: nothing to wait for
        }
        if (!human->IsDead()) {
            if (enable) {
                human->EnableEnemyFromWaveManager(alarm);
            }
            lastSendEnemy = engine::Ref<Human>(*human);
            return;
        }
        // Killed while held: whoever comes after it is released for real.
        alarm = true;
        // The dead figure's notice has been spent already, so a successor merely marked as sent
        // would be wrong here: with A dead and B alive, sendEnemy(false, false) drops A and
        // releases B alarmed.
        enable = true;
    }
    if (!lastSendEnemy) {
        startSuccessor();
    }
}

// Moves the front pack out of the queue and records its living members in lastSendEnemysWave, the
// list EnemyKilled empties. With enable false they are recorded without being released.
void WaveManager::sendPack(bool alarm, bool enable) {
    // A pack whose figures all died while held would leave nobody whose death moves the wave on, so such packs
    // are passed over and the next one is released in their place.
    for (;;) {
        while (!wavesQueue.empty() && wavesQueue.front().empty()) {
            wavesQueue.pop_front();
        }
        if (wavesQueue.empty()) {
            break;
        }
        const std::deque<EnemyContainer> pack = std::move(wavesQueue.front());
        wavesQueue.pop_front();
        for (const EnemyContainer& entry : pack) {
            Human* human = entry.humanScript.get();
            if (human == nullptr || human->IsDead()) {
                continue;
            }
            lastSendEnemysWave.emplace_back(*human);
            if (enable) {
                human->EnableEnemyFromWaveManager(alarm);
            }
        }
        // One living member is enough to make a wave: from {A, B}, {C} with A dead, B alone is
        // sent. With both dead the loop runs again and releases C alarmed.
        if (!lastSendEnemysWave.empty()) {
            return;
        }
        alarm = true;
        enable = true;
    }
    startSuccessor();
}

// The wait must be lifted before the call, since FirstShoot returns at once while it is set. A
// successor with enableByEnemy still waits for a death.
void WaveManager::startSuccessor() {
    if (WaveManager* next = nextWaveManager.get()) {
        next->waitStartFromWaveManager = false;
        next->FirstShoot();
    }
}

void WaveManager::EnemyKilled(Human& human) {
    // The finishing test comes first, so notices during the skip reward are not even recorded.
    // Otherwise the insert fails for an id seen before, and a repeated notice cannot advance the
    // queue twice.
    if (finishing || !noticedDead.insert(human.id()).second) {
        return;
    }
    if (enableByEnemy) {
        isPackOn = true;
    }
    if (waveType == WavesTypes::Died_to_died) {
        // Another figure's death releases nothing; if that figure is still queued, sendEnemy drops
        // it when its turn comes.
        if (lastSendEnemy.get() == &human) {
            lastSendEnemy.reset();
            sendEnemy(true, true);
        }
        return;
    }
    // Expired references go together with the dead figure, or they would keep the wave from ever
    // emptying. In a wave {A, B}, A's death leaves B and sends nothing; B's death empties the list
    // and sends the next pack.
    std::erase_if(lastSendEnemysWave,
                  [&human](const engine::Ref<Human>& entry) { return entry.get() == &human || !entry; });
    if (lastSendEnemysWave.empty()) {
        sendPack(true, true);
    }
}

void WaveManager::FinishHeldFigures() {
    // Stays raised until the queue and the records of sent figures are cleared, so no death in the
    // loop can release a figure through EnemyKilled.
    finishing = true;
    for (const EnemyContainer& entry : allQueued) {
        Human* human = entry.humanScript.get();
        // Released ones too: the reward's own sweep may have released a pack through its death notices.
        if (human == nullptr || human->IsDead() || human->humanBanditType == Human::HumanBanditType::civil) {
            continue;
        }
        human->addDamageExplosuv(true);
    }
    wavesQueue.clear();
    lastSendEnemy.reset();
    lastSendEnemysWave.clear();
    finishing = false;
}

void WaveManager::FinishAllHeldFigures(GameController& controller) {
    // Iterates over a copy, so a change to enemiesPacks while figures die cannot invalidate the
    // loop.
    const std::vector<engine::Ref<WaveManager>> managers = controller.enemiesPacks;
    for (const engine::Ref<WaveManager>& manager : managers) {
        if (WaveManager* live = manager.get()) {
            live->FinishHeldFigures();
        }
    }
}

void WaveManager::OnDrawGizmos(engine::Gizmos& gizmos) {
    if (!drawGizmo) {
        return;
    }
    for (const PacksGameObj& pack : enemyPacks) {
        for (const engine::Ref<engine::GameObject>& figure : pack.enemyGameObject) {
            if (const engine::GameObject* object = figure.get()) {
                gizmos.sphere(object->transform().position() + glm::vec3(0.0f, 2.5f, 0.0f), 0.3f, gizmoColor);
            }
        }
    }
}

void WaveManager::DuplicateCheck() {
    struct Seen {
        engine::GameObject* figure;
        std::string manager;
    };
    std::vector<Seen> seen;
    int duplicates = 0;
    for (WaveManager* manager : engine::findObjectsOfType<WaveManager>(true)) {
        for (const PacksGameObj& pack : manager->enemyPacks) {
            for (const engine::Ref<engine::GameObject>& figure : pack.enemyGameObject) {
                engine::GameObject* object = figure.get();
                if (object == nullptr) {
                    continue;
                }
                const auto earlier = std::find_if(seen.begin(), seen.end(),
                                                  [object](const Seen& entry) { return entry.figure == object; });
                // The first listing is kept and each later one counts, so a figure listed three
                // times adds 2. A repeat within the same manager counts too.
                if (earlier != seen.end()) {
                    ++duplicates;
                    engine::Log::error("Duplicate in ", manager->name(), " and ", earlier->manager,
                                       ", duplicate:", object->name());
                } else {
                    seen.push_back({object, manager->name()});
                }
            }
        }
    }
    if (duplicates > 0) {
        engine::Log::info("Duplicates found ", duplicates);
    } else {
        engine::Log::info("No duplicates");
    }
}

Human* WaveManager::LastSendEnemy() const noexcept {
    return lastSendEnemy.get();
}

void WaveManager::describe(engine::ComponentDescriptor& descriptor) {
    // "TurnOnPack" is also the name FirstShoot passes to invoke, so the two strings must stay the
    // same.
    descriptor.field("waveType", &WaveManager::waveType)
        .field("enableByEnemy", &WaveManager::enableByEnemy)
        .field("showFirstWave", &WaveManager::showFirstWave)
        .field("hideEnemy", &WaveManager::hideEnemy)
        .field("drawGizmo", &WaveManager::drawGizmo)
        .field("gizmoColor", &WaveManager::gizmoColor)
        .field("nextWaveManager", &WaveManager::nextWaveManager)
        .field("enemyPacks", &WaveManager::enemyPacks)
        .method("FirstShoot", &WaveManager::FirstShoot)
        .method("TurnOnPack", &WaveManager::TurnOnPack)
        .method("TurnOnPackFromAnotherManager", &WaveManager::TurnOnPackFromAnotherManager)
        .method("DuplicateCheck", &WaveManager::DuplicateCheck);
}

REGISTER_COMPONENT(WaveManager);

} // namespace game

void engine::FieldCodec<game::WaveManager::PacksGameObj>::read(const nlohmann::json& value,
                                                               game::WaveManager::PacksGameObj& out,
                                                               FieldReadContext& context) {
    if (!value.is_object() || !value.contains("enemyGameObject")) {
        context.fail("expected an object with \"enemyGameObject\"");
    }
    const std::string field = context.field;
    // The nested key is appended while the list is read, so the context points at the inner field,
    // and the caller's name is put back afterwards: "p" becomes "p.enemyGameObject", then "p"
    // again.
    context.field = field + ".enemyGameObject";
    FieldCodec<std::vector<Ref<GameObject>>>::read(value.at("enemyGameObject"), out.enemyGameObject, context);
    context.field = field;
}

void engine::FieldCodec<game::WaveManager::PacksGameObj>::copy(const game::WaveManager::PacksGameObj& source,
                                                               game::WaveManager::PacksGameObj& target,
                                                               const CloneContext& context) {
    FieldCodec<std::vector<Ref<GameObject>>>::copy(source.enemyGameObject, target.enemyGameObject, context);
}
