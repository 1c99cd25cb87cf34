#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"

namespace engine {
class Camera;
class ComponentDescriptor;
} // namespace engine

namespace game {

class CameraControll;
class GameController;
class MainUI;

// The scope zoom on the aiming head "Operator": zooms the main camera in and out around each aim and switches the
// HUD between cover mode and shot mode. Its two ends move the aim rig from runningToAim to aiming and from
// runningToCover to idle. Main thread only.
class OperatorController final : public engine::Component {
public:
    void Awake() override;
    void Start() override;

    // Zoom in (the hero leaves cover).
    void pricelFovIn();
    // Zoom out (the hero goes back to cover).
    void pricelFovOut();
    // End of the zoom-out; called by name after 0.15 s in gun levels.
    void EndFov();
    // HUD mode: true shows the scope (rifle levels) or the crosshair (gun levels).
    void swichCanvasUIItem(bool inShot);

    [[nodiscard]] float FovInValue() const noexcept { return _fovIn; }
    [[nodiscard]] float FovOutValue() const noexcept { return _fovOut; }

    static void describe(engine::ComponentDescriptor& descriptor);

private:
    void endFovIn();
    // The hero is dead or the target escaped: no aim may start.
    [[nodiscard]] bool aimForbidden() const;
    [[nodiscard]] bool gunLevel() const;
    [[nodiscard]] float zoomSeconds() const;
    [[nodiscard]] CameraControll* rig() const;
    void setActive(const engine::Ref<engine::GameObject>& object, bool active);

    engine::Ref<engine::Camera> _camMain;
    engine::Ref<CameraControll> _camContr;
    float _fovIn = 0.0f;
    float _fovOut = 60.0f;
    engine::Ref<MainUI> _mainUI;
    engine::Ref<engine::GameObject> _helper;
    engine::Ref<engine::GameObject> _optionButton;
    engine::Ref<engine::GameObject> _smallCross;
    engine::Ref<GameController> _gc;
    bool started_ = false;
};

} // namespace game
