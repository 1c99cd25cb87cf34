#pragma once

#include "engine/GameObject.h"
#include "engine/Ref.h"

#include <optional>
#include <vector>

namespace engine {
class Transform;
}

namespace game {

// What the level's face tab and the arcade's share: their controls, owned marks and the selection on the cells
// "Cell_char_N", then the unlock button with the next face's price and its attention mark and lock.
class FaceTabView {
public:
    // The tab's own controls, found once when it wakes; a missing one stays empty and is skipped when drawn.
    struct Controls {
        engine::Ref<engine::GameObject> attempt; // "Attention_unlock"
        engine::Ref<engine::GameObject> lock;    // "Button_lock"
        engine::Ref<engine::GameObject> unlock;  // "Button_unlock_random"
    };
    [[nodiscard]] static Controls findControls(const engine::Transform& tab);
    // Opening the tab answers the shop's "Attention_face" mark beside it.
    static void clearTabMark(const engine::Transform& tab);

    static void drawCells(const engine::GameObject* cells, const std::vector<bool>& owned, int currFace, int faceCount);
    // nextPrice empty: every face is owned, and the button and both marks go away.
    static void drawUnlock(const Controls& controls, std::optional<int> nextPrice, bool affordable);
};

} // namespace game
