/*
 * Draws the progress toward the next queued challenge and opens the challenge window on a click.
 * Start wires the button and draws the points and the marker once, from the controller's head
 * entry and current level. ClickBnt pauses the level, then shows the window it already has or
 * builds one from the prefab and keeps it for the next click.
 */
#include "game/ui/SlowBulletBtnUi.h"

#include "engine/ComponentRegistry.h"
#include "engine/Engine.h"
#include "engine/Prefab.h"
#include "engine/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/level/GameController.h"
#include "game/ui/MainUI.h"

#include <algorithm>
#include <limits>

namespace game {
namespace {

constexpr engine::Color kDimPoint{0.4745098f, 0.2078431f, 0.4745098f, 1.0f};

} // namespace

void SlowBulletBtnUi::Awake() {
    _gc = GameController::gameController;
}

void SlowBulletBtnUi::Start() {
    if (engine::Button* button = _clickBtn.get()) {
        button->onClick().removeAllListeners();
        button->onClick().addListener([this] { ClickBnt(); });
    }
    const GameController* controller = _gc.get();
    const SlowBulletDescription* head = controller != nullptr ? controller->SlowBulletHead() : nullptr;
    if (head == nullptr) {
        // Nothing queued (an old or damaged record): the button has nothing to count toward.
        SetPoints(0);
        if (engine::GameObject* marker = _attempt.get()) {
            marker->setActive(false);
        }
        return;
    }
    const bool locked = controller->CurrLevel() < head->OpenLevel;
    if (locked) {
        // With OpenLevel 10, level 7 gives 5 + 7 - 10 = 2 lit points, and level 4 gives -1, which
        // lights none. The sum is taken in long long so that extreme levels can't overflow it.
        // Only the low end needs a clamp, since a locked challenge keeps the sum below PointCount.
        const long long lit = static_cast<long long>(PointCount) + controller->CurrLevel() - head->OpenLevel;
        SetPoints(static_cast<int>(std::max<long long>(lit, std::numeric_limits<int>::min())));
    } else {
        SetPoints(PointCount);
    }
    if (engine::GameObject* marker = _attempt.get()) {
        marker->setActive(!locked);
    }
}

void SlowBulletBtnUi::SetPoints(int count) {
    const engine::Transform* row = _pointsCont.get();
    if (row == nullptr) {
        return;
    }
    int index = 0;
    for (const engine::Transform* point : row->children()) {
        if (engine::Image* image = point->gameObject().getComponent<engine::Image>()) {
            // A count of zero or less dims the whole row, and one above the number of children
            // lights it all.
            image->setColor(index < count ? engine::Color::white() : kDimPoint);
        }
        // Counted for a child without an Image too, so a point's place in the row decides.
        ++index;
    }
}

void SlowBulletBtnUi::ClickBnt() {
    GameController* controller = _gc.get();
    if (controller != nullptr) {
        controller->pause = true;
    }
    if (engine::GameObject* window = _chalangeWindows.get()) {
        window->setActive(true);
        return;
    }
    const MainUI* screen = controller != nullptr ? controller->MainUI().get() : nullptr;
    const engine::Prefab* made = _chalangePrefab.empty() ? nullptr : _chalangePrefab.get();
    if (made == nullptr) {
        if (controller != nullptr) {
            controller->pause = false; // no window to close the pause again
        }
        return;
    }
    // Without a main screen the window goes beside the button, under the same parent.
    engine::Transform* canvas = screen != nullptr ? &screen->transform() : transform().parent();
    _chalangeWindows = engine::Ref<engine::GameObject>(engine::instantiate(*made, canvas));
}

void SlowBulletBtnUi::describe(engine::ComponentDescriptor& descriptor) {
    descriptor.field("_clickBtn", &SlowBulletBtnUi::_clickBtn)
        .field("_mask", &SlowBulletBtnUi::_mask)
        .field("_chalangePrefab", &SlowBulletBtnUi::_chalangePrefab)
        .field("_attempt", &SlowBulletBtnUi::_attempt)
        .field("_pointsCont", &SlowBulletBtnUi::_pointsCont)
        .method("ClickBnt", &SlowBulletBtnUi::ClickBnt);
}

REGISTER_COMPONENT(SlowBulletBtnUi);

} // namespace game
