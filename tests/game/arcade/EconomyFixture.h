#pragma once

#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/Transform.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/PointerActions.h"
#include "game/arcade/ArcadeGameController.h"
#include "game/arcade/HeroControllerArcade.h"
#include "game/save/ProgressFile.h"
#include "game/save/Save.h"
#include "game/save/SaveArcade.h"
#include "game/services/MaxAdsArcade.h"
#include "sdk/LocalAdMediation.h"

#include "support/GameFixture.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace sagebrush::test {

// The bundled arcade scene over the local ad SDKs (the behaviour a test picks), on a data folder the test fills
// first. The hero is put where a player would walk him and left standing; everything else runs through frames.
class EconomyFixture : public GameFixture {
public:
    using Kind = game::ResursTypeEnum;

    // The finished buildings carrying the stations, under the names their spawns take.
    static constexpr const char* Mill = "Build_lumber(Clone)";
    static constexpr const char* Mine = "Building_mine(Clone)";
    static constexpr const char* Smith = "Build_blcksmth(Clone)";

    [[nodiscard]] static game::ArcadeGameController& controller() {
        return *game::ArcadeGameController::Instance.get();
    }
    [[nodiscard]] static int ledger(Kind kind) { return controller().GetResurse(kind); }
    [[nodiscard]] static engine::GameObject& building(std::string_view name) {
        engine::GameObject* found = engine::GameObject::find(std::string("builds/") + std::string(name));
        EXPECT_NE(found, nullptr) << name;
        return *found;
    }
    template <class T> [[nodiscard]] static T& station(std::string_view name) {
        T* found = building(name).getComponent<T>();
        EXPECT_NE(found, nullptr) << name;
        return *found;
    }

protected:
    void SetUp() override {
        installLocalAds(behaviour());
        GameFixture::SetUp();
        settleTown();
    }

    // A town some visits on: the first visit has run, the sheriff's office, the lumber mill, the blacksmith and the
    // mine stand, and the chain is done up to the pick (so the trader and the carts have been sent for) while the
    // tools stay unbought.
    void settleTown() {
        enterArcade();
        engine->runFrames(10);
        stopEngine(); // quitting saves everything
        game::SaveArcade record = readArcade();
        using BuildKind = game::BuildSave::BuildTypeEnum;
        for (const auto& entry : *record.Builds) {
            if (entry && entry->BuildType == BuildKind::buildingConstrictor && entry->NameBuild == "Build_seriff") {
                entry->IsBuilded = true;
                entry->ResursNeed.emplace();
            }
        }
        const auto building = [&record](const char* name, BuildKind kind) {
            auto entry = std::make_shared<game::BuildSave>(name, false, true, "", "", std::nullopt, kind);
            entry->level = 1;
            record.Builds->push_back(entry);
        };
        building("Build_seriff(Clone)", BuildKind::none);
        building(Mill, BuildKind::autoResurs);
        building(Smith, BuildKind::blackSmit);
        building(Mine, BuildKind::autoResurs);
        ASSERT_TRUE(record.Quests);
        for (const auto& quest : *record.Quests) {
            if (!quest) {
                continue;
            }
            quest->IsStarting = quest->IsComplited = quest->isRewardTaked = true;
            if (quest->Code == "PICK") {
                break;
            }
        }
        ASSERT_EQ(game::ProgressFile::write(game::ProgressFile::arcadePath(data.path()), record), "");
        installLocalAds(behaviour());
        startEngine();
    }
    [[nodiscard]] virtual sdk::AdBehaviour behaviour() const { return sdk::AdBehaviour{}; }

    void writeMain(const std::function<void(game::Save&)>& edit) {
        game::Save record = readMain();
        edit(record);
        ASSERT_EQ(game::ProgressFile::write(game::ProgressFile::savePath(data.path()), record), "");
    }
    // The record of a later visit (the first visit's money rule has run) with the edit on top.
    void writeArcade(const std::function<void(game::SaveArcade&)>& edit) {
        game::SaveArcade record = readArcade();
        record.FirstLoad = false;
        edit(record);
        ASSERT_EQ(game::ProgressFile::write(game::ProgressFile::arcadePath(data.path()), record), "");
    }
    [[nodiscard]] game::Save readMain() const {
        return game::ProgressFile::read<game::Save>(game::ProgressFile::savePath(data.path())).record;
    }
    [[nodiscard]] game::SaveArcade readArcade() const {
        return game::ProgressFile::read<game::SaveArcade>(game::ProgressFile::arcadePath(data.path())).record;
    }

    // waitForControls: the chain's camera flight to the current quest holds the hero; a player waits for it.
    game::ArcadeGameController& enterArcade(bool waitForControls = true) {
        engine::SceneManager::loadScene("level_arcade_1");
        engine->runFrames(2);
        game::ArcadeGameController* controller = game::ArcadeGameController::Instance.get();
        EXPECT_NE(controller, nullptr);
        if (waitForControls) {
            EXPECT_TRUE(runUntil([controller] { return !controller->StopAllClickToUi(); }, 10.0f));
        }
        return *controller;
    }
    // Enters and plays until the arcade's rewarded ad is loaded.
    game::ArcadeGameController& enterWithAd() {
        game::ArcadeGameController& controller = enterArcade();
        EXPECT_TRUE(runUntil([this] { return rewardedReady(); }, 5.0f)) << "no rewarded ad loaded";
        return controller;
    }
    // Walks into the contract zone and leaves through the contract button that shows there, which saves everything.
    void leave() {
        standAt("zones/ContractZone", 0.5f);
        ASSERT_TRUE(engine::ui::click("UI/Canvas/Contract_btn"));
        engine->runFrames(2);
    }
    [[nodiscard]] bool rewardedReady() const {
        return services.mediation->isRewardedAdReady(settings.rewardedAdUnitId);
    }

    // The hero walked to the object's place and stands there for the seconds given. A short walk first: the hero
    // trades only once he has stopped after walking.
    void standAt(const engine::GameObject& where, float seconds) {
        // A camera flight to a quest target holds the hero: the player waits for it before walking.
        ASSERT_TRUE(runUntil([] { return !controller().StopAllClickToUi(); }, 10.0f));
        engine::InputSystem* input = engine::InputSystem::current();
        const glm::vec2 press(540.0f, 500.0f);
        input->pressFinger(0, press);
        engine->step();
        input->moveFinger(0, press + glm::vec2(0.0f, 60.0f));
        engine->runFrames(3);
        input->releaseFinger(0);
        engine->step();
        game::HeroControllerArcade& hero = *game::HeroControllerArcade::instance.get();
        hero.transform().setPosition(where.transform().position());
        engine->runFrames(static_cast<int>(seconds * 60.0f));
    }
    void standAt(std::string_view path, float seconds) {
        const engine::GameObject* where = engine::GameObject::find(path);
        ASSERT_NE(where, nullptr) << path;
        standAt(*where, seconds);
    }
    // A player walks up to an offer, taps the rewarded-ad button of the pop-up over it as many times as given and
    // walks on before the zone trades anything: false when the button was not there to tap.
    bool tapOfferAt(std::string_view zone, int taps = 1) {
        standAt(zone, 0.1f);
        bool tapped = true;
        for (int i = 0; i < taps; ++i) {
            const engine::ui::ClickResult result = engine::ui::click(PopupAdButton);
            EXPECT_TRUE(result) << result.describe();
            tapped = static_cast<bool>(result) && tapped;
        }
        walkAway(0.05f);
        return tapped;
    }
    static constexpr const char* Popup = "UI/Canvas/Popup_station";
    static constexpr const char* PopupAdButton = "UI/Canvas/Popup_station/AD_btn_res";
    static constexpr const char* PopupUpgradeButton = "UI/Canvas/Popup_station/UP_btn";
    static constexpr const char* InfoWindow = "UI/Canvas/Info_station";
    void walkAway(float seconds = 0.2f) {
        game::HeroControllerArcade::instance.get()->transform().setPosition({0.0f, 0.0f, -30.0f});
        engine->runFrames(static_cast<int>(seconds * 60.0f));
    }
    [[nodiscard]] std::shared_ptr<game::BuildSave> fileEntry(std::string_view name) const {
        const game::SaveArcade file = readArcade();
        if (file.Builds) {
            for (const auto& entry : *file.Builds) {
                if (entry && entry->Name == name) {
                    return entry;
                }
            }
        }
        return nullptr;
    }
    [[nodiscard]] std::vector<std::vector<std::pair<std::string, std::string>>> events(std::string_view name) const {
        std::vector<std::vector<std::pair<std::string, std::string>>> found;
        for (const sdk::AnalyticsEvent& e : analytics.named(name)) {
            found.push_back(RecordingAnalytics::texts(e));
        }
        return found;
    }
    [[nodiscard]] static std::string value(const std::vector<std::pair<std::string, std::string>>& event,
                                           std::string_view key) {
        for (const auto& [k, v] : event) {
            if (k == key) {
                return v;
            }
        }
        return {};
    }
    [[nodiscard]] int eventsWith(std::string_view name, std::string_view placement, std::string_view result) const {
        int count = 0;
        for (const auto& event : events(name)) {
            count += value(event, "placement") == placement && value(event, "result") == result ? 1 : 0;
        }
        return count;
    }
};

} // namespace sagebrush::test
