/*
 * Draws a countdown as a fill share in a material property block and turns the bar toward the
 * camera at each update. Callers go through Show, then UpdateParams as the time runs, then Hide.
 * Awake and Hide run Init only if it has not run yet, because Init replaces the property block and
 * would wipe a share already written.
 */
#include "game/ui/GrenadeWaitBar.h"

#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"

#include <algorithm>

#include <glm/geometric.hpp>

namespace game {

// A bar authored inactive wakes at its first Show, after the grenadier has set it up: keep what Show wrote.
void GrenadeWaitBar::Awake() {
    if (!_init) {
        Init();
    }
}

void GrenadeWaitBar::Start() {
    mainCamera = engine::Ref<engine::Camera>(engine::Camera::main());
}

void GrenadeWaitBar::Init() {
    meshRenderer = engine::Ref<engine::MeshRenderer>(getComponent<engine::MeshRenderer>());
    matBlock = engine::MaterialPropertyBlock{};
    _init = true;
}

// Init has to come before the first Show. Without it no renderer is held yet, and an Awake set off
// by the activation would replace the block just filled.
void GrenadeWaitBar::Show(float curr, float max) {
    UpdateParams(curr, max);
    if (engine::MeshRenderer* renderer = meshRenderer.get()) {
        renderer->setEnabled(true);
    }
    gameObject().setActive(true);
}

void GrenadeWaitBar::UpdateParams(float curr, float max) {
    faceCamera();
    // A countdown of no length reads as run out, not as a division by zero.
    const float share = max > 0.0f ? std::clamp(curr / max, 0.0f, 1.0f) : 0.0f;
    // With 1.5 of 3 seconds left the share is 0.5; values outside 0 to max are clamped.
    matBlock.setFloat("_Fill", share);
    if (engine::MeshRenderer* renderer = meshRenderer.get()) {
        renderer->setPropertyBlock(matBlock);
    }
}

void GrenadeWaitBar::Hide() {
    if (!_init) {
        Init();
    }
    if (engine::MeshRenderer* renderer = meshRenderer.get()) {
        renderer->setEnabled(false);
    }
    gameObject().setActive(false);
}

void GrenadeWaitBar::faceCamera() {
    // The camera is looked up again here, since Show can come before Start or the held camera can
    // be gone.
    if (!mainCamera) {
        mainCamera = engine::Ref<engine::Camera>(engine::Camera::main());
    }
    const engine::Camera* camera = mainCamera.get();
    if (camera == nullptr) {
        return;
    }
    const engine::Transform& eye = camera->transform();
    const glm::vec3 offset = transform().position() - eye.position();
    const float length = glm::length(offset);
    if (length <= 1e-5f) {
        return;
    }
    const glm::vec3 direction = offset / length;
    // The target lies one unit beyond the bar on the line from the camera. The up vector is
    // perpendicular to that line and to the camera's right axis, so the bar follows the camera's
    // roll.
    transform().lookAt(transform().position() + direction, glm::cross(direction, eye.right()));
}

void GrenadeWaitBar::describe(engine::ComponentDescriptor& descriptor) {
    descriptor.method("Init", &GrenadeWaitBar::Init).method("Hide", &GrenadeWaitBar::Hide);
}

REGISTER_COMPONENT(GrenadeWaitBar);

} // namespace game
