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
constexpr double kAdEverySeconds = 15.0; // how often the visit tries the rewarded resource button
constexpr int kStationVisitStock = 10;   // a station is worth the walk from this stock on
constexpr float kZoneReach = 0.6f;       // a trading zone's centre counts as reached within this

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
    void consider(std::optional<glm::vec2> candidate, glm::vec2 here, bool worthComing, bool worthStaying) {
        if (spot || !candidate) {
            return;
        }
        const bool inside = glm::distance(here, *candidate) <= kZoneReach * 2.0f;
        if (worthComing || (inside && worthStaying)) {
            spot = candidate;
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
        // A quest's reward waits on its panel: take it, as a player taps it.
        if (const engine::GameObject* reward = engine::ui::findByPath(kRewardButton);
            reward != nullptr && reward->activeInHierarchy()) {
            lift();
            (void)engine::ui::click(kRewardButton);
            return true;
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
        // A won level is counted a moment after the quest shows: leave for a contract once that has had its time.
        if (timeUp || (contractWanted && elapsed > kContractCheckSeconds && !payableWork(*controller))) {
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

std::optional<glm::vec2> ArcadeVisit::payableWork(const game::ArcadeGameController& controller) const {
    auto payable = [&controller](const std::vector<game::ResursData>& price) {
        return std::any_of(price.begin(), price.end(), [&controller](const game::ResursData& entry) {
            return entry.Count > 0 && controller.GetResurse(entry.ResursType) > 0;
        });
    };
    for (const game::BuildingConstruction* site : engine::findObjectsOfType<game::BuildingConstruction>()) {
        if (!site->IsComplited() && payable(site->ResursNeed())) {
            return flat(site->transform().position());
        }
    }
    for (const game::StayersOrGateBuilding* way : engine::findObjectsOfType<game::StayersOrGateBuilding>()) {
        const engine::Transform* unpaid = way->transform().find("State_1");
        if (!way->IsComplited() && unpaid != nullptr && unpaid->gameObject().activeInHierarchy() &&
            payable(way->ResursNeed())) {
            return flat(way->transform().position());
        }
    }
    return std::nullopt;
}

// The stands and stations as a player uses them: the wagon while only arcade money is held and the quest asks for a
// sale, the trader and the blacksmith while their tool can be paid, a full enough station, the sawmill's boards or
// its input, a cart's pack.
std::optional<glm::vec2> ArcadeVisit::tradeSpot(const game::ArcadeGameController& controller, glm::vec2 here) const {
    using Tool = game::BlackSmitDataSave::ToolsTypeEnum;
    Trade trade;
    const bool room = !controller.BackPackIsFull();
    // Arcade money is kept for the quest that asks for a sale.
    const game::QuestController* quests = game::QuestController::Instance.get();
    const bool saleAsked =
        quests != nullptr && quests->GetCurrentTypeQuest() == game::QuestData::QuestTypeEnum::SELL_RESURS;
    for (const game::VagonSale* vagon : engine::findObjectsOfType<game::VagonSale>()) {
        const bool only = saleAsked && controller.HaveOnlyArcadeMoneyResurs();
        trade.consider(childSpot(*vagon, "Zone"), here, only, only);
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
        trade.consider(childSpot(*station, "Zone"), here, room && station->CurrCapacity() >= kStationVisitStock,
                       room && station->CurrCapacity() > 0);
    }
    for (const game::AdsResursViever* pack : engine::findObjectsOfType<game::AdsResursViever>()) {
        trade.consider(flat(pack->transform().position()), here, room && pack->Count() > 0, room && pack->Count() > 0);
    }
    for (const game::ProdactionBuild* mill : engine::findObjectsOfType<game::ProdactionBuild>()) {
        trade.consider(childSpot(*mill, "Out"), here, room && mill->CurrCapacityOut() >= kStationVisitStock,
                       room && mill->CurrCapacityOut() > 0);
        // Some wood is kept for the sell window.
        const int wood = controller.GetResurse(mill->_resursInType);
        trade.consider(childSpot(*mill, "In"), here, wood >= 2 * kStationVisitStock && mill->CanLoadResours(),
                       wood > kStationVisitStock && mill->CanLoadResours());
    }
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
    if (tapRewardButton()) {
        return;
    }
    const game::HeroControllerArcade* hero = game::HeroControllerArcade::instance.get();
    if (hero == nullptr) {
        lift();
        return;
    }
    const glm::vec2 here = flat(hero->transform().position());
    // What the hero can pay for first: stand in its zone until it is paid or nothing more is held.
    if (const std::optional<glm::vec2> site = payableWork(controller)) {
        steer(*site, 0.8f);
        return;
    }
    if (lootAndUpgrades_.tapUpgrade(controller)) {
        lift();
        return;
    }
    if (const std::optional<glm::vec2> zone = lootAndUpgrades_.zoneToWalk(controller)) {
        steer(*zone, 0.5f); // the window opens once the hero stands in the zone
        return;
    }
    std::optional<glm::vec2> goal = tradeSpot(controller, here);
    float reach = kZoneReach;
    // Items on the ground first, while there is room for them (money always fits).
    float best = kItemSearch;
    for (const game::ResursPart* item : engine::findObjectsOfType<game::ResursPart>()) {
        if (goal) {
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
    // Else the nearest node with units left whose tool the hero owns.
    if (!goal && !controller.BackPackIsFull()) {
        float nearest = std::numeric_limits<float>::max();
        for (const game::ResursController* node : engine::findObjectsOfType<game::ResursController>()) {
            if (node->IsEmpty() || !controller.HaveTool(node->NeedToolToExtract())) {
                continue;
            }
            const float distance = glm::distance(here, flat(node->transform().position()));
            if (distance < nearest) {
                nearest = distance;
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
           " trader=" + (arcade.TempSeller ? "1" : "0") + questFields(arcade);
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
