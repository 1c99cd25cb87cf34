#pragma once

#include "engine/Component.h"

namespace engine {
class ComponentDescriptor;
}

namespace game {

// The way into the arcade from a level's screen ("Button_to_arcade"): offered before the first shot once a level has
// been won and claimed (from level 2 on), it hides with the other menu buttons at the level's first press and
// makes the fader's change to the arcade scene.
class ArcadeEntryButton final : public engine::Component {
public:
    // The first level the button shows in: the one after the first claimed win.
    static constexpr int FirstLevelOffered = 2;

    void Awake() override;
    // The click: a faded change to "level_arcade_1".
    void OpenArcade();

    static void describe(engine::ComponentDescriptor& descriptor);

private:
    bool opening_ = false; // one change per press, however fast the taps
};

} // namespace game
