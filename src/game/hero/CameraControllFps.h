#pragma once

#include "engine/Component.h"

namespace engine {
class ComponentDescriptor;
}

namespace game {

// The first-person camera of the bonus levels. So far: the level-ended mark and the win, loss and revival entry
// points; touch look and the twin revolvers build on it.
class CameraControllFps final : public engine::Component {
public:
    void Awake() override;

    void levelWin(int levelMoney, int headShotMoney);
    void levelLose();
    void levelResuraction();

    static void describe(engine::ComponentDescriptor& descriptor);

    bool levelEnd = false;
};

} // namespace game
