/*
 * Points an arrow at each tracked enemy while a flight is running and fades it by how far the
 * enemy lies from the view direction. AddEnemy() creates an invisible arrow and RemoveEnemy()
 * destroys it. Update() does the work once SetCamera() has supplied the camera and the flight
 * test. isArrowShown links the frames: it tells Update() whether to snap or turn the arrows, and
 * whether there is anything to hide.
 */
#include "game/ui/ArrowsUI.h"

#include "engine/ComponentRegistry.h"
#include "engine/Engine.h"
#include "engine/Resources.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "game/opponents/Human.h"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>
#include <utility>

namespace game {
namespace {
constexpr float kTurnRate = 4.0f; // fraction of the turn per unscaled second
} // namespace

// Takes degrees off the view direction. The alpha jumps at the lower limit instead of growing from
// 0: 22.9 gives 0, 23 gives 2.3 - 1.5 = 0.8, 24 gives 0.9, and from 25 on the result is 1.
float ArrowsUI::alphaForAngle(float a) noexcept {
    if (a < 23.0f) {
        return 0.0f;
    }
    if (a > 35.0f) {
        return 1.0f;
    }
    return std::clamp(a * 0.1f - 1.5f, 0.0f, 1.0f);
}

void ArrowsUI::Start() {
    const engine::EngineConfig& config = engine::Engine::current().config();
    // 85 % of half the screen width: 1920 pixels give 1920 * 0.5 * 0.85 = 816.
    maxDistance = static_cast<float>(config.screenWidth) * 0.5f * 0.85f;
}

void ArrowsUI::AddEnemy(Human& enemy) {
    // Without the template the enemy is not tracked at all, and a later RemoveEnemy() for it finds
    // nothing and returns.
    const engine::Prefab* arrowTemplate = engine::Resources::load("UI/Arrow");
    if (arrowTemplate == nullptr) {
        return;
    }
    engine::GameObject& arrow = engine::instantiate(*arrowTemplate, &transform());
    HumanArrow entry;
    entry.enemy = engine::Ref<Human>(enemy);
    entry.arrow = engine::Ref<engine::GameObject>(arrow);
    if (engine::Transform* first = arrow.transform().child(0)) {
        entry.arrowRect = engine::Ref<engine::RectTransform>(first->getComponent<engine::RectTransform>());
    }
    entry.arrowCanvasGroup = engine::Ref<engine::CanvasGroup>(arrow.getComponent<engine::CanvasGroup>());
    if (engine::CanvasGroup* group = entry.arrowCanvasGroup.get()) {
        // Keeps the new arrow unseen until Update() has given it a direction and an alpha.
        group->setAlpha(0.0f);
    }
    enemys.push_back(std::move(entry));
}

void ArrowsUI::RemoveEnemy(Human& enemy) {
    const engine::Ref<Human> wanted(enemy);
    // Removes the first matching entry only, so an enemy added twice has to be removed twice.
    const auto found = std::find_if(enemys.begin(), enemys.end(),
                                    [&wanted](const HumanArrow& entry) { return entry.enemy == wanted; });
    if (found == enemys.end()) {
        return;
    }
    if (engine::GameObject* arrow = found->arrow.get()) {
        engine::destroy(*arrow);
    }
    enemys.erase(found);
}

void ArrowsUI::SetCamera(engine::Camera& camera, std::function<bool()> flightStarted) {
    mainCamera = engine::Ref<engine::Camera>(camera);
    flightStarted_ = std::move(flightStarted);
}

void ArrowsUI::HideArrows() {
    for (const HumanArrow& entry : enemys) {
        if (engine::CanvasGroup* group = entry.arrowCanvasGroup.get()) {
            group->setAlpha(0.0f);
        }
    }
    // Besides marking the arrows hidden, this makes the next flight's first frame snap them to
    // their targets instead of turning them from old angles.
    isArrowShown = false;
}

void ArrowsUI::Update() {
    // An empty function counts as not flying, so nothing is shown before SetCamera() supplies one.
    const bool flying = flightStarted_ && flightStarted_();
    if (!flying) {
        if (isArrowShown) {
            HideArrows();
        }
        return;
    }
    const engine::Camera* camera = mainCamera.get();
    if (enemys.empty() || camera == nullptr) {
        return;
    }
    const engine::Transform& view = camera->transform();
    // A frame of 0.05 s covers 0.2 of the remaining turn. The cap matters from 0.25 s on, where
    // slerp would otherwise run past the target. Unscaled time keeps the turn speed independent of
    // the game's time scale.
    const float fraction = std::min(engine::Time::unscaledDelta() * kTurnRate, 1.0f);
    for (const HumanArrow& entry : enemys) {
        const Human* enemy = entry.enemy.get();
        engine::GameObject* arrow = entry.arrow.get();
        // Either object may be gone while the entry is still listed; it is skipped here and stays
        // until RemoveEnemy() erases it.
        if (enemy == nullptr || arrow == nullptr) {
            continue;
        }
        // Aims one unit above the enemy's position, measured from the camera.
        const glm::vec3 v = enemy->transform().position() + glm::vec3(0.0f, 1.0f, 0.0f) - view.position();
        const glm::vec3 local = view.inverseTransformDirection(v);
        // The angle lies in the camera's own x-y plane: local (1, 0) gives 0 degrees and (0, 1)
        // gives 90, turned about z. Depth plays no part in it.
        const float turn = std::atan2(local.y, local.x);
        const glm::quat target = glm::angleAxis(turn, glm::vec3(0.0f, 0.0f, 1.0f));
        engine::Transform& arrowTransform = arrow->transform();
        arrowTransform.setLocalRotation(isArrowShown ? glm::slerp(arrowTransform.localRotation(), target, fraction)
                                                     : target);
        const glm::vec3 forward = view.forward();
        const float lengths = glm::length(v) * glm::length(forward);
        float alpha = 0.0f;
        // A near-zero length has no direction and would spoil the division, so the arrow stays
        // invisible. The clamp below guards acos against rounding just outside -1 to 1, which
        // would give NaN.
        if (lengths >= 1e-15f) {
            const float cosine = std::clamp(glm::dot(v, forward) / lengths, -1.0f, 1.0f);
            alpha = alphaForAngle(glm::degrees(std::acos(cosine)));
        }
        if (engine::CanvasGroup* group = entry.arrowCanvasGroup.get()) {
            group->setAlpha(alpha);
        }
    }
    // Set after the loop, so that all arrows of the first frame snap to their targets and not just
    // the first one.
    isArrowShown = true;
}

void ArrowsUI::describe(engine::ComponentDescriptor& descriptor) {
    descriptor.field("maxDistance", &ArrowsUI::maxDistance).method("HideArrows", &ArrowsUI::HideArrows);
}

REGISTER_COMPONENT(ArrowsUI);

} // namespace game
