#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/PrefabRef.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/anim/AnimationCurve.h"
#include "engine/physics/LayerMask.h"
#include "engine/render/Camera.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <functional>
#include <vector>

namespace engine {
class Animator;
class ComponentDescriptor;
class Renderer;
class Rigidbody;
class Transform;
} // namespace engine

namespace game {

class GameController;
class MainUI;

// The steerable bullet of a curved-bullet level, one per level (the aim rig makes it from its template). Each
// launch spends one of four bullets: the view leaves the hero, the launch clip plays in heavy slow motion with the
// rifle in view, then the player turns the bullet by dragging until it hits something or leaves the play sphere.
// Main thread only.
class SlowmoBulletFlyController final : public engine::Component {
public:
    static constexpr int BulletsPerLevel = 4;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    // Launches one bullet; refused while one flies. onComplete runs when its flight has ended.
    void PlayScene(std::function<void()> onComplete);
    // Ends the flight (win: the winning hit). A flight ends once: a second stop in the same flight (two colliders
    // in one ray, a hit and a sphere exit in one frame) and a stop with no flight change nothing.
    void StopBullet(bool win);
    // A restart during a flight: time scale and physics step back to what they were before the launch.
    void StopRestart();
    // The launch clip's last frame: steering and hit detection start.
    void AnimationEnd();

    [[nodiscard]] bool IsStarted() const noexcept { return _isStarted; }
    [[nodiscard]] bool IsEndAnim() const noexcept { return _isEndAnim; }
    [[nodiscard]] engine::Camera* CameraBullet() const noexcept { return _cameraBullet.get(); }
    [[nodiscard]] engine::GameObject* Bullet() const noexcept { return bullet.get(); }
    [[nodiscard]] int BulletCount() const noexcept { return _bulletCount; }

    static void describe(engine::ComponentDescriptor& descriptor);

    static inline engine::Ref<SlowmoBulletFlyController> Instanse;

    // --- Authored on the template ---
    engine::Ref<engine::GameObject> bullet; // the flying bullet; child "Main_bullet2_Low" is its model
    engine::Ref<engine::Camera> blurCamera;
    engine::Ref<engine::Camera> foregroundCamera;
    engine::Ref<engine::Camera> _cameraBullet;
    engine::Ref<engine::Animator> animator; // plays "shot", whose last frame calls AnimationEnd
    engine::PrefabRef shootFxPrefab;
    engine::PrefabRef shootFxPrefab2;
    engine::Ref<engine::Transform> gunContainer;
    engine::Ref<engine::Transform> shootPoint;
    float timeScale = 0.03686916f;
    engine::AnimationCurve timeScaleCurve;
    engine::AnimationCurve musicPitchCurve;
    engine::LayerMask cameraPhysicsLayerMask{engine::LayerMask::kDefaultRaycastLayers};
    int foregroundLayerNumber = 9; // the slot the layer "SlowmoBulletForeground" takes when the run has none yet
    float _animatorSpeed = 10.0f;
    float _timeHideCanvasHelper = 3.0f;
    float _rotationSensX = 40.0f;
    float _rotationSensY = 40.0f;
    float _bulletSpeed = 20.0f;
    float _timeWaitBackWall = 0.2f;
    float _timeWaitBackLastEnemy = 0.0f;
    bool _slowTimeStopAfterWaitTime = true;

private:
    engine::Routine launch();
    engine::Routine stopRoutine(bool win);
    engine::Routine hideHelperLater();
    void steer();
    void keepCameraOutOfWalls();
    void restoreTime() const;
    void prepareGunClone();
    void setCameraObject(const engine::Ref<engine::Camera>& camera, bool active) const;
    [[nodiscard]] glm::vec3 viewportOfTouch0() const;

    engine::Ref<GameController> _gc;
    engine::Ref<MainUI> _mainUI;
    engine::Ref<engine::GameObject> _canvasHelper;
    engine::Ref<engine::Transform> _enemyCont;
    engine::Ref<engine::GameObject> gunMesh;
    engine::Ref<engine::Rigidbody> _rb;
    engine::Ref<engine::GameObject> _bulletObj;
    engine::Ref<engine::Transform> bulletCameraStartPos;
    std::function<void()> onComplete;
    int blurLayerMask = -1;
    int foregroundLayerMask = -1;
    int foregroundLayer = 0;
    bool _isStarted = false;
    bool _isEndAnim = false;
    bool _helperShowed = false;
    glm::vec3 _touchStartPosition{0.0f};
    glm::vec3 _touchLastEndPos{0.0f};
    glm::vec3 _bulletStartPos{0.0f};
    glm::quat _bulletStartRot{1.0f, 0.0f, 0.0f, 0.0f};
    bool _touch = false;
    bool _bulletFlyOn = true;
    bool _isFirstShot = false;
    float defaultTimeScale = 1.0f;
    float defaultFixedTimeStep = 0.02f;
    bool timeSaved_ = false; // a launch saved the two values above
    bool stopping_ = false;  // the end-of-flight steps are under way
    int fingerId = 0;
    std::vector<engine::Ref<engine::Renderer>> meshRenderers;
    std::vector<int> defaultLayers;
    int _bulletCount = BulletsPerLevel;
    float bulletCameraStartFov = 60.0f;
    bool isCameraCollisionEnabled = false;
};

} // namespace game
