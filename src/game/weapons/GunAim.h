#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/Ref.h"
#include "engine/anim/Tween.h"

#include <functional>
#include <string_view>

namespace engine {
class Animator;
class Component;
class Transform;
} // namespace engine

namespace game {

// What the three gun weapons share: the aim offsets handed to the rig when they swing in and out, the way a gun
// body follows the camera, and the hitscan shot of the revolvers and the Gatling gun.
struct GunAim {
    // A mounted gun's swing in (the Gatling gun and the cannon): base and body turn from where they stand to the
    // view over `duration` s, the hands' "in" fires `handsStart` s in and the hero's mesh hides past `hideMeshAt`
    // of the way; `arrived` runs when the swing ends. Nothing moves once `owner` is gone.
    struct MountSwing {
        engine::Ref<engine::Component> owner;
        engine::Ref<engine::Transform> base;
        engine::Ref<engine::Transform> body;
        engine::Ref<engine::Animator> animator;
        std::function<const engine::Transform*()> view;
        float duration = 0.0f;
        float handsStart = 0.0f;
        float hideMeshAt = 0.0f;
    };
    [[nodiscard]] static engine::Sequence swingIn(const MountSwing& swing, std::function<void()> arrived);
    // Shows or hides the hero's body (hidden while a mounted gun is manned).
    static void showHeroMesh(bool shown);
    // Degrees from `from` to `to` about `axis`, negative when the turn runs the other way round the axis.
    [[nodiscard]] static float signedAngle(const glm::vec3& from, const glm::vec3& to, const glm::vec3& axis) noexcept;
    // (pitch, yaw, 0) from the reference's forward to the point the camera looks at, at the level's mean enemy
    // distance.
    [[nodiscard]] static glm::vec3 aimAngles(const engine::Transform& reference);
    // Aim side: the rig's AddAngle tweens from zero to the offset over 0.3 s (owned by `owner`).
    static void ChangeCamAngle(const engine::Transform& reference, engine::Component& owner);
    // Idle side: the offset is blended onto the rig's aim at once.
    static void ChangeCamAngle2(const engine::Transform& reference);

    // One smoothing step of a rotation toward the camera's: faster the further off it is.
    [[nodiscard]] static glm::quat followStep(const glm::quat& current, const glm::quat& camera, float weight,
                                              float dt) noexcept;
    // A mounted gun: the base keeps the yaw of `base` only, the top takes its own pitch and the base's yaw.
    static void setMounted(engine::Transform& main, engine::Transform& top, const glm::quat& base,
                           const glm::quat& body) noexcept;

    // The gun form of the hit filter: names and tags a gun's ray flies through.
    [[nodiscard]] static bool fliesThrough(std::string_view name, std::string_view tag) noexcept;
    // Direction from the muzzle to what the camera looks at (within aimReach), else the muzzle's forward, turned by
    // up to spread degrees on two axes.
    [[nodiscard]] static glm::vec3 shotDirection(const engine::Transform& muzzle, float aimReach, float spread);
    // The tracer, the alarm and every hit of the ray from the muzzle along d. effectParent holds the effects.
    static void shoot(const engine::Transform& muzzle, const glm::vec3& d, engine::Transform* effectParent,
                      bool tracerColliderOff);
};

} // namespace game
