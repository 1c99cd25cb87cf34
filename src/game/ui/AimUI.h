#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace engine {
class Animator;
class ComponentDescriptor;
class Transform;
} // namespace engine

namespace game {

// The crosshair of the gun levels with its bullet bar. Rifle-type levels leave it alone.
class AimUI final : public engine::Component {
public:
    void Start() override;

    // Fades the crosshair in / out over 0.1 s.
    void ShowAim();
    void HideAim();
    // Bullet bar: count bullets of 60 units.
    void UpdateBulletCount(int count);
    void PlayAimAnim();

    [[nodiscard]] engine::GameObject* Aim() const noexcept { return aim.get(); }
    [[nodiscard]] engine::CanvasGroup* AimCanvasGroup() const noexcept { return aimCanvasGroup.get(); }
    [[nodiscard]] engine::RectTransform* BulletsRect() const noexcept { return bulletsRect.get(); }

    static void describe(engine::ComponentDescriptor& descriptor);

    engine::Ref<engine::Transform> aimGatling;
    engine::Ref<engine::Transform> aimCannon;
    engine::Ref<engine::Transform> aimPistol;
    engine::Ref<engine::Transform> bulletsContainer; // its first child is the bullet bar

private:
    engine::Ref<engine::CanvasGroup> aimCanvasGroup;
    engine::Ref<engine::Animator> aimAnim;
    engine::Ref<engine::GameObject> aim;
    engine::Ref<engine::RectTransform> bulletsRect;
};

} // namespace game
