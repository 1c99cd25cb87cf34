#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/render/Camera.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {
class ComponentDescriptor;
}

namespace game {

class GameController;
class HandControllerBonus;
class HeroController;
class MainUI;

// The first-person camera of the bonus levels, on the main camera. A finger anywhere outside the interface turns
// the head "FPS_char" and keeps both revolvers firing in turn (the hands' animations fire them through
// AnimControllerHand) until the finger is lifted or the magazine empties; the reload ends with the hands' clip.
// Main thread only.
class CameraControllFps final : public engine::Component {
public:
    void Awake() override;
    void Start() override;
    void Update() override;

    // One revolver shot along the camera's forward.
    void shot();
    // Starts the right hand firing unless refused (not ready, reloading, ended, shop open); hardCheck also
    // restarts a running cycle.
    bool chechShot(bool hardCheck);
    void FirstShoot();
    void reloadEnd();

    void levelWin(int levelMoney, int headShotMoney);
    void levelLose();
    void levelResuraction();

    void isButtonCancelEnter() { _isGuiButton = true; }
    void isButtonCancelExit() { _isGuiButton = false; }

    [[nodiscard]] bool Busy() const noexcept { return _busy; }
    void Busy(bool value) noexcept { _busy = value; }
    [[nodiscard]] bool IsReloadAmo() const noexcept { return _isReloadAmo; }
    [[nodiscard]] bool LevelEnd() const noexcept { return levelEnd; }
    [[nodiscard]] bool ReadyToAttack() const noexcept { return _readyToAttack; }
    [[nodiscard]] bool Firing() const noexcept { return _pistolStartShoting; }
    [[nodiscard]] bool Touch() const noexcept { return touch; }
    [[nodiscard]] glm::quat LerpOperator() const noexcept { return lerpOperator; }
    [[nodiscard]] engine::GameObject* OperatorObject() const noexcept { return _operator.get(); }
    [[nodiscard]] engine::Camera* MainCamera() const noexcept { return _camMain.get(); }

    static void describe(engine::ComponentDescriptor& descriptor);

    // --- Authored ---
    float cameraSpeed = 5.0f;
    float _limitAngleXPlus = 32.0f;
    float _limitAngleXMinus = -32.0f;
    float _limitAngleYPlus = 65.0f;
    float _limitAngleYMinus = -10.0f;
    float returnOffset = 0.05f;

    // Read by the level controller (the "level ended" mark).
    bool levelEnd = false;

private:
    void stopFiring();
    void limits();
    void showHud(bool shown);
    [[nodiscard]] bool onInterface() const;
    [[nodiscard]] HandControllerBonus* hands() const;
    [[nodiscard]] HeroController* hero() const;
    [[nodiscard]] MainUI* mainUI() const;

    engine::Ref<engine::Camera> _camMain;
    bool _readyToAttack = false;
    bool _busy = false;
    bool _isReloadAmo = false;
    bool _isGuiButton = false;
    bool _isFirstPricel = false;
    bool _pistolStartShoting = false;
    float _moveX = 0.0f;
    float _moveY = 0.0f;
    glm::vec3 _operatorEuler{0.0f};
    engine::Ref<HeroController> _hc;
    engine::Ref<HandControllerBonus> _handContr;
    engine::Ref<GameController> _gc;
    engine::Ref<MainUI> _mainUI;
    engine::Ref<engine::GameObject> _operator;
    engine::Ref<engine::GameObject> _helper;
    engine::Ref<engine::GameObject> _optionButton;
    engine::Ref<engine::GameObject> _smallCross;
    glm::vec2 touchStartPosition{0.0f};
    glm::vec2 touchEndPosition{0.0f};
    bool touch = false;
    glm::vec3 cameraStartRot{0.0f};
    glm::quat lerpOperator{1.0f, 0.0f, 0.0f, 0.0f};
    int fingerId = 0;
};

} // namespace game
