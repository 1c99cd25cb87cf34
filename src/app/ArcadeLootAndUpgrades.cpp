/*
 * Plays two parts of an arcade visit through the UI: it answers the loot window and buys hero
 * upgrades when there is money for them. startVisit comes first, since it resets the loot state
 * and records the upgrade levels that fields later subtracts. claimLoot is called repeatedly with
 * the current time and moves through reading, asking for an ad, waiting and claiming. For
 * upgrades, wantedSlot makes the choice; zoneToWalk gives the destination while the upgrade window
 * is closed, and tapUpgrade presses the button once it is open.
 */
#include "app/ArcadeLootAndUpgrades.h"

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/PointerActions.h"
#include "game/arcade/ArcadeGameController.h"
#include "game/arcade/ArcadeSetting.h"
#include "game/arcade/HeroUpdateSlotUi.h"
#include "game/arcade/QuestController.h"
#include "game/save/ProgressFile.h"
#include "game/save/SaveArcade.h"

namespace app {
namespace {

constexpr const char* kLootWindow = "UI/Canvas/LootStartWindows";
constexpr const char* kLootClaim = "UI/Canvas/LootStartWindows/Panel/Btn_claim";
constexpr const char* kLootAds = "UI/Canvas/LootStartWindows/Panel/Btn_ads";
constexpr const char* kUpgradeZone = "zones/UpgradeZone";
constexpr const char* kUpgradeWindow = "UI/Canvas/HeroUpgradeWindows";

bool shown(const char* path) {
    const engine::GameObject* object = engine::ui::findByPath(path);
    return object != nullptr && object->activeInHierarchy();
}

} // namespace

void ArcadeLootAndUpgrades::startVisit(const std::filesystem::path& dataFolder) {
    // windowsMet_ is not reset here, so the alternation between ad and plain claims carries on
    // across visits.
    windowSeen_ = false;
    // A negative time means that no ad is pending.
    adAsked_ = -1.0;
    result_ = "none";
    levelsAtStart_ =
        levels(game::ProgressFile::read<game::SaveArcade>(game::ProgressFile::arcadePath(dataFolder)).record);
}

// Returns true while the loot window is showing and false once it is gone. Even-numbered windows
// (the second, the fourth) try the ad first; odd ones go straight to the plain claim.
bool ArcadeLootAndUpgrades::claimLoot(double now) {
    if (!shown(kLootWindow)) {
        if (adAsked_ >= 0.0) {
            result_ = "x3"; // the window closed on the ad's reward
            adAsked_ = -1.0;
        }
        return false;
    }
    if (!windowSeen_) {
        windowSeen_ = true;
        seenAt_ = now;
        ++windowsMet_;
    }
    // The window comes up with the scene, before the arcade's ad has had time to load: a player reads it first.
    if (windowsMet_ % 2 == 0 && adAsked_ < 0.0 && result_ == "none") {
        if (now - seenAt_ < kLootReadSeconds) {
            return true;
        }
        // If this tap does not land, control falls through to the plain claim in the same call.
        if (engine::ui::click(kLootAds)) {
            adAsked_ = now;
            result_ = "asked";
            return true;
        }
    }
    // When the patience runs out with the window still up, the plain claim below is tapped
    // instead. The result is no longer "none" by then, so the ad is not asked for twice.
    if (adAsked_ >= 0.0 && now - adAsked_ < kLootAdPatience) {
        return true; // the ad plays
    }
    if (engine::ui::click(kLootClaim)) {
        result_ = "plain";
        adAsked_ = -1.0;
    }
    return true;
}

// Sums the hero's upgrade levels; a missing list or a null entry counts as 0.
int ArcadeLootAndUpgrades::levels(const game::SaveArcade& arcade) {
    int sum = 0;
    if (arcade.HeroUpgrade) {
        for (const auto& upgrade : *arcade.HeroUpgrade) {
            sum += upgrade ? upgrade->Level : 0;
        }
    }
    return sum;
}

// Picks a slot from 1 to 4, or nothing if the settings or the zone are absent or no upgrade is
// affordable. The kind named by a current upgrade quest wins over a cheaper one.
std::optional<int> ArcadeLootAndUpgrades::wantedSlot(const game::ArcadeGameController& controller) {
    const game::ArcadeSetting* setting = game::ArcadeSetting::Instanse.get();
    if (setting == nullptr || engine::ui::findByPath(kUpgradeZone) == nullptr) {
        return std::nullopt;
    }
    const game::QuestController* quests = game::QuestController::Instance.get();
    const std::string asked =
        quests != nullptr && quests->GetCurrentTypeQuest() == game::QuestData::QuestTypeEnum::UPGRADE_LEVEL
            ? quests->GetCurrentQuestTextItemForComplited()
            : std::string();
    const int money = controller.GetResurse(game::ResursTypeEnum::mainMoney);
    const auto& upgrades = controller.HeroUpgrade();
    std::optional<int> best;
    int bestPrice = 0;
    for (std::size_t i = 0; i < upgrades.size() && i < 4; ++i) {
        const auto& upgrade = upgrades[i];
        if (!upgrade || game::HeroUpdateSlotUi::IsMaxLevel(*upgrade)) {
            continue;
        }
        const int price = setting->GetCostUpgrade(*upgrade);
        // The price must leave at least kUpgradeReserve in hand.
        if (money < price + kUpgradeReserve) {
            continue;
        }
        const int slot = static_cast<int>(i) + 1; // the window shows the list in its order
        if (!asked.empty() && game::HeroUpdateSlotUi::KindName(upgrade->Type) == asked) {
            return slot;
        }
        // The strict comparison keeps the earlier slot on a tie: affordable prices of 300, 200 and
        // 200 give slot 2.
        if (!best || price < bestPrice) {
            best = slot;
            bestPrice = price;
        }
    }
    return best;
}

bool ArcadeLootAndUpgrades::tapUpgrade(const game::ArcadeGameController& controller) {
    if (!shown(kUpgradeWindow)) {
        return false;
    }
    const std::optional<int> slot = wantedSlot(controller);
    if (!slot) {
        return false;
    }
    // A button that does not take the tap leaves the frame to the rest of the visit, which walks on.
    return static_cast<bool>(
        engine::ui::click(std::string(kUpgradeWindow) + "/Slot_Upgrade_" + std::to_string(*slot) + "/Btn_upgrade"));
}

std::optional<glm::vec2> ArcadeLootAndUpgrades::zoneToWalk(const game::ArcadeGameController& controller) const {
    if (shown(kUpgradeWindow) || !wantedSlot(controller)) {
        return std::nullopt;
    }
    // The lookup can be dereferenced because wantedSlot returns a slot only when this zone was
    // found.
    const glm::vec3 zone = engine::ui::findByPath(kUpgradeZone)->transform().position();
    return glm::vec2(zone.x, zone.z);
}

std::string ArcadeLootAndUpgrades::fields(const game::SaveArcade& arcade) const {
    // Levels of 5 at the start and 7 now, after a plain claim, give " loot=plain upgrades=2".
    return " loot=" + result_ + " upgrades=" + std::to_string(levels(arcade) - levelsAtStart_);
}

} // namespace app
