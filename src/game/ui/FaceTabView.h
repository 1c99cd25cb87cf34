#pragma once

#include <optional>
#include <vector>

namespace engine {
class GameObject;
}

namespace game {

// The drawing that the level's face tab and the arcade's share: owned marks and the selection on the cells
// "Cell_char_N", then the unlock button with the next face's price and its attention mark and lock.
class FaceTabView {
public:
    static void drawCells(const engine::GameObject* cells, const std::vector<bool>& owned, int currFace, int faceCount);
    // nextPrice empty: every face is owned, and the button and both marks go away.
    static void drawUnlock(engine::GameObject* unlock, engine::GameObject* attempt, engine::GameObject* lock,
                           std::optional<int> nextPrice, bool affordable);
};

} // namespace game
