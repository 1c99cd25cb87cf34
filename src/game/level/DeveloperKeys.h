#pragma once

namespace game {

class GameController;

// The developer switch's keys of a shooting level, read while held: 1 fells the hero, 2 lets the target escape,
// 3 reloads the scene, 4 wins, 5 raises the alarm, Space marks the log.
void readDeveloperKeys(GameController& controller);

} // namespace game
