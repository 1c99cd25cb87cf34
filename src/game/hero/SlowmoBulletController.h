#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/PrefabRef.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/anim/AnimationCurve.h"
#include "engine/physics/RaycastHit.h"

#include <glm/glm.hpp>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace engine {
class Animator;
class AudioSource;
class Camera;
class ComponentDescriptor;
class Renderer;
class Transform;
} // namespace engine

namespace game {

class HeroController;
class Human;

// The headshot kill-cam: the view rides a slow-motion bullet from the muzzle into the last enemy's head, the rifle
// in the foreground and the background blurred, and the damage lands when the bullet does. The aim rig keeps one
// in every rifle level behind a gate that stays closed.
class SlowmoBulletController final : public engine::Component {
public:
    // Slowest time the flight may ask for: a curve reaching 0 would stop the bullet, and the level, for good.
    static constexpr float kSlowestTimeScale = 0.01f;

    void Awake() override;
    void Update() override;

    virtual void PlayScene(Human& target, std::function<void()> complete, std::function<void()> bulletCollision,
                           HeroController* shooter, const engine::RaycastHit& rayHit, engine::AudioSource* levelMusic);

    [[nodiscard]] bool IsStart() const noexcept { return _isStart; }

    // The designer's helper: curveArea from timeScaleCurve (the mean of its inverse over the flight, from 10001
    // samples), so that a flight lasts `duration` seconds of real time; logs the value to put in the template.
    void CalculateCurveArea_Inspector();

    static void describe(engine::ComponentDescriptor& descriptor);

    engine::Ref<engine::Camera> blurCamera;
    engine::Ref<engine::Camera> foregroundCamera;
    engine::Ref<engine::Transform> cameraMovingContainer;
    engine::Ref<engine::Transform> bullet;
    engine::Ref<engine::Animator> animator;
    float bulletLinearSpeed = 70.0f;
    float duration = 2.0f;
    engine::AnimationCurve timeScaleCurve;
    engine::AnimationCurve musicPitchCurve;
    float curveArea = 1.0f;
    engine::PrefabRef shootFxPrefab;
    engine::PrefabRef shootFxPrefab2;
    engine::Ref<engine::Transform> gunContainer;
    engine::Ref<engine::Transform> shootPoint;
    float cameraZPos = 0.0f;

private:
    struct TimedAction {
        float progress;
        std::function<void()> action;
        bool done = false;
    };

    engine::Routine flight();
    void arrive(double realStart, float savedScale, float savedStep);
    void playSound(const std::string& clip, float volume, float pitch) const;
    void setTimeScale(float scale) const;

    int blurLayerMask = -1;
    int foregroundLayerMask = -1;
    engine::Ref<Human> enemy;
    std::function<void()> onComplete;
    std::function<void()> onBulletCollision;
    engine::Ref<HeroController> hero;
    engine::RaycastHit hit;
    engine::Ref<engine::AudioSource> music;
    int foregroundLayer = 0;
    glm::vec3 collisionOffset{0.0f};
    bool _isStart = false;
    engine::Ref<engine::GameObject> gunClone_;
    std::vector<std::pair<engine::Ref<engine::Renderer>, int>> enemyLayers_;
    std::vector<TimedAction> actions_;
};

} // namespace game
