/*
 * Shows one of three crosshairs, chosen by the level's game type, and sizes the bullet bar.
 * Start() picks the crosshair and caches its canvas group, animator and bar; the other methods
 * work on those cached references and skip what is empty. So before Start(), or in a level type
 * without a crosshair, fading and the shot animation do nothing.
 */
#include "game/ui/AimUI.h"

#include "engine/ComponentRegistry.h"
#include "engine/Transform.h"
#include "engine/anim/Animator.h"
#include "engine/anim/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "game/level/GameController.h"

namespace game {
namespace {
constexpr float kFadeSeconds = 0.1f;
constexpr float kBulletWidth = 60.0f;
constexpr float kBarHeight = 85.0f;
} // namespace

void AimUI::Start() {
    using Types = GameController::GameTypes;
    const GameController* controller = GameController::gameController.get();
    // Without a controller the type falls back to Sniper, which has no case below, so no crosshair
    // is set up.
    const Types type = controller != nullptr ? controller->gameType : Types::Sniper;
    engine::Transform* chosen = nullptr;
    switch (type) {
    case Types::Gatling:
        chosen = aimGatling.get();
        break;
    case Types::Cannon:
        chosen = aimCannon.get();
        break;
    case Types::Pistol:
        chosen = aimPistol.get();
        break;
    default:
        return;
    }
    if (chosen == nullptr) {
        return;
    }
    aim = engine::Ref<engine::GameObject>(chosen->gameObject());
    aimCanvasGroup = engine::Ref<engine::CanvasGroup>(chosen->getComponent<engine::CanvasGroup>());
    aimAnim = engine::Ref<engine::Animator>(chosen->getComponent<engine::Animator>());
    if (engine::Animator* animator = aimAnim.get()) {
        animator->setEnabled(true);
    }
    // The count is checked first because child(0) needs an existing child; without one bulletsRect
    // stays empty and the bar is not resized.
    if (const engine::Transform* container = bulletsContainer.get();
        container != nullptr && container->childCount() > 0) {
        bulletsRect = engine::Ref<engine::RectTransform>(container->child(0)->getComponent<engine::RectTransform>());
    }
    // The object becomes active but fully transparent, so the crosshair stays unseen until
    // ShowAim() fades it in.
    chosen->gameObject().setActive(true);
    if (engine::CanvasGroup* group = aimCanvasGroup.get()) {
        group->setAlpha(0.0f);
    }
}

void AimUI::ShowAim() {
    if (engine::CanvasGroup* group = aimCanvasGroup.get()) {
        // Starting from 0 gives the same full fade on each call, even if the crosshair was already
        // visible; HideAim() instead starts from the current alpha.
        group->setAlpha(0.0f);
        engine::Tweens::fade(*group, 1.0f, kFadeSeconds);
    }
}

void AimUI::HideAim() {
    if (engine::CanvasGroup* group = aimCanvasGroup.get()) {
        engine::Tweens::fade(*group, 0.0f, kFadeSeconds);
    }
}

void AimUI::UpdateBulletCount(int count) {
    if (engine::Transform* container = bulletsContainer.get();
        container != nullptr && !container->gameObject().activeSelf()) {
        container->gameObject().setActive(true);
    }
    if (engine::RectTransform* bar = bulletsRect.get()) {
        // Five bullets give a bar of 5 * 60 = 300 by 85 units. A negative count is treated as 0,
        // which keeps the width from going below zero.
        bar->setSizeDelta({static_cast<float>(count < 0 ? 0 : count) * kBulletWidth, kBarHeight});
    }
}

void AimUI::PlayAimAnim() {
    if (engine::Animator* animator = aimAnim.get()) {
        animator->setTrigger("Shot");
    }
}

void AimUI::describe(engine::ComponentDescriptor& descriptor) {
    // Registers the four references that Start() reads; the private ones are left out because
    // Start() fills them itself.
    descriptor.field("aimGatling", &AimUI::aimGatling)
        .field("aimCannon", &AimUI::aimCannon)
        .field("aimPistol", &AimUI::aimPistol)
        .field("bulletsContainer", &AimUI::bulletsContainer)
        .method("ShowAim", &AimUI::ShowAim)
        .method("HideAim", &AimUI::HideAim)
        .method("UpdateBulletCount", &AimUI::UpdateBulletCount)
        .method("PlayAimAnim", &AimUI::PlayAimAnim);
}

REGISTER_COMPONENT(AimUI);

} // namespace game
