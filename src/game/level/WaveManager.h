#pragma once

#include "engine/Component.h"

namespace engine {
class ComponentDescriptor;
}

namespace game {

class Human;

// Holds back part of a level's opponents and releases them as earlier ones die. So far: it registers with the
// level controller and takes the start and death notices; the packs and queues build on it.
class WaveManager final : public engine::Component {
public:
    enum class WavesTypes { Died_go = 0, Died_to_died = 1 };

    void Awake() override;

    // Start: the level's first shot (or a predecessor that ran out).
    void FirstShoot();
    // Death notice of a figure this manager holds.
    void EnemyKilled(Human& human);

    static void describe(engine::ComponentDescriptor& descriptor);

    WavesTypes waveType = WavesTypes::Died_go;
    int firstShootCount = 0;
    int killedCount = 0;
};

} // namespace game
