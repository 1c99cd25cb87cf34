#pragma once

#include "app/ArcadeLootAndUpgrades.h"
#include "app/ArcadeShopping.h"
#include "engine/Ref.h"
#include "game/save/ResursTypeEnum.h"

#include <glm/glm.hpp>

#include <filesystem>
#include <optional>
#include <string>
#include <unordered_map>

namespace engine {
class Component;
}

namespace game {
class ArcadeGameController;
class GameController;
struct SaveArcade;
} // namespace game

namespace app {

// Takes the player into the arcade after every K-th claimed win and plays a visit there, acting as a person does:
// a tap on the level screen's arcade button before the first shot, then one finger on the floating stick to stand in
// the zones of construction sites, stairs and gates it can pay, to walk after the quest arrow, to items lying on the
// ground and to nodes whose tool the hero owns, and taps on quest rewards. It leaves through the contract zone (the
// button there leads back) when the quest asks for a contract or the visit's game time is up. It reads the scene
// only to decide where to walk.
// Between them it walks to the trading zones (the wagon with arcade money when the quest asks for a sale, a tool stand
// it can pay, a station or a pack with units, the sawmill) and now and then taps the rewarded resource button.
// It spends on what the current quest asks for only (the site or the way to the building it names, the tool it
// names, the station level it names), so what it gathers is there when the quest needs it; it taps the bonus
// buttons of the pop-up over the stations, the carts and the chest, and buys station levels through the pop-up's
// upgrade button and the info window. At
// the wagon it sells from the sell window, and once a visit it may buy a cosmetic in the shop (ArcadeShopping).
// It claims the loot window first and buys hero upgrades with money to spare (ArcadeLootAndUpgrades).
//
// act() before every Engine::step(): true when it took the frame (the level autopilot then stays still).
// afterFrame() after it: the line of a visit that ended with this frame.
class ArcadeVisit {
public:
    static constexpr double kVisitSeconds = 40.0; // game seconds spent in the arcade per visit
    static constexpr double kStuckSeconds = 90.0; // a visit that has not come back by then is reported stuck

    ArcadeVisit(std::filesystem::path dataFolder, int every) : dataFolder_(std::move(dataFolder)), every_(every) {}
    ArcadeVisit(const ArcadeVisit&) = delete;
    ArcadeVisit& operator=(const ArcadeVisit&) = delete;

    // A claimed win was reported.
    void noteWin();
    bool act();
    [[nodiscard]] std::optional<std::string> afterFrame();
    // On the way in, in the arcade, or on the way back: the level try in play was left, not finished.
    [[nodiscard]] bool away() const noexcept { return phase_ != Phase::Playing; }
    [[nodiscard]] bool stuck() const noexcept { return stuck_; }
    void liftFinger();

private:
    enum class Phase { Playing, Entering, InArcade, Leaving };

    // What the current quest asks the visit to spend on and to gather.
    struct Plan {
        std::string building;                                      // the building whose site or way is paid
        game::ResursTypeEnum upgrade = game::ResursTypeEnum::none; // the station kind whose level is bought
        game::ResursTypeEnum gather = game::ResursTypeEnum::wood;  // the kind to gather first
        bool sale = false;     // only arcade money may be held: nothing else is gathered
        bool gathering = true; // items and nodes are worth the walk
        int boardsOwed = 0;    // boards the paid site still wants beyond those held
        bool bonuses = false;  // rewarded bonuses are worth taking
    };

    void walk(game::ArcadeGameController& controller);
    // Walks to the contract zone and taps the contract button once it shows.
    void leave();
    // One finger on the stick toward a point on the ground; lifted within reach.
    void steer(glm::vec2 goal, float reach);
    [[nodiscard]] static Plan plan(game::ArcadeGameController& controller);
    // The construction site, stairs or gate of the plan's building with something owed that the ledger holds.
    [[nodiscard]] static std::optional<glm::vec2> payableWork(const game::ArcadeGameController& controller,
                                                              const Plan& plan);
    // Taps on the pop-up and the info window: a bonus, a station level. True when it took the frame.
    bool usePopup(const Plan& plan);
    // Whether the offer is worth the walk (it was not asked for lately).
    [[nodiscard]] bool offerDue(const engine::Component& offer) const;
    // quests_done, the current quest and the buildings built, from the arcade file.
    [[nodiscard]] static std::string questFields(const game::SaveArcade& arcade);
    // Also remembers the bonus offer it chose, if any.
    [[nodiscard]] std::optional<glm::vec2> tradeSpot(const game::ArcadeGameController& controller, glm::vec2 here,
                                                     const Plan& plan);
    bool tapRewardButton();
    void press(glm::vec2 screen);
    void moveTo(glm::vec2 screen);
    void lift();
    [[nodiscard]] std::string visitLine(const std::string& result) const;
    [[nodiscard]] long long adsWatchedSinceStart() const;

    std::filesystem::path dataFolder_;
    int every_ = 1;
    int wins_ = 0;
    int visits_ = 0;
    bool wanted_ = false;
    bool stuck_ = false;
    ArcadeLootAndUpgrades lootAndUpgrades_;
    Phase phase_ = Phase::Playing;
    double phaseStart_ = 0.0;
    double arcadeStart_ = 0.0;
    double arcadeSeconds_ = 0.0;
    std::uintmax_t analyticsStart_ = 0;
    bool fingerDown_ = false;
    int framesDown_ = 0;
    glm::vec2 finger_{0.0f};
    double lastAdTap_ = 0.0;
    double lastPopupTap_ = 0.0;
    double lastAdOfferTap_ = 0.0;
    std::unordered_map<std::uint64_t, double> offersAsked_; // by object id: when its ad button was tapped
    engine::Ref<engine::Component> offerGoal_;              // the offer the visit walks to
    ArcadeShopping shopping_;
    engine::Ref<game::ArcadeGameController> arcade_;
};

} // namespace app
