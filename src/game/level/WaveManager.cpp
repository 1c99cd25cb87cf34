#include "game/level/WaveManager.h"

#include "engine/ComponentRegistry.h"
#include "game/level/GameController.h"

namespace game {

// The level controller comes first in a scene, so it is there to register with.
void WaveManager::Awake() {
    if (GameController* controller = GameController::gameController.get()) {
        controller->enemiesPacks.push_back(engine::Ref<WaveManager>(this));
    }
}

void WaveManager::FirstShoot() { ++firstShootCount; }

void WaveManager::EnemyKilled(Human&) { ++killedCount; }

void WaveManager::describe(engine::ComponentDescriptor& descriptor) {
    descriptor.field("waveType", &WaveManager::waveType);
}

REGISTER_COMPONENT(WaveManager);

} // namespace game
