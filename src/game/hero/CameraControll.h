#pragma once

#include "engine/Component.h"

namespace engine {
class ComponentDescriptor;
}

namespace game {

// The aim camera rig of the third-person levels. So far: the level-ended mark and the win, loss and revival
// entry points the level controller calls; aiming, shooting and the camera moves build on it.
class CameraControll final : public engine::Component {
public:
    enum class StateOperType { idle = 0, aiming = 1, runningToAim = 2, runningToCover = 3 };

    void Awake() override;

    // The gun returns to its rest place before a result window.
    void gunGoToPlace();
    // Marks the level ended and opens the win window with the two reward parts.
    void levelWin(int levelMoney, int headShotMoney);
    // Marks the level ended and opens the lose window.
    void levelLose();
    // A continue: the level runs again.
    void levelResuraction();

    static void describe(engine::ComponentDescriptor& descriptor);

    bool levelEnd = false;
    StateOperType state = StateOperType::idle;
    int gunToPlaceCount = 0;
};

} // namespace game
