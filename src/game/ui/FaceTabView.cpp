/*
 * Draws a face tab from values the caller passes in and keeps no state of its own. The caller
 * holds the Controls from findControls and hands them back to drawUnlock, while drawCells finds
 * its cells by name at each call. Children that are not found are skipped.
 */
#include "game/ui/FaceTabView.h"

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

#include <string>

namespace game {
namespace {

void setChild(const engine::GameObject& root, const char* name, bool active) {
    if (engine::Transform* child = root.transform().find(name)) {
        child->gameObject().setActive(active);
    }
}

engine::Ref<engine::GameObject> childObject(const engine::Transform& root, const char* name) {
    engine::Transform* found = root.find(name);
    return found != nullptr ? engine::Ref<engine::GameObject>(found->gameObject()) : engine::Ref<engine::GameObject>();
}

} // namespace

FaceTabView::Controls FaceTabView::findControls(const engine::Transform& tab) {
    // The order must match the fields of Controls: attempt, lock, unlock. All three have the same
    // type, so a swap would still compile and put the wrong object in each role.
    return Controls{childObject(tab, "Attention_unlock"), childObject(tab, "Button_lock"),
                    childObject(tab, "Button_unlock_random")};
}

void FaceTabView::clearTabMark(const engine::Transform& tab) {
    // The mark is a child of the tab's parent, not of the tab, so the search starts one level up.
    if (engine::Transform* parent = tab.parent()) {
        if (engine::Transform* mark = parent->find("Attention_face")) {
            mark->gameObject().setActive(false);
        }
    }
}

void FaceTabView::drawCells(const engine::GameObject* cells, const std::vector<bool>& owned, int currFace,
                            int faceCount) {
    if (cells == nullptr) {
        return;
    }
    for (int id = 0; id < faceCount; ++id) {
        engine::Transform* cell = cells->transform().find("Cell_char_" + std::to_string(id));
        if (cell == nullptr) {
            continue;
        }
        // The size is tested before the element is read, so a list shorter than faceCount is
        // allowed and the faces beyond it count as not owned. With three faces, owned {true,
        // false} and currFace 0, cell 0 is open and selected, and cells 1 and 2 are neither.
        const bool has = static_cast<std::size_t>(id) < owned.size() && owned[static_cast<std::size_t>(id)];
        setChild(cell->gameObject(), "Open", has);
        setChild(cell->gameObject(), "Selection", id == currFace);
    }
}

void FaceTabView::drawUnlock(const Controls& controls, std::optional<int> nextPrice, bool affordable) {
    engine::GameObject* const unlock = controls.unlock.get();
    engine::GameObject* const attempt = controls.attempt.get();
    engine::GameObject* const lock = controls.lock.get();
    // An empty price means nothing is left to sell, which differs from a price of 0: that is still
    // drawn as "0".
    if (!nextPrice) {
        for (engine::GameObject* gone : {unlock, attempt, lock}) {
            if (gone != nullptr) {
                gone->setActive(false);
            }
        }
        return;
    }
    if (unlock != nullptr) {
        if (engine::Transform* price = unlock->transform().find("txt_VALUE")) {
            if (engine::Text* label = price->getComponent<engine::Text>()) {
                label->setText(std::to_string(*nextPrice));
            }
        }
        if (engine::Button* button = unlock->getComponent<engine::Button>()) {
            button->setInteractable(affordable);
        }
    }
    // The mark and the lock are opposites: an affordable price shows the mark, any other shows the
    // lock.
    if (attempt != nullptr) {
        attempt->setActive(affordable);
    }
    if (lock != nullptr) {
        lock->setActive(!affordable);
    }
}

} // namespace game
