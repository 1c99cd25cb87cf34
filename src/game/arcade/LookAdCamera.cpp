/*
 * Copies the main camera's rotation each frame; when the reference is empty, that frame only looks
 * the camera up again.
 */
#include "game/arcade/LookAdCamera.h"

#include "engine/ComponentRegistry.h"
#include "engine/Transform.h"
#include "engine/render/Camera.h"

namespace game {

void LookAdCamera::Update() {
    if (const engine::Camera* camera = mainCamera.get()) {
        transform().setRotation(camera->transform().rotation());
        return;
    }
    mainCamera = engine::Ref<engine::Camera>(engine::Camera::main());
}

REGISTER_COMPONENT(LookAdCamera);

} // namespace game
