/*
 * Flies a coin in the local space of its first parent. setPoint fixes the end point, moves the
 * coin to the reward icon and sets _isStart; until then Update does nothing. Update then closes in
 * on the end point frame by frame and destroys the object on arrival.
 */
#include "game/ui/CoinUi.h"

#include "engine/ComponentRegistry.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/Image.h"
#include "game/ui/MainUI.h"

#include <glm/geometric.hpp>

namespace game {
namespace {

// Each frame leaves 85 % of the gap: 100 units become 85, then 72.25, and fall below kArrived
// after 39 frames.
constexpr float kShare = 0.15f;
constexpr float kArrived = 0.2f;

} // namespace

void CoinUi::Start() {
    if (engine::Transform* parent = transform().parent()) {
        _endTrans = engine::Ref<engine::GameObject>(parent->gameObject());
    }
}

void CoinUi::setPoint() {
    engine::GameObject* home = _endTrans.get();
    if (home == nullptr) {
        // Claimed before its first frame: the parent is still the one it was authored under.
        if (engine::Transform* parent = transform().parent()) {
            home = &parent->gameObject();
            _endTrans = engine::Ref<engine::GameObject>(*home);
        }
    }
    if (home == nullptr) {
        return;
    }
    if (engine::Transform* end = home->transform().find("Image_end")) {
        // Without "Image_end" the end point keeps its last value, at first the parent's origin.
        _endPoint = end->localPosition();
    }
    if (engine::Image* image = getComponent<engine::Image>()) {
        image->setEnabled(true);
    }
    // The flight starts at the reward icon of the win window, wherever that sits on the canvas.
    const engine::GameObject* canvas = engine::GameObject::find("Canvas");
    const MainUI* screen = canvas != nullptr ? canvas->getComponent<MainUI>() : nullptr;
    const engine::GameObject* window = screen != nullptr ? screen->winWindows.get() : nullptr;
    if (engine::Transform* reward = window != nullptr ? window->transform().find("Rewards/reward") : nullptr) {
        // The icon's local position only holds under the reward, so the coin goes there first. It
        // then returns to its home parent, because Update compares its local position with
        // _endPoint, which is measured there.
        transform().setParent(reward, false);
        if (const engine::Transform* icon = reward->find("Image")) {
            transform().setLocalPosition(icon->localPosition());
        }
        transform().setParent(&home->transform(), true);
    }
    // Set even when no reward icon was found; the coin then flies from where it is.
    _isStart = true;
}

void CoinUi::Update() {
    if (!_isStart) {
        return;
    }
    glm::vec3 position = transform().localPosition();
    position.x += (_endPoint.x - position.x) * kShare;
    position.y += (_endPoint.y - position.y) * kShare;
    position.z = 0.0f;
    transform().setLocalPosition(position);
    if (glm::distance(position, _endPoint) < kArrived) {
        _isStart = false;
        engine::destroy(gameObject());
    }
}

void CoinUi::describe(engine::ComponentDescriptor& descriptor) {
    descriptor.method("setPoint", &CoinUi::setPoint);
}

REGISTER_COMPONENT(CoinUi);

} // namespace game
