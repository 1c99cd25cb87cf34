#pragma once

#include "engine/FieldCodec.h"
#include "engine/GameObject.h"
#include "engine/PrefabRef.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/anim/Tween.h"
#include "game/weapons/IWeapon.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

namespace engine {
class Animator;
class Camera;
class ComponentDescriptor;
class ParticleSystem;
class Transform;
} // namespace engine

namespace game {

// The cannon of the Cannon levels. It follows the camera like the Gatling gun and fires one ball when the player
// lifts the finger (the rig calls Fire), at most one every fireDelay seconds. Main thread only.
class CannonWeapon final : public IWeapon {
public:
    struct Times {
        float gunMoveTime = 0.3f;
        float handsStartTime = 0.1f;
        float hideMesh = 0.5f;
        float showMesh = 0.5f;
    };
    struct Parts {
        engine::Ref<engine::Transform> main;
        engine::Ref<engine::Transform> top;
        engine::Ref<engine::ParticleSystem> firVFX;
        engine::Ref<engine::Transform> shootPoint;
        engine::Ref<engine::Transform> camStartPoint;
        engine::PrefabRef bulletVFX; // the ball's template, carrying CannonBullet
    };

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void ChangeGunState(GunStates state) override;
    // One ball, in aim only and fireDelay after the last.
    void Fire() override;

    static void describe(engine::ComponentDescriptor& descriptor);

    // --- Authored ---
    engine::Ref<engine::Transform> weaponContainer;
    float weight = 14.0f;
    float fireDelay = 0.5f;
    int bullets = 4;
    float shotRndAngle = 1.0f;
    float fovChange = 1.0f;     // degrees added to the field of view at each shot
    float fovChangeTime = 0.1f; // seconds of each half of that kick
    Times times;
    Parts parts;

private:
    void toAim();
    engine::Routine toIdle();
    [[nodiscard]] engine::Transform* camera() const;

    engine::Ref<engine::Transform> mainCameraTr;
    engine::Ref<engine::Camera> mainCamera;
    engine::Sequence gunRotToCamSequence;
    glm::quat startRotMain{1.0f, 0.0f, 0.0f, 0.0f};
    glm::quat startRotTop{1.0f, 0.0f, 0.0f, 0.0f};
    engine::Ref<engine::Animator> animator;
    float lastFireTime = -1e9f;
    int currentBullets = 0;
    engine::Sequence fovChangeSequence;
    engine::RoutineHandle idleRoutine_;
};

} // namespace game

template <> struct engine::FieldCodec<game::CannonWeapon::Times> {
    static void read(const nlohmann::json& value, game::CannonWeapon::Times& out, FieldReadContext& context);
    static void copy(const game::CannonWeapon::Times& source, game::CannonWeapon::Times& target,
                     const CloneContext& context);
};
template <> struct engine::FieldCodec<game::CannonWeapon::Parts> {
    static void read(const nlohmann::json& value, game::CannonWeapon::Parts& out, FieldReadContext& context);
    static void copy(const game::CannonWeapon::Parts& source, game::CannonWeapon::Parts& target,
                     const CloneContext& context);
};
