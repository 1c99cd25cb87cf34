/*
 * Points an arrow, the component's first child, at the place a hit came from and fades it in and
 * out through its CanvasGroup. Start finds the camera, the arrow and the group, and Hit does
 * nothing without the last two. Hit snaps the arrow to the right angle and then starts a tween
 * sequence that keeps correcting it as the view moves. There is one sequence at a time: a new hit
 * or a disable kills the running one.
 */
#include "game/ui/HitBarUI.h"

#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/render/Camera.h"
#include "engine/ui/CanvasGroup.h"

#include <cmath>

namespace game {

void HitBarUI::Start() {
    mainCamera = engine::Ref<engine::Camera>(engine::Camera::main());
    arrow = engine::Ref<engine::Transform>(transform().childCount() > 0 ? transform().child(0) : nullptr);
    engine::Transform* pointer = arrow.get();
    canvasGroupArrow = engine::Ref<engine::CanvasGroup>(
        pointer != nullptr ? pointer->gameObject().getComponent<engine::CanvasGroup>() : nullptr);
    if (engine::CanvasGroup* group = canvasGroupArrow.get()) {
        group->setAlpha(0.0f);
    }
}

void HitBarUI::OnDisable() {
    arrowSequence.kill();
    if (engine::CanvasGroup* group = canvasGroupArrow.get()) {
        // The killed sequence leaves the alpha wherever it was, so it is reset here to keep a
        // half-faded arrow from showing after the next enable.
        group->setAlpha(0.0f);
    }
}

glm::quat HitBarUI::rotationToward(const glm::vec3& attacker) const {
    const engine::Camera* camera = mainCamera.get();
    if (camera == nullptr) {
        return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    }
    const glm::vec3 screen = camera->worldToScreenPoint(attacker);
    const float depth = camera->worldToScreenPoint(transform().position()).z;
    const glm::vec3 centre = camera->viewportToScreenPoint({0.5f, 0.5f, depth});
    // The angle is measured around the middle of the view, counter-clockwise from the right: an
    // attacker 100 pixels right of and 100 above the centre gives 45 degrees.
    const float degrees = glm::degrees(std::atan2(screen.y - centre.y, screen.x - centre.x));
    return glm::angleAxis(glm::radians(degrees), glm::vec3(0.0f, 0.0f, 1.0f));
}

// Drops any tilt around x and y, so the arrow stays flat in the canvas plane.
void HitBarUI::keepOnlyTurn() {
    if (engine::Transform* pointer = arrow.get()) {
        pointer->setLocalEulerAngles({0.0f, 0.0f, pointer->localEulerAngles().z});
    }
}

void HitBarUI::Hit(const glm::vec3& attacker) {
    engine::Transform* pointer = arrow.get();
    engine::CanvasGroup* group = canvasGroupArrow.get();
    if (pointer == nullptr || group == nullptr) {
        return;
    }
    arrowSequence.kill();
    pointer->setLocalRotation(rotationToward(attacker));
    keepOnlyTurn();
    // The tween callback holds a reference and tests it at each step instead of capturing this, as
    // the component may be gone by then.
    const engine::Ref<HitBarUI> self(this);
    arrowSequence = engine::Tweens::sequence();
    // The fade-in runs from 0 to 0.3 s and the tracking tween joins it from 0 to 1.3 s. The
    // fade-out is inserted at 1.3 s, so the whole sequence ends at 1.6 s.
    arrowSequence.append(engine::Tweens::fade(*group, 1.0f, kFadeIn))
        .join(engine::Tweens::value(0.0f, 1.0f, kShown,
                                    [self, attacker](float) {
                                        HitBarUI* bar = self.get();
                                        engine::Transform* turning = bar != nullptr ? bar->arrow.get() : nullptr;
                                        if (turning == nullptr) {
                                            return;
                                        }
                                        // This is the part of the remaining angle closed in one
                                        // step: at 60 frames a second about 0.067, which eases the
                                        // arrow round instead of snapping it. The attacker's
                                        // position is the one captured at the hit, so the angle
                                        // changes only with the camera.
                                        const float share = engine::Time::scaledDelta() * 4.0f;
                                        turning->setLocalRotation(
                                            glm::slerp(turning->localRotation(), bar->rotationToward(attacker), share));
                                        bar->keepOnlyTurn();
                                    })
                  .setTarget(gameObject()))
        .insert(kShown, engine::Tweens::fade(*group, 0.0f, kFadeOut));
    arrowSequence.setTarget(gameObject());
}

void HitBarUI::describe(engine::ComponentDescriptor& descriptor) {
    descriptor.field("canvasGroupArrow", &HitBarUI::canvasGroupArrow)
        .field("mainCamera", &HitBarUI::mainCamera)
        .field("arrow", &HitBarUI::arrow);
}

REGISTER_COMPONENT(HitBarUI);

} // namespace game
