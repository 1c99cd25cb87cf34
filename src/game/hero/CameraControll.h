#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/PrefabRef.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/anim/Tween.h"
#include "engine/render/Camera.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <string_view>

namespace engine {
class ComponentDescriptor;
class EventTrigger;
class Transform;
struct RaycastHit;
} // namespace engine

namespace game {

class GameController;
class HeroController;
class Human;
class MainUI;
class SlowmoBulletController;
class SlowmoBulletFlyController;

// The aim camera rig of the third-person levels, on the camera holder. A finger drag turns "Operator" (the aiming
// head with the view camera); the shot button starts an aim (hero out of cover, zoom in); in rifle levels lifting
// the finger fires, and the rig returns to cover when nothing holds it in aim. The level controller tells it of
// win, loss and revival; the hero reads its state to decide whether enemy fire counts. Main thread only.
class CameraControll final : public engine::Component {
public:
    enum class StateOperType { idle = 0, aiming = 1, runningToAim = 2, runningToCover = 3 };

    // Reach of the rifle ray, and the layer its ray never sees.
    static constexpr float kRifleReach = 150.0f;
    static constexpr int kShotMask = -257;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // --- Cover and aim ---------------------------------------------------------------------------------------
    // The shot button went down: leave cover and zoom in (refused while aiming, reloading, zooming out or ended).
    void gunGoToShot();
    // Back to cover and zoom out.
    void gunGoToPlace();
    // Non-rifle levels, 0.25 s after a release: back to cover unless a finger is down again.
    void GoToCoverDelay();
    // The reload clip ended: the magazine refills.
    void reloadEnd();
    // Gun levels: moves of the camera holder between cover and aim.
    void CameraMoveToShootPos();
    void CameraMoveToCover();
    // Gun levels: blends an angle offset (degrees) onto the aim over 0.3 s after 0.12 s.
    void AddToLerpOperator(const glm::vec3& vector);
    // An enemy hit on the hero pushes the aim away from the shooter.
    void HitHeroShakeDir(const glm::vec3& startOfTheShot);
    // The rifle shot of a rifle level (finger lifted while aiming).
    void shot();
    // Whether the rifle's ray flies on through a hit, judged by the hit object's name and tag: proxies, zones, the
    // hero's own guns and hats knocked off are never what a bullet is meant to hit. The autopilot aims by it too.
    [[nodiscard]] static bool rifleFliesThrough(std::string_view name, std::string_view tag) noexcept;
    // Curved-bullet levels: the press (the hero rises, the launch follows 0.5 s later), the launch itself, and the
    // end of a flight (back to cover, ready for the next bullet).
    void ShotSlowBUller();
    void ShotSlowBullet();
    void ShowSlowBulletEnd();
    [[nodiscard]] SlowmoBulletFlyController* SlowBulletMod() const noexcept;
    // The headshot kill-cam gate; closed while the gate is -1.
    // Open at 0, or above 0 while the saved kill-cam counter is 0; the rig keeps it at -1, closed.
    [[nodiscard]] bool CanShowSlowMoCinema() const;
    void isButtonCancelEnter() { _isGuiButton = true; }
    void isButtonCancelExit() { _isGuiButton = false; }

    // --- Level hooks ---------------------------------------------------------------------------------------------
    void levelWin(int moneyLevel, int moneyHeadShot);
    void levelLose();
    void levelResuraction();

    // --- Zoom ends (the scope zoom calls them) -------------------------------------------------------------------
    // Zoom-in finished: aiming, ready to fire, exit button events on.
    void zoomInEnded();
    // Zoom-out finished: idle; a new aim may start.
    void zoomOutEnded();

    // --- Properties ----------------------------------------------------------------------------------------------
    [[nodiscard]] StateOperType OperState() const noexcept { return _operState; }
    void OperState(StateOperType state) noexcept { _operState = state; }
    [[nodiscard]] bool ReadyToAttack() const noexcept { return _readyToAttack; }
    void ReadyToAttack(bool value) noexcept { _readyToAttack = value; }
    [[nodiscard]] bool Busy() const noexcept { return _busy; }
    void Busy(bool value) noexcept { _busy = value; }
    [[nodiscard]] bool StartToShot() const noexcept { return _startToShot; }
    void StartToShot(bool value) noexcept { _startToShot = value; }
    [[nodiscard]] bool IsReloadAmo() const noexcept { return _isReloadAmo; }
    void IsReloadAmo(bool value) noexcept { _isReloadAmo = value; }
    [[nodiscard]] bool IsFirstShoot() const noexcept { return _isFirstShoot; }
    [[nodiscard]] bool LevelEnd() const noexcept { return levelEnd; }
    void LevelEnd(bool value) noexcept { levelEnd = value; }
    [[nodiscard]] bool FovOut() const noexcept { return _fovOut; }
    void FovOut(bool value) noexcept { _fovOut = value; }
    [[nodiscard]] bool Touch() const noexcept { return touch; }
    [[nodiscard]] glm::vec3 AddAngle() const noexcept { return addAngle; }
    void AddAngle(const glm::vec3& value) noexcept { addAngle = value; }
    [[nodiscard]] float FovIn() const noexcept { return fovIn; }
    void FovIn(float value) noexcept { fovIn = value; }
    [[nodiscard]] engine::GameObject* Helper() const noexcept { return _helper.get(); }
    [[nodiscard]] engine::Camera* MainCamera() const noexcept { return _camMain.get(); }
    [[nodiscard]] engine::GameObject* OperatorObject() const noexcept { return _operator.get(); }
    [[nodiscard]] glm::quat LerpOperator() const noexcept { return lerpOperator; }
    [[nodiscard]] bool IsGuiButton() const noexcept { return _isGuiButton; }
    // Shots fired this level (each spends a round, whatever it hit).
    [[nodiscard]] int ShotCount() const noexcept { return shotCount_; }

    static void describe(engine::ComponentDescriptor& descriptor);

    // --- Authored ---
    float fovIn = 30.0f;      // zoomed field of view; the zoom takes 0.8 of it once per level
    float cameraSpeed = 5.0f; // degrees per viewport unit of drag
    float _limitAngleXPlus = 32.0f;
    float _limitAngleXMinus = -32.0f;
    float _limitAngleYPlus = 65.0f;
    float _limitAngleYMinus = -10.0f;
    float camMoveTime = 0.3f;
    engine::Ref<engine::Transform> startPoint; // gun levels: cover place of the holder
    engine::Ref<engine::Transform> endPoint;   // gun levels: aim place of the holder
    engine::PrefabRef slowBulletModPref;       // curved-bullet levels: the steerable bullet's template

    // Read by the level controller (the "level ended" mark).
    bool levelEnd = false;
    bool goToPlayStarted = true;

private:
    void CameraMove();
    void CameraLimits();
    void CheckSideTouchPositions(float touchX);
    void hideHudMarks();
    void setArrows(bool left, bool right);
    void setExitTrigger(bool enabled);
    void setActive(const engine::Ref<engine::GameObject>& object, bool active);
    [[nodiscard]] bool fingerHeld() const;
    [[nodiscard]] bool sniperLevel() const;
    [[nodiscard]] bool slowBulletLevel() const;
    [[nodiscard]] float blendWeight() const;
    [[nodiscard]] HeroController* hero() const;
    [[nodiscard]] MainUI* mainUI() const;
    [[nodiscard]] static glm::vec2 viewportOfTouch0();

    // The shot itself.
    // True when the shot went to the headshot kill-cam, which then owns the rest of the shot.
    bool rifleRay(const glm::vec3& origin, const glm::vec3& direction);
    bool startKillCam(Human& person, const engine::RaycastHit& hit, const glm::vec3& origin, int damage);
    void impactAt(const engine::RaycastHit& hit, bool facingNormal);
    void startRecoil();
    void recoilEnded();
    engine::Routine returnAfterShot();
    engine::Routine readyAgainLater();
    engine::Routine slowBulletLaunchLater();

    engine::Ref<engine::Camera> _camMain;
    bool _readyToAttack = false;
    bool _busy = false;
    bool _startToShot = false;
    bool _isReloadAmo = false;
    bool _isGuiButton = false;
    bool _isFirstPricel = false;
    bool _isFirstShoot = false;
    bool _fovOut = true;
    int _headShotCinemaGate = -1;
    glm::quat oldRotation{1.0f, 0.0f, 0.0f, 0.0f};
    float _moveX = 0.0f;
    float _moveY = 0.0f;
    glm::vec3 _operatorEuler{0.0f};
    engine::Ref<HeroController> _hc;
    engine::Ref<GameController> _gc;
    engine::Ref<MainUI> _mainUI;
    engine::Ref<engine::GameObject> _operator;
    engine::Ref<engine::GameObject> _helper;
    engine::Ref<engine::GameObject> _optionButton;
    engine::Ref<engine::GameObject> _smallCross;
    glm::vec3 _startOperatorPos{0.0f};
    engine::Ref<engine::GameObject> _exitBtn;
    glm::vec2 touchStartPosition{0.0f};
    glm::vec2 touchEndPosition{0.0f};
    bool touch = false;
    glm::vec3 cameraStartRot{0.0f};
    glm::quat lerpOperator{1.0f, 0.0f, 0.0f, 0.0f};
    int fingerId = 0;
    engine::Sequence cameraMoveSequence;
    engine::Sequence fovSequence;
    glm::vec3 addAngle{0.0f};
    bool _slowBulletShooting = false;
    engine::Ref<SlowmoBulletFlyController> slowBulletMod;
    engine::Ref<SlowmoBulletController> slowmoBullet;
    StateOperType _operState = StateOperType::idle;

    engine::Sequence recoilSequence_;
    engine::Sequence scopeSequence_;
    engine::RoutineHandle readyAgain_;
    int shotCount_ = 0;
};

} // namespace game
