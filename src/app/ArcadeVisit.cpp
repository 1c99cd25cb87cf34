#include "app/ArcadeVisit.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/SphereCollider.h"
#include "engine/ui/Button.h"
#include "engine/ui/PointerActions.h"
#include "game/arcade/AdsResursViever.h"
#include "game/arcade/ArcadeGameController.h"
#include "game/arcade/BlackSmit.h"
#include "game/arcade/BuildAutoResours.h"
#include "game/arcade/BuildingConstruction.h"
#include "game/arcade/FloatingStick.h"
#include "game/arcade/FreeResurs.h"
#include "game/arcade/HeroControllerArcade.h"
#include "game/arcade/ProdactionBuild.h"
#include "game/arcade/QuestController.h"
#include "game/arcade/ResursController.h"
#include "game/arcade/ResursPart.h"
#include "game/arcade/StayersOrGateBuilding.h"
#include "game/arcade/TemporarySellerBuild.h"
#include "game/arcade/VagonSale.h"
#include "game/level/GameController.h"
#include "game/level/StaticSetting.h"
#include "game/save/ProgressFile.h"
#include "game/save/Save.h"
#include "game/save/SaveArcade.h"
#include "sdk/LocalAnalytics.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>

namespace app {
namespace {

constexpr int kFinger = 0;
constexpr const char* kEntryButton = "UI/Canvas/Button_to_arcade";
constexpr const char* kContractButton = "UI/Canvas/Contract_btn";
constexpr const char* kRewardButton = "UI/Canvas/Quest/Revard/Image";
constexpr const char* kContractZone = "zones/ContractZone";
constexpr const char* kQuestArrow = "QuestArrows/Arrow_default";
constexpr float kStickPixels = 120.0f; // how far the finger drags from where it went down
constexpr float kItemSearch = 14.0f;   // items farther than this are left for later
constexpr double kContractCheckSeconds = 4.0;
constexpr const char* kAdButton = "UI/Canvas/Ads_btn_money";
constexpr double kAdEverySeconds = 15.0;    // how often the visit tries the rewarded resource button
constexpr int kStationVisitStock = 10;      // a station is worth the walk from this stock on
constexpr float kZoneReach = 0.6f;          // a trading zone's centre counts as reached within this
constexpr double kOfferAgainSeconds = 30.0; // an offer asked for is not walked to again before this
constexpr double kPopupTapSeconds = 1.0;    // taps on the pop-up and the info window are this far apart
constexpr const char* kPopup = "UI/Canvas/Popup_station";
constexpr const char* kPopupAd = "UI/Canvas/Popup_station/AD_btn_res";
constexpr const char* kPopupUpgrade = "UI/Canvas/Popup_station/UP_btn";
constexpr const char* kPopupUpgradeBadge = "UI/Canvas/Popup_station/UP_btn/Attention_shop";
constexpr const char* kInfoWindow = "UI/Canvas/Info_station";
constexpr const char* kInfoUpgrade = "UI/Canvas/Info_station/Slot_Upgrade/Upgrade_btn";
constexpr const char* kInfoClose = "UI/Canvas/Info_station/Button_close";

std::uint64_t objectKey(const engine::Component& object) {
    const engine::ObjectId id = object.id();
    return (static_cast<std::uint64_t>(id.index) << 32U) | id.generation;
}

std::string tenths(double seconds) {
    const long long value = std::llround(std::max(seconds, 0.0) * 10.0);
    return std::to_string(value / 10) + "." + std::to_string(value % 10);
}

glm::vec2 flat(const glm::vec3& v) {
    return {v.x, v.z};
}

std::optional<glm::vec2> childSpot(const engine::Component& owner, std::string_view child) {
    if (const engine::Transform* zone = owner.transform().find(child)) {
        return flat(zone->position());
    }
    return std::nullopt;
}

// A zone the hero is standing in or walks to. Staying is allowed for less than it takes to come.
struct Trade {
    std::optional<glm::vec2> spot;
    engine::Ref<engine::Component> offer; // the bonus offer at the spot, when it is one
    void consider(std::optional<glm::vec2> candidate, glm::vec2 here, bool worthComing, bool worthStaying,
                  const engine::Component* offerAtSpot = nullptr) {
        if (spot || !candidate) {
            return;
        }
        const bool inside = glm::distance(here, *candidate) <= kZoneReach * 2.0f;
        if (worthComing || (inside && worthStaying)) {
            spot = candidate;
            offer = engine::Ref<engine::Component>(const_cast<engine::Component*>(offerAtSpot));
        }
    }
};

} // namespace

void ArcadeVisit::noteWin() {
    ++wins_;
    if (wins_ % every_ == 0) {
        wanted_ = true;
    }
}

bool ArcadeVisit::act() {
    engine::InputSystem* input = engine::InputSystem::current();
    if (input == nullptr) {
        return false;
    }
    switch (phase_) {
    case Phase::Playing: {
        if (!wanted_ || game::GameController::gameController.get() == nullptr) {
            return false;
        }
        const engine::GameObject* button = engine::ui::findByPath(kEntryButton);
        if (button == nullptr || !button->activeInHierarchy()) {
            // This level offers no way in (or the first press has hidden it): try after the next win.
            return false;
        }
        // The fader of the level change may still cover the screen: keep trying, and keep the level still.
        if (engine::ui::click(kEntryButton)) {
            wanted_ = false;
            phase_ = Phase::Entering;
            phaseStart_ = engine::Time::timeAsDouble();
        }
        return true;
    }
    case Phase::Entering:
    case Phase::Leaving:
        return true;
    case Phase::InArcade: {
        game::ArcadeGameController* controller = arcade_.get();
        if (controller == nullptr) {
            return true;
        }
        if (lootAndUpgrades_.claimLoot(engine::Time::timeAsDouble())) {
            lift();
            return true;
        }
        // A quest's reward waits on its panel: take it, as a player taps it. A window open over it (the shop) is
        // finished first, below.
        if (const engine::GameObject* reward = engine::ui::findByPath(kRewardButton);
            reward != nullptr && reward->activeInHierarchy()) {
            lift();
            if (engine::ui::click(kRewardButton)) {
                return true;
            }
        }
        // The camera is showing a quest's target: the controls take no touch meanwhile.
        if (controller->StopAllClickToUi()) {
            lift();
            return true;
        }
        const double elapsed = engine::Time::timeAsDouble() - arcadeStart_;
        const bool timeUp = elapsed >= kVisitSeconds;
        const game::QuestController* quests = game::QuestController::Instance.get();
        const bool contractWanted =
            quests != nullptr && quests->GetCurrentTypeQuest() == game::QuestData::QuestTypeEnum::COMPLITING_CONTRACT;
        // An open window is finished first; the shop is not started on the way out.
        if (shopping_.act(*controller, engine::Time::timeAsDouble(), !timeUp && !contractWanted)) {
            lift();
            return true;
        }
        // A won level is counted a moment after the quest shows: leave for a contract once that has had its time.
        if (timeUp ||
            (contractWanted && elapsed > kContractCheckSeconds && !payableWork(*controller, plan(*controller)))) {
            leave();
            return true;
        }
        walk(*controller);
        return true;
    }
    }
    return false;
}

void ArcadeVisit::leave() {
    if (const engine::GameObject* button = engine::ui::findByPath(kContractButton);
        button != nullptr && button->activeInHierarchy()) {
        lift();
        if (engine::ui::click(kContractButton)) {
            arcadeSeconds_ = engine::Time::timeAsDouble() - arcadeStart_;
            phase_ = Phase::Leaving;
            phaseStart_ = engine::Time::timeAsDouble();
        }
        return;
    }
    // The button shows while the hero stands in the contract zone.
    if (const engine::GameObject* zone = engine::ui::findByPath(kContractZone)) {
        steer(flat(zone->transform().position()), 0.5f);
    } else {
        lift();
    }
}

ArcadeVisit::Plan ArcadeVisit::plan(game::ArcadeGameController& controller) {
    using Quest = game::QuestData::QuestTypeEnum;
    using Kind = game::ResursTypeEnum;
    Plan plan;
    const game::QuestController* quests = game::QuestController::Instance.get();
    const Quest type = quests != nullptr ? quests->GetCurrentTypeQuest() : Quest::NONE;
    const std::string item = quests != nullptr ? quests->GetCurrentQuestTextItemForComplited() : std::string();
    const bool open = quests != nullptr && !quests->GetCurrentQuestIsComplited();
    switch (type) {
    case Quest::BUILD_BUILDING:
        plan.building = open ? item : std::string();
        break;
    case Quest::UPGRADE_LEVEL:
        // A station's level is bought at the station: put it up first when it is not there yet.
        if (open && (item == "rock" || item == "wood")) {
            plan.upgrade = item == "rock" ? Kind::rock : Kind::wood;
            plan.gather = plan.upgrade;
            plan.building = item == "rock" ? "Building_mine" : "Build_lumber";
        }
        break;
    case Quest::SELL_RESURS:
        plan.sale = open;
        plan.gathering = !open;
        break;
    case Quest::NONE:
        plan.gathering = false; // between a reward and the next quest: nothing is asked yet
        break;
    case Quest::GO_TO_POINT:
        plan.gathering = !open; // the walk to the arrow comes first
        break;
    default:
        break;
    }
    // Bonuses pay in materials, and the wagon takes arcade money only from a hero who holds nothing else: none is
    // taken while a sale is still ahead in the chain.
    if (const auto& chain = controller.SaveData().Quests) {
        plan.bonuses = std::none_of(chain->begin(), chain->end(), [](const std::shared_ptr<game::QuestData>& quest) {
            return quest && quest->QuestType == Quest::SELL_RESURS && !quest->IsComplited;
        });
    }
    for (const game::BuildingConstruction* site : engine::findObjectsOfType<game::BuildingConstruction>()) {
        if (site->IsComplited() || site->NameCompliteBuild() != plan.building) {
            continue;
        }
        for (const game::ResursData& entry : site->ResursNeed()) {
            const int missing = entry.Count - controller.GetResurse(entry.ResursType);
            if (entry.ResursType == Kind::woodBoard) {
                plan.boardsOwed = std::max(missing, 0);
            } else if (entry.ResursType == Kind::rock && missing > 0) {
                plan.gather = Kind::rock;
            }
        }
    }
    return plan;
}

std::optional<glm::vec2> ArcadeVisit::payableWork(const game::ArcadeGameController& controller, const Plan& plan) {
    if (plan.building.empty()) {
        return std::nullopt;
    }
    auto payable = [&controller](const auto& price) {
        return std::any_of(price.begin(), price.end(), [&controller](const game::ResursData& entry) {
            return entry.Count > 0 && controller.GetResurse(entry.ResursType) > 0;
        });
    };
    for (const game::BuildingConstruction* site : engine::findObjectsOfType<game::BuildingConstruction>()) {
        if (!site->IsComplited() && site->NameCompliteBuild() == plan.building && payable(site->ResursNeed())) {
            return flat(site->transform().position());
        }
    }
    for (const game::StayersOrGateBuilding* way : engine::findObjectsOfType<game::StayersOrGateBuilding>()) {
        const engine::Transform* unpaid = way->transform().find("State_1");
        if (!way->IsComplited() && way->NameForDependens == plan.building && unpaid != nullptr &&
            unpaid->gameObject().activeInHierarchy() && payable(way->ResursNeed())) {
            return flat(way->transform().position());
        }
    }
    return std::nullopt;
}

bool ArcadeVisit::offerDue(const engine::Component& offer) const {
    const auto asked = offersAsked_.find(objectKey(offer));
    return asked == offersAsked_.end() || engine::Time::timeAsDouble() - asked->second > kOfferAgainSeconds;
}

bool ArcadeVisit::usePopup(const Plan& plan) {
    const double now = engine::Time::timeAsDouble();
    if (now - lastPopupTap_ < kPopupTapSeconds) {
        return false;
    }
    // The info window: buy the level the quest asks for, else close it.
    if (const engine::GameObject* window = engine::ui::findByPath(kInfoWindow);
        window != nullptr && window->activeInHierarchy()) {
        lift();
        lastPopupTap_ = now;
        if (plan.upgrade == game::ResursTypeEnum::none || !engine::ui::click(kInfoUpgrade)) {
            (void)engine::ui::click(kInfoClose);
        }
        return true;
    }
    const engine::GameObject* popup = engine::ui::findByPath(kPopup);
    if (popup == nullptr || !popup->activeInHierarchy()) {
        return false;
    }
    // The level the quest asks for, once the ledger holds its cost.
    const auto stations = engine::findObjectsOfType<game::BuildAutoResours>();
    const bool upgradable = std::any_of(stations.begin(), stations.end(), [&plan](const game::BuildAutoResours* s) {
        return plan.upgrade != game::ResursTypeEnum::none && s->GetMainResurs(true) == plan.upgrade && s->CanUpgrade();
    });
    if (const engine::GameObject* up = engine::ui::findByPath(kPopupUpgrade);
        upgradable && up != nullptr && up->activeInHierarchy()) {
        lift();
        lastPopupTap_ = now;
        return static_cast<bool>(engine::ui::click(kPopupUpgrade));
    }
    // A bonus on offer, unless only arcade money may be held; an offer that came to nothing is left for a while.
    if (const engine::GameObject* ad = engine::ui::findByPath(kPopupAd);
        plan.bonuses && now - lastAdOfferTap_ > kAdEverySeconds && ad != nullptr && ad->activeInHierarchy()) {
        if (const engine::Component* offer = offerGoal_.get()) {
            offersAsked_[objectKey(*offer)] = now;
        }
        lift();
        lastPopupTap_ = now;
        lastAdOfferTap_ = now;
        return static_cast<bool>(engine::ui::click(kPopupAd));
    }
    return false;
}

// The stands and stations as a player uses them: the wagon while only arcade money is held and the quest asks for a
// sale (wood held then goes into the sawmill, which takes it), the trader and the blacksmith while their tool can be
// paid, a full enough station, the sawmill's boards or its input while a site wants boards, a cart's pack, and an
// offer of a bonus not asked for lately.
std::optional<glm::vec2> ArcadeVisit::tradeSpot(const game::ArcadeGameController& controller, glm::vec2 here,
                                                const Plan& plan) {
    using Tool = game::BlackSmitDataSave::ToolsTypeEnum;
    Trade trade;
    const bool room = !controller.BackPackIsFull() && !plan.sale;
    for (const game::VagonSale* vagon : engine::findObjectsOfType<game::VagonSale>()) {
        const bool only = plan.sale && controller.HaveOnlyArcadeMoneyResurs();
        trade.consider(childSpot(*vagon, "Zone"), here,
                       only || shopping_.wagonWanted(controller, engine::Time::timeAsDouble()), only);
    }
    auto payable = [&controller](const game::ToolsStand& stand) {
        const game::BlackSmitDataSave& offer = *stand.Offer();
        return offer.ToolsType != Tool::NONE && controller.GetResurse(offer.CostType) > 0;
    };
    for (const game::TemporarySellerBuild* trader : engine::findObjectsOfType<game::TemporarySellerBuild>()) {
        trade.consider(childSpot(*trader, "Buy"), here, payable(*trader), payable(*trader));
    }
    for (const game::BlackSmit* smith : engine::findObjectsOfType<game::BlackSmit>()) {
        trade.consider(childSpot(*smith, "Buy"), here, payable(*smith), payable(*smith));
    }
    for (const game::BuildAutoResours* station : engine::findObjectsOfType<game::BuildAutoResours>()) {
        // The station whose level the quest asks for, once its cost is held: its pop-up sells the level.
        const bool upgrade = plan.upgrade == station->GetMainResurs(true) && station->CanUpgrade();
        trade.consider(childSpot(*station, "Zone"), here,
                       upgrade || (room && station->CurrCapacity() >= kStationVisitStock),
                       upgrade || (room && station->CurrCapacity() > 0));
    }
    for (const game::AdsResursViever* pack : engine::findObjectsOfType<game::AdsResursViever>()) {
        trade.consider(flat(pack->transform().position()), here, room && pack->Count() > 0, room && pack->Count() > 0);
    }
    for (const game::ProdactionBuild* mill : engine::findObjectsOfType<game::ProdactionBuild>()) {
        const bool boards = plan.boardsOwed > 0;
        trade.consider(childSpot(*mill, "Out"), here, boards && room && mill->CanGetOutResurs(),
                       boards && room && mill->CanGetOutResurs());
        // Wood goes in while boards are owed (two make one), and during a sale, where it may not be held.
        const int wood = controller.GetResurse(mill->_resursInType);
        const bool feed = mill->CanLoadResours() && wood > 0 &&
                          ((boards && mill->CurrCapacityIn() < 2 * plan.boardsOwed) || plan.sale);
        trade.consider(childSpot(*mill, "In"), here, feed, feed);
    }
    // The bonuses: the station, cart or chest shows its ad button on the pop-up when the hero comes.
    if (plan.bonuses) {
        for (const game::FreeResurs* cart : engine::findObjectsOfType<game::FreeResurs>()) {
            const bool due = cart->CanShowAds() && !cart->IsActive() && offerDue(*cart);
            trade.consider(flat(cart->transform().position()), here, due, due, cart);
        }
        for (const game::BlackSmit* smith : engine::findObjectsOfType<game::BlackSmit>()) {
            const bool due = smith->CanShowAds() && offerDue(*smith);
            trade.consider(childSpot(*smith, "Chest_zone"), here, due, due, smith);
        }
        for (const game::BuildAutoResours* station : engine::findObjectsOfType<game::BuildAutoResours>()) {
            const bool due = station->CanShowAds() && offerDue(*station);
            trade.consider(childSpot(*station, "Zone"), here, due, due, station);
        }
        for (const game::ProdactionBuild* mill : engine::findObjectsOfType<game::ProdactionBuild>()) {
            const bool due = mill->CanShowAds() && offerDue(*mill);
            trade.consider(childSpot(*mill, "Zone_ui"), here, due, due, mill);
        }
    }
    offerGoal_ = trade.offer;
    return trade.spot;
}

// Now and then, standing, the player taps the rewarded resource button when it shows an ad is there.
bool ArcadeVisit::tapRewardButton() {
    const double now = engine::Time::timeAsDouble();
    if (now - lastAdTap_ < kAdEverySeconds) {
        return false;
    }
    const engine::GameObject* object = engine::ui::findByPath(kAdButton);
    const engine::Button* button = object != nullptr ? object->getComponent<engine::Button>() : nullptr;
    if (button == nullptr || !button->acceptsInput()) {
        return false;
    }
    lastAdTap_ = now;
    lift();
    return static_cast<bool>(engine::ui::click(kAdButton));
}

void ArcadeVisit::walk(game::ArcadeGameController& controller) {
    const Plan wanted = plan(controller);
    if (usePopup(wanted) || tapRewardButton()) {
        return;
    }
    const game::HeroControllerArcade* hero = game::HeroControllerArcade::instance.get();
    if (hero == nullptr) {
        lift();
        return;
    }
    const glm::vec2 here = flat(hero->transform().position());
    // What the quest asks to be paid first: stand in its zone until it is paid or nothing more is held.
    if (const std::optional<glm::vec2> site = payableWork(controller, wanted)) {
        steer(*site, 0.8f);
        return;
    }
    if (lootAndUpgrades_.tapUpgrade(controller)) {
        lift();
        return;
    }
    // A full backpack goes to the wagon before any shopping for upgrades.
    if (const std::optional<glm::vec2> zone = lootAndUpgrades_.zoneToWalk(controller);
        zone && !shopping_.wagonWanted(controller, engine::Time::timeAsDouble())) {
        steer(*zone, 0.5f); // the window opens once the hero stands in the zone
        return;
    }
    std::optional<glm::vec2> goal = tradeSpot(controller, here, wanted);
    float reach = kZoneReach;
    // Items on the ground first, while there is room for them (money always fits).
    float best = kItemSearch;
    for (const game::ResursPart* item : engine::findObjectsOfType<game::ResursPart>()) {
        if (goal || !wanted.gathering) {
            break;
        }
        const auto* trigger = item->gameObject().getComponent<engine::SphereCollider>();
        if (item->Flying() || trigger == nullptr || !trigger->enabled()) {
            continue;
        }
        if (controller.BackPackIsFull()) {
            continue;
        }
        const float distance = glm::distance(here, flat(item->transform().position()));
        if (distance < best) {
            best = distance;
            goal = flat(item->transform().position());
            reach = 0.5f;
        }
    }
    // Else the nearest node with units left whose tool the hero owns, of the kind the quest wants when there is one.
    if (!goal && wanted.gathering && !controller.BackPackIsFull()) {
        float nearest = std::numeric_limits<float>::max();
        bool nearestWanted = false;
        for (const game::ResursController* node : engine::findObjectsOfType<game::ResursController>()) {
            if (node->IsEmpty() || !controller.HaveTool(node->NeedToolToExtract())) {
                continue;
            }
            const bool isWanted = node->ResursType() == wanted.gather;
            const float distance = glm::distance(here, flat(node->transform().position()));
            if ((isWanted && !nearestWanted) || (isWanted == nearestWanted && distance < nearest)) {
                nearest = distance;
                nearestWanted = isWanted;
                goal = flat(node->transform().position());
                reach = node->DistToHit() * 0.8f;
            }
        }
    }
    // Else the quest's arrow, when it points somewhere to walk to.
    if (!goal) {
        if (const engine::GameObject* arrow = engine::ui::findByPath(kQuestArrow);
            arrow != nullptr && arrow->activeInHierarchy()) {
            const engine::Transform* mark = arrow->transform().find("Arrow");
            if (mark == nullptr || mark->gameObject().activeSelf()) {
                goal = flat(arrow->transform().position());
                reach = 0.5f;
            }
        }
    }
    if (!goal) {
        lift(); // stand: the hero swings, picks up or waits
        return;
    }
    steer(*goal, reach);
}

void ArcadeVisit::steer(glm::vec2 goal, float reach) {
    const game::HeroControllerArcade* hero = game::HeroControllerArcade::instance.get();
    if (hero == nullptr) {
        lift();
        return;
    }
    const glm::vec2 here = flat(hero->transform().position());
    if (glm::distance(here, goal) <= reach) {
        lift(); // stand: the hero swings, picks up, pays or waits
        return;
    }
    const glm::vec2 direction = glm::normalize(goal - here);
    const auto& config = engine::Engine::current().config();
    const glm::vec2 origin(static_cast<float>(config.screenWidth) * 0.5f,
                           static_cast<float>(config.screenHeight) * 0.25f);
    if (!fingerDown_) {
        press(origin);
        framesDown_ = 0;
        return;
    }
    // A press the fader's cover took never reached the stick: lift and try again.
    const game::FloatingStick* stick = game::FloatingStick::joystikController.get();
    if (++framesDown_ > 2 && (stick == nullptr || !stick->isHeld())) {
        lift();
        return;
    }
    // World x is screen right and world z is screen up for the arcade's camera.
    moveTo(origin + direction * kStickPixels);
}

std::optional<std::string> ArcadeVisit::afterFrame() {
    const double now = engine::Time::timeAsDouble();
    switch (phase_) {
    case Phase::Playing:
        return std::nullopt;
    case Phase::Entering:
        if (game::ArcadeGameController* controller = game::ArcadeGameController::Instance.get();
            controller != nullptr &&
            engine::SceneManager::activeScene().name == game::StaticSetting::ArcadeScreenName) {
            arcade_ = engine::Ref<game::ArcadeGameController>(*controller);
            phase_ = Phase::InArcade;
            arcadeStart_ = now;
            lastAdTap_ = now;
            shopping_.startVisit(now);
            ++visits_;
            std::error_code ec;
            const auto size = std::filesystem::file_size(dataFolder_ / sdk::LocalAnalytics::FileName, ec);
            analyticsStart_ = ec ? 0 : size;
            lootAndUpgrades_.startVisit(dataFolder_);
            return std::nullopt;
        }
        break;
    case Phase::InArcade:
        break;
    case Phase::Leaving:
        if (game::GameController::gameController.get() != nullptr && !arcade_) {
            phase_ = Phase::Playing;
            return visitLine("back");
        }
        break;
    }
    // A way in, a way back or a visit that never ends is reported rather than waited for.
    const bool inArcade = phase_ == Phase::InArcade;
    const double since = now - (inArcade ? arcadeStart_ : phaseStart_);
    if (since > (inArcade ? kVisitSeconds + kStuckSeconds : kStuckSeconds)) {
        stuck_ = true;
        lift();
        if (inArcade) {
            arcadeSeconds_ = since;
        }
        phase_ = Phase::Playing;
        if (visits_ == 0) {
            ++visits_;
        }
        return visitLine("stuck");
    }
    return std::nullopt;
}

long long ArcadeVisit::adsWatchedSinceStart() const {
    std::ifstream file(dataFolder_ / sdk::LocalAnalytics::FileName);
    if (!file) {
        return 0;
    }
    file.seekg(static_cast<std::streamoff>(analyticsStart_));
    long long count = 0;
    std::string line;
    while (std::getline(file, line)) {
        if (line.find("\"video_ads_watch\"") != std::string::npos) {
            ++count;
        }
    }
    return count;
}

std::string ArcadeVisit::visitLine(const std::string& result) const {
    // The files, not the scene: what the visit left is what a relaunch would find.
    const game::SaveArcade arcade =
        game::ProgressFile::read<game::SaveArcade>(game::ProgressFile::arcadePath(dataFolder_)).record;
    const game::Save main = game::ProgressFile::read<game::Save>(game::ProgressFile::savePath(dataFolder_)).record;
    auto level = [&arcade](game::UpgrateType type) {
        if (arcade.HeroUpgrade) {
            for (const auto& upgrade : *arcade.HeroUpgrade) {
                if (upgrade && upgrade->Type == type) {
                    return upgrade->Level;
                }
            }
        }
        return 1;
    };
    auto owns = [&arcade](game::BlackSmitDataSave::ToolsTypeEnum tool) {
        return arcade.ToolsOpen &&
               std::find(arcade.ToolsOpen->begin(), arcade.ToolsOpen->end(), tool) != arcade.ToolsOpen->end();
    };
    const long long carried = static_cast<long long>(arcade.Wood) + arcade.Rock + arcade.WoodBoard;
    return "visit=" + std::to_string(visits_) + " result=" + result + " seconds=" + tenths(arcadeSeconds_) +
           " wood=" + std::to_string(arcade.Wood) + " rock=" + std::to_string(arcade.Rock) +
           " wood_board=" + std::to_string(arcade.WoodBoard) + " carried=" + std::to_string(carried) +
           " arcade_money=" + std::to_string(arcade.ArcadeMoney) + " coins=" + std::to_string(arcade.MoneyCoin) +
           " money=" + std::to_string(main.money) + " weapon=" + std::to_string(level(game::UpgrateType::Weapon)) +
           " backpack=" + std::to_string(level(game::UpgrateType::BackPack)) +
           " speed=" + std::to_string(level(game::UpgrateType::Speed)) +
           " tools=" + std::to_string(level(game::UpgrateType::Tools)) + lootAndUpgrades_.fields(arcade) +
           " ads=" + std::to_string(adsWatchedSinceStart()) +
           " axe=" + (owns(game::BlackSmitDataSave::ToolsTypeEnum::AXE) ? "1" : "0") +
           " pick=" + (owns(game::BlackSmitDataSave::ToolsTypeEnum::PICK) ? "1" : "0") +
           " trader=" + (arcade.TempSeller ? "1" : "0") + " sold=" + std::to_string(shopping_.sold()) +
           " cosmetics=" + std::to_string(ArcadeShopping::cosmeticsOwned(main)) + questFields(arcade);
}

std::string ArcadeVisit::questFields(const game::SaveArcade& arcade) {
    auto text = [](const game::Text& value) { return value ? *value : std::string(); };
    int done = 0;
    std::string current = "none";
    std::shared_ptr<game::QuestData> started;
    std::shared_ptr<game::QuestData> open;
    std::shared_ptr<game::QuestData> unrewarded;
    if (arcade.Quests) {
        for (const auto& quest : *arcade.Quests) {
            if (!quest) {
                continue;
            }
            done += quest->IsComplited && quest->isRewardTaked ? 1 : 0;
            if (!unrewarded && quest->IsComplited && !quest->isRewardTaked) {
                unrewarded = quest;
            }
            if (!started && quest->IsStarting && !quest->IsComplited) {
                started = quest;
            }
            if (!open && !quest->IsComplited) {
                open = quest;
            }
        }
    }
    // The quest the chain selects next time, by its own order.
    if (const auto& next = unrewarded ? unrewarded : started ? started : open) {
        current = text(next->Code);
    }
    std::string built;
    if (arcade.Builds) {
        for (const auto& entry : *arcade.Builds) {
            if (!entry || !entry->IsBuilded) {
                continue;
            }
            std::string name;
            if (entry->BuildType == game::BuildSave::BuildTypeEnum::buildingConstrictor) {
                name = text(entry->NameBuild);
            } else if (entry->BuildType == game::BuildSave::BuildTypeEnum::stayerOrGate) {
                name = text(entry->Name);
            }
            if (!name.empty()) {
                built += (built.empty() ? "" : ",") + name;
            }
        }
    }
    return " quests_done=" + std::to_string(done) + " quest=" + current + " built=" + (built.empty() ? "none" : built);
}

void ArcadeVisit::press(glm::vec2 screen) {
    engine::InputSystem::current()->pressFinger(kFinger, screen);
    finger_ = screen;
    fingerDown_ = true;
}

void ArcadeVisit::moveTo(glm::vec2 screen) {
    if (screen != finger_) {
        engine::InputSystem::current()->moveFinger(kFinger, screen);
        finger_ = screen;
    }
}

void ArcadeVisit::lift() {
    if (fingerDown_) {
        engine::InputSystem::current()->releaseFinger(kFinger);
        fingerDown_ = false;
    }
}

void ArcadeVisit::liftFinger() {
    lift();
}

} // namespace app
