#pragma once

#include "engine/FieldCodec.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/anim/Tween.h"
#include "game/weapons/IWeapon.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

namespace engine {
class Animator;
class ComponentDescriptor;
class ParticleSystem;
class Transform;
} // namespace engine

namespace game {

// The mounted Gatling gun of the Gatling levels: base turning about the vertical, tilting top, hand crank and
// spinning barrel. While the finger is down in aim it fires a hitscan shot every fireDelay seconds, with no
// magazine. Main thread only.
class GatlingWeapon final : public IWeapon {
public:
    struct Times {
        float gunMoveTime = 0.3f;    // seconds of each swing
        float handsStartTime = 0.1f; // seconds into the aim swing at which the gunner's hands take the crank
        float hideMesh = 0.5f;
        float showMesh = 0.5f;
        float handWait = 0.1f; // seconds from the idle request to the swing back
    };
    struct Parts {
        engine::Ref<engine::Transform> main;
        engine::Ref<engine::Transform> top;
        engine::Ref<engine::Transform> rotHand;
        engine::Ref<engine::Transform> barrel;
        engine::Ref<engine::ParticleSystem> firVFX;
        engine::Ref<engine::Transform> hand;
        engine::Ref<engine::Transform> shootPoint;
        engine::Ref<engine::Transform> camStartPoint;
        engine::Ref<engine::Transform> camEndPoint;
    };

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void ChangeGunState(GunStates state) override;
    // One shot, in aim only.
    void Fire() override;
    void ReloadAnimEnd() {}

    [[nodiscard]] float CurrentHandSpeed() const noexcept { return currentHandSpeed; }
    [[nodiscard]] float CurrentBarrelSpeed() const noexcept { return currentBarrelSpeed; }
    [[nodiscard]] bool ReturnHand() const noexcept { return returnHand; }

    static void describe(engine::ComponentDescriptor& descriptor);

    // --- Authored ---
    engine::Ref<engine::Transform> weaponContainer;
    float weight = 14.0f;
    float handSpeed = 1.0f;    // degrees per frame at full crank speed
    float barrelsSpeed = 1.0f; // degrees per frame at full barrel speed
    float fireDelay = 0.5f;
    float shotRndAngle = 1.0f;
    Times times;
    Parts parts;

private:
    void follow();
    void spin();
    void toAim();
    engine::Routine toIdle();
    [[nodiscard]] engine::Transform* camera() const;

    engine::Ref<engine::Transform> mainCamera;
    float currentHandSpeed = 0.0f;
    float currentBarrelSpeed = 0.0f;
    engine::Sequence gunRotToCamSequence;
    glm::quat startRotMain{1.0f, 0.0f, 0.0f, 0.0f};
    glm::quat startRotTop{1.0f, 0.0f, 0.0f, 0.0f};
    engine::Ref<engine::Animator> animator;
    bool returnHand = false;
    float lastFireTime = -1e9f;
    engine::RoutineHandle idleRoutine_;
};

} // namespace game

template <> struct engine::FieldCodec<game::GatlingWeapon::Times> {
    static void read(const nlohmann::json& value, game::GatlingWeapon::Times& out, FieldReadContext& context);
    static void copy(const game::GatlingWeapon::Times& source, game::GatlingWeapon::Times& target,
                     const CloneContext& context);
};
template <> struct engine::FieldCodec<game::GatlingWeapon::Parts> {
    static void read(const nlohmann::json& value, game::GatlingWeapon::Parts& out, FieldReadContext& context);
    static void copy(const game::GatlingWeapon::Parts& source, game::GatlingWeapon::Parts& target,
                     const CloneContext& context);
};
