/*
 * Redraws the enemy's remaining hit points every Update and counts down the time until the bar's
 * game object goes inactive. hideBegin wakes the object and restarts that count, while setEnemy
 * supplies the figure to read. Until an enemy is set, Update returns early, so neither the drawing
 * nor the countdown runs.
 */
#include "game/ui/HealthBar.h"

#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "game/opponents/Human.h"

#include <algorithm>

#include <glm/geometric.hpp>

namespace game {

void HealthBar::Awake() {
    meshRenderer = engine::Ref<engine::MeshRenderer>(getComponent<engine::MeshRenderer>());
}

void HealthBar::Start() {
    mainCamera = engine::Ref<engine::Camera>(engine::Camera::main());
}

void HealthBar::Update() {
    const Human* enemy = _enemy.get();
    if (enemy == nullptr) {
        return;
    }
    engine::MeshRenderer* renderer = meshRenderer.get();
    if (enemy->CurrHP() < enemy->MaxHP()) {
        if (renderer != nullptr) {
            renderer->setEnabled(true);
        }
        faceCamera();
        // A figure without hit points to lose shows an empty bar, not a division by zero.
        const float fill = enemy->MaxHP() > 0
                               ? static_cast<float>(std::max(enemy->CurrHP(), 0)) / static_cast<float>(enemy->MaxHP())
                               : 0.0f;
        // With 30 of 120 hit points the fill is 0.25; hit points below zero count as zero.
        matBlock.setFloat("_Fill", fill);
        if (renderer != nullptr) {
            renderer->setPropertyBlock(matBlock);
        }
    } else if (renderer != nullptr) {
        // At full health only the renderer goes off. The object stays active, so the countdown
        // below still runs.
        renderer->setEnabled(false);
    }
    // The countdown uses scaled time, so slow motion stretches the two seconds.
    _timeToHide -= engine::Time::scaledDelta();
    if (_timeToHide < 0.0f) {
        // This also ends the Update calls, so only an outside call such as hideBegin brings the
        // bar back.
        gameObject().setActive(false);
    }
}

void HealthBar::hideBegin() {
    gameObject().setActive(true);
    _timeToHide = kShowSeconds;
}

void HealthBar::setEnemy(Human& enemy) {
    _enemy = engine::Ref<Human>(enemy);
}

void HealthBar::faceCamera() {
    const engine::Camera* camera = mainCamera.get();
    // The camera comes from Start alone; without one the bar keeps its last rotation.
    if (camera == nullptr) {
        return;
    }
    const engine::Transform& eye = camera->transform();
    glm::vec3 direction = transform().position() - eye.position();
    const float length = glm::length(direction);
    direction = length > 1e-5f ? direction / length : glm::vec3(0.0f);
    if (length <= 1e-5f) {
        return;
    }
    transform().lookAt(transform().position() + direction, glm::cross(direction, eye.right()));
}

void HealthBar::describe(engine::ComponentDescriptor&) {}

REGISTER_COMPONENT(HealthBar);

} // namespace game
