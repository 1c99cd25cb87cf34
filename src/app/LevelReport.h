#pragma once

#include <string>

namespace app {

// The outcome of one try at a level, as `sagebrush play` prints it.
struct LevelReport {
    int level = 0;
    std::string type;   // the level type's name ("Sniper", ...)
    std::string result; // "win", "lose", "restart", "offer", "timeout" or "unfinished"
    int reward = 0;     // money the level paid (the claim), whatever was spent after it
    int spent = 0;      // money spent during the try (an upgrade bought in the window after the claim)
    int money = 0;      // money in the progress file afterwards
    int continues = 0;  // losses the try came back from through a continue
    // What lost the try: "hero_fell", "civilian_shot", "target_escaped", "time_limit"; "none" when nothing did.
    std::string cause = "none";
    double seconds = 0; // game seconds from the level's start to its outcome
    int shots = 0;
    int hits = 0; // shots that took hit points from an opponent
    int headShots = 0;
    int kills = 0;
    int grenadesShot = 0; // enemy grenades burst by a shot in flight
    int hazards = 0;      // barrels, traps and bottles set off, by a shot or a blast
    std::string prize;    // the gift box's prize taken in this try ("skin,1"); empty when none
    int bullets = -1;     // curved bullets launched in a curved-bullet try; -1 (not printed) in every other type

    // key=value pairs in a fixed order, "bullets=" only in curved-bullet tries, "prize=" last and only when one was
    // taken; seconds with one decimal and "."
    // whatever the locale.
    [[nodiscard]] std::string line() const;
};

} // namespace app
