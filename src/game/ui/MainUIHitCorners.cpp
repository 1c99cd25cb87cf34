/*
 * Lights the corner of a four-part hit overlay that shows from which side a shot came.
 * takeHitCorners looks the corners up, under hitBarsGun in Bonus levels and under the scope's
 * Hit_bars child otherwise, and setDamageHeroUI picks one by the shot's start in the main camera's
 * view. The lookup has to come first: until then the Refs are empty and a hit lights nothing.
 */
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/render/Camera.h"
#include "game/level/GameController.h"
#include "game/ui/MainUI.h"
#include "game/ui/TweenAlpha.h"

namespace game {

void MainUI::takeHitCorners() {
    const GameController* controller = _gc.get();
    const bool firstPerson = controller != nullptr && controller->gameType == GameController::GameTypes::Bonus;
    const engine::GameObject* holder = firstPerson ? hitBarsGun.get() : nullptr;
    const engine::Transform* corners = holder != nullptr ? &holder->transform() : nullptr;
    if (!firstPerson) {
        const engine::GameObject* overlay = scope.get();
        corners = overlay != nullptr ? overlay->transform().find("Hit_bars") : nullptr;
    }
    const auto corner = [corners](const char* name) {
        engine::Transform* found = corners != nullptr ? corners->find(name) : nullptr;
        return found != nullptr ? engine::Ref<engine::GameObject>(found->gameObject())
                                : engine::Ref<engine::GameObject>();
    };
    _leftTop = corner("1");
    _rightTop = corner("2");
    _leftDown = corner("3");
    _rightDown = corner("4");
}

void MainUI::setDamageHeroUI(const glm::vec3& startOfTheShot) {
    const engine::Camera* camera = engine::Camera::main();
    if (camera == nullptr) {
        return;
    }
    const glm::vec3 seen = camera->worldToViewportPoint(startOfTheShot);
    // A start seen at (0.3, 0.8) lights _leftTop; a value of exactly 0.5 counts as left and as
    // top.
    const bool left = seen.x <= 0.5f;
    const bool top = seen.y >= 0.5f;
    engine::GameObject* lit = (left ? (top ? _leftTop : _leftDown) : (top ? _rightTop : _rightDown)).get();
    if (lit == nullptr) {
        return;
    }
    lit->setActive(true);
    if (TweenAlpha* fade = lit->getComponent<TweenAlpha>()) {
        fade->PlayForward();
    }
}

} // namespace game
