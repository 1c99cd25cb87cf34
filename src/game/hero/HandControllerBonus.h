#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/anim/Animator.h"

namespace engine {
class ComponentDescriptor;
} // namespace engine

namespace game {

class CameraControllFps;

// The two revolver hands of the bonus levels, on the main camera: starts and stops their firing clips, and plays
// their reload, fall and revival.
class HandControllerBonus final : public engine::Component {
public:
    void Start() override;

    void startAnimShotMain();
    void startAnimShotLeft();
    void StopShoting();
    // The left hand's cycle ended: fire on, or stop both when the camera refuses.
    void chechShotAgeen();
    void reload();
    void dead();
    void rezuraktion();

    [[nodiscard]] engine::Animator* LeftHand() const noexcept { return _leftHand.get(); }
    [[nodiscard]] engine::Animator* RightHand() const noexcept { return _rightHand.get(); }

    static void describe(engine::ComponentDescriptor& descriptor);

private:
    void findHands();

    engine::Ref<engine::Animator> _leftHand;
    engine::Ref<engine::Animator> _rightHand;
    engine::Ref<CameraControllFps> _camContr;
};

} // namespace game
