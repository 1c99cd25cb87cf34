#pragma once

#include <glm/glm.hpp>

#include <filesystem>
#include <optional>
#include <string>

namespace game {
class ArcadeGameController;
struct SaveArcade;
} // namespace game

namespace app {

// The arcade visit's business with the loot window and the hero upgrades, done as a player does it: the loot
// window of parked win rewards is claimed plainly, or on every second window met after the ad (plainly when no ad
// pays within a moment); with money to spare beyond what building needs, the hero walks into the upgrade zone,
// stands until the window opens and buys there. It reads the scene only to decide where to walk and what to tap.
class ArcadeLootAndUpgrades {
public:
    static constexpr double kLootAdPatience = 2.5;  // an ad that has not paid by then is given up for the plain claim
    static constexpr double kLootReadSeconds = 3.0; // the window is read before its ad is asked for
    static constexpr int kUpgradeReserve = 150;     // money kept for sites and tools when buying upgrades

    // A visit begins: what the file holds now is what the line's upgrades are counted from.
    void startVisit(const std::filesystem::path& dataFolder);
    // True when the loot window is open and took the frame.
    bool claimLoot(double now);
    // True when the upgrade window is open on an upgrade wanted and its button was tapped.
    bool tapUpgrade(const game::ArcadeGameController& controller);
    // The upgrade zone's spot while an upgrade is wanted and its window is not open.
    [[nodiscard]] std::optional<glm::vec2> zoneToWalk(const game::ArcadeGameController& controller) const;
    // " loot=... upgrades=N" for the visit line, the upgrades read from the file as the visit left it.
    [[nodiscard]] std::string fields(const game::SaveArcade& arcade) const;

private:
    // The window slot (1..4) of the upgrade to buy: the quest's kind, else the cheapest; nullopt when none.
    [[nodiscard]] static std::optional<int> wantedSlot(const game::ArcadeGameController& controller);
    [[nodiscard]] static int levels(const game::SaveArcade& arcade);

    int windowsMet_ = 0;      // loot windows met over the run
    bool windowSeen_ = false; // this visit's loot window has been met
    double seenAt_ = 0.0;     // when this visit's loot window was met
    double adAsked_ = -1.0;   // when this window's ad was asked for, or -1
    std::string result_ = "none";
    int levelsAtStart_ = 0;
};

} // namespace app
