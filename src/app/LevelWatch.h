#pragma once

#include "app/LevelReport.h"
#include "engine/Event.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace game {
class GameController;
class HeroController;
class Human;
} // namespace game

namespace app {

// Follows the tries of a run from the outside, frame by frame: a try starts when a level controller appears and
// ends when its scene is replaced (the next level after a claim, or the same level again after a restart). It
// reads the scene and the progress file only, so it reports a scripted run as well as the autopilot's.
class LevelWatch {
public:
    explicit LevelWatch(std::filesystem::path dataFolder) : dataFolder_(std::move(dataFolder)) {}

    // After each Engine::step(): the report of the try that ended with this frame, if one did.
    [[nodiscard]] std::optional<LevelReport> afterFrame();
    // Ends the try in play now with this result and cause ("timeout" by "time_limit", "unfinished" when the
    // input ran out); nullopt when none is in play.
    [[nodiscard]] std::optional<LevelReport> stop(const std::string& result, const std::string& cause = "none");

    [[nodiscard]] bool playing() const noexcept { return playing_; }
    [[nodiscard]] bool won() const noexcept { return won_; }
    // The level number of the try in play (as it was when the try began).
    [[nodiscard]] int level() const noexcept { return report_.level; }
    // Game seconds since the try started.
    [[nodiscard]] double secondsInTry() const;
    // Game seconds since the try was won or lost; nullopt while undecided.
    [[nodiscard]] std::optional<double> secondsSinceOutcome() const;

private:
    void begin(game::GameController& controller);
    void observe(game::GameController& controller);
    [[nodiscard]] LevelReport finish(const std::string& result);
    void countMoney(int money);
    // Shots of the hero's weapon, whatever it is, and the hits among them.
    void watchShots(const game::GameController& controller);
    void countShots();
    [[nodiscard]] bool someoneLostHitPoints() const;
    // Grenades shot down and hazards set off since the last look, each counted once.
    void countThings();

    std::filesystem::path dataFolder_;
    engine::Ref<game::GameController> controller_;
    bool playing_ = false;
    LevelReport report_;
    int lastMoney_ = 0;                      // money as last seen: a rise is the level's pay, a fall is spending
    std::vector<std::string> prizesAtStart_; // the gift box's prize queue when the try began
    double startTime_ = 0.0;
    std::optional<double> outcomeTime_;
    bool won_ = false;
    bool lost_ = false;
    engine::Ref<game::HeroController> shooter_;
    engine::ScopedConnection shotWatch_;
    int shotsThisFrame_ = 0;
    int hitscanThisFrame_ = 0; // shots that strike where they are fired, in the frame they are fired
    // Cannon balls fired and not yet burst: a ball is a hit when an opponent loses hit points as it bursts.
    std::vector<engine::Ref<engine::GameObject>> ballsInFlight_;
    std::vector<std::pair<engine::Ref<game::Human>, int>> hitPoints_; // last frame's hit points per opponent
    // Every opponent of the scene, looked up again when the scene changes or every so often, not every frame.
    std::vector<engine::Ref<game::Human>> humans_;
    int humansScene_ = -1;
    int framesSinceLookup_ = 0;
    // Grenades and hazards already counted; a grenade bursts a second before it goes, a hazard three.
    std::vector<engine::Ref<engine::GameObject>> countedThings_;
};

} // namespace app
