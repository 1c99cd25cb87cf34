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

#include <vector>

namespace engine {
class Animator;
class AudioSource;
class ComponentDescriptor;
class Transform;
} // namespace engine

namespace game {

// The twin revolvers of the Pistol levels. They swing into view with the aim; while the finger is down the
// firing animation runs and each of its events fires one revolver (AnimHelperWeapon relays them); an empty
// magazine sends the hero back to cover for a 1.5 s reload. Main thread only.
class PistolsWeapon final : public IWeapon {
public:
    struct Times {
        float gunMoveTime = 0.3f;   // seconds of each swing
        float handsShowTime = 0.3f; // fraction of the aim swing at which the hand shows
        float handsHideTime = 0.7f; // fraction of the idle swing at which it goes
        float handPause = 0.1f;     // seconds from the idle request to the swing back
        float hideMesh = 0.5f;      // fraction of the aim swing after which the hero model hides
        float showMesh = 0.5f;      // fraction of the idle swing after which it shows again
    };
    struct Parts {
        engine::Ref<engine::Transform> main;                    // the part that turns
        engine::Ref<engine::Transform> hand;                    // the hand-and-revolvers model, hidden at rest
        std::vector<engine::Ref<engine::Transform>> shootPoint; // muzzles: 0 right, 1 left
        engine::Ref<engine::Transform> camStartPoint;
        engine::Ref<engine::Transform> camEndPoint;
    };
    enum class PistolAnimStates { idle = 0, fire = 1 };

    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;

    void ChangeGunState(GunStates state) override;
    // The revolvers fire from their animation's events only.
    void Fire() override {}
    // One shot from that muzzle.
    void Fire(int shootOrder);
    void Reload();
    void ReloadAnimEnd();

    [[nodiscard]] int CurrentBullets() const noexcept { return currentBullets; }
    [[nodiscard]] PistolAnimStates AnimState() const noexcept { return pistolAnimState; }

    static void describe(engine::ComponentDescriptor& descriptor);

    // --- Authored ---
    int bullets = 6;
    float weight = 14.0f;
    float fireDelay = 0.5f;
    float shotRndAngle = 1.0f;
    Times times;
    Parts parts;

private:
    void toAim();
    engine::Routine toIdle();
    [[nodiscard]] engine::Transform* camera() const;
    void showBullets() const;
    void setTrigger(const char* name);

    engine::Ref<engine::Transform> mainCamera;
    engine::Sequence gunRotToCamSequence;
    glm::quat startRotMain{1.0f, 0.0f, 0.0f, 0.0f};
    engine::Ref<engine::Animator> animator;
    bool returnHand = false;
    float lastFireTime = 0.0f;
    int currentBullets = 0;
    PistolAnimStates pistolAnimState = PistolAnimStates::idle;
    engine::Ref<engine::AudioSource> reloadSound;
    engine::RoutineHandle idleRoutine_;
};

} // namespace game

template <> struct engine::FieldCodec<game::PistolsWeapon::Times> {
    static void read(const nlohmann::json& value, game::PistolsWeapon::Times& out, FieldReadContext& context);
    static void copy(const game::PistolsWeapon::Times& source, game::PistolsWeapon::Times& target,
                     const CloneContext& context);
};
template <> struct engine::FieldCodec<game::PistolsWeapon::Parts> {
    static void read(const nlohmann::json& value, game::PistolsWeapon::Parts& out, FieldReadContext& context);
    static void copy(const game::PistolsWeapon::Parts& source, game::PistolsWeapon::Parts& target,
                     const CloneContext& context);
};
