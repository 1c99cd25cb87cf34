#include "EconomyFixture.h"

#include "engine/ui/Button.h"
#include "engine/ui/PointerActions.h"
#include "engine/ui/Text.h"
#include "game/arcade/ArcadeMainUi.h"
#include "game/arcade/ArcadeSaveBridge.h"
#include "game/level/GameController.h"
#include "sdk/AdBehaviour.h"

#include <array>
#include <optional>

namespace sagebrush::test {
namespace {

using Kind = game::ResursTypeEnum;
using sdk::AdFormat;
using sdk::ShowScript;

constexpr const char* kWindow = "UI/Canvas/LootStartWindows";
constexpr const char* kClaim = "UI/Canvas/LootStartWindows/Panel/Btn_claim";
constexpr const char* kClaimX3 = "UI/Canvas/LootStartWindows/Panel/Btn_ads";

std::string text(std::string_view path) {
    const engine::GameObject* object = engine::ui::findByPath(path);
    const engine::Text* label = object != nullptr ? object->getComponent<engine::Text>() : nullptr;
    return label != nullptr ? label->text() : "<no text>";
}
bool shown(std::string_view path) {
    const engine::GameObject* object = engine::ui::findByPath(path);
    return object != nullptr && object->activeInHierarchy();
}

// What is parked, entry by entry, as the file holds it.
std::vector<int> parkedIn(const game::SaveArcade& record) {
    std::vector<int> values;
    if (record.SaveResursToWin) {
        for (const auto& entry : *record.SaveResursToWin) {
            values.push_back(entry ? entry->Val : -1);
        }
    }
    return values;
}

class LootWindowTest : public EconomyFixture {
protected:
    // Wins the level of the scene through the frame loop and takes its reward plainly on the win window.
    void winLevel(int level, std::string_view scene) {
        writeMain([level](game::Save& record) {
            record.currLevel = level;
            record.FirstCurveBulletStart = true; // no curved-bullet offer covers the screen
        });
        engine::SceneManager::loadScene(scene);
        engine->runFrames(2);
        ASSERT_NE(game::GameController::gameController.get(), nullptr);
        killOpponents();
        ASSERT_TRUE(runUntil([] { return shown("UI/Canvas/VICTORY_window"); }, 8.0f));
        const int parkedBefore = readArcade().CountWinLevelmain;
        const engine::ui::ClickResult claim = engine::ui::click("UI/Canvas/VICTORY_window/CLAIM_NO_AD_Button");
        ASSERT_TRUE(claim) << claim.describe();
        ASSERT_TRUE(runUntil([&] { return readArcade().CountWinLevelmain == parkedBefore + 1; }, 4.0f));
    }
    [[nodiscard]] static std::array<int, 3> heldParkedKinds() {
        return {ledger(Kind::arcadeMoney), ledger(Kind::mainMoney), ledger(Kind::MoneyCoin)};
    }
    // The ledger's parked kinds the arcade starts with: what the file holds, as a fresh entry reads it.
    void enterAndWaitForTheWindow() {
        enterArcade(false);
        ASSERT_TRUE(runUntil([] { return shown(kWindow); }, 2.0f)) << "the loot window never opened";
    }
};

// Two won levels park their rewards; the next visit shows them in the loot window, and the plain claim adds them
// to the ledger and to both files, leaves nothing parked and lets the quest chain go on.
TEST_F(LootWindowTest, TwoWonLevelsThenAVisitClaimedPlainly) {
    writeArcade([](game::SaveArcade&) {});
    const int moneyBefore = readMain().money;
    winLevel(1, "level_1");
    winLevel(2, "level_2");
    const game::SaveArcade parked = readArcade();
    ASSERT_EQ(parked.CountWinLevelmain, 2);
    const std::vector<int> values = parkedIn(parked);
    ASSERT_EQ(values.size(), 3u);
    EXPECT_EQ(values[1], 100) << "50 money per win";
    const int moneyAfterWins = readMain().money;
    EXPECT_GT(moneyAfterWins, moneyBefore);

    enterAndWaitForTheWindow();
    EXPECT_EQ(text("UI/Canvas/LootStartWindows/Panel/Title"), "REWARD FOR 2 LEVELS");
    EXPECT_EQ(text("UI/Canvas/LootStartWindows/Panel/Reward_1/Text"), "+" + std::to_string(values[0]));
    EXPECT_EQ(text("UI/Canvas/LootStartWindows/Panel/Reward_2/Text"), "+100");
    EXPECT_EQ(text("UI/Canvas/LootStartWindows/Panel/Reward_3/Text"), "+" + std::to_string(values[2]));
    const std::array<int, 3> held = heldParkedKinds();
    EXPECT_EQ(held[1], moneyAfterWins) << "nothing is paid before the claim";

    ASSERT_TRUE(engine::ui::click(kClaim));
    engine->step();
    EXPECT_FALSE(shown(kWindow));
    EXPECT_EQ(heldParkedKinds(), (std::array<int, 3>{held[0] + values[0], held[1] + 100, held[2] + values[2]}));
    EXPECT_EQ(text("UI/Canvas/Res_money/Text"), std::to_string(held[1] + 100));
    const game::SaveArcade file = readArcade();
    EXPECT_EQ(parkedIn(file), (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(file.CountWinLevelmain, 0);
    EXPECT_EQ(file.ArcadeMoney, held[0] + values[0]);
    EXPECT_EQ(file.MoneyCoin, held[2] + values[2]);
    EXPECT_EQ(readMain().money, held[1] + 100);
    // The chain, held while the window was open, selects its quest and shows it.
    EXPECT_TRUE(runUntil([] { return shown("UI/Canvas/Quest/Quests"); }, 3.0f));
}

// Every road through the window pays the parked rewards exactly once: plainly, tripled after the ad, plainly when
// no ad comes, and plainly when the ad's reward arrives only after the plain claim was taken.
TEST_F(LootWindowTest, EachRoadPaysTheParkedRewardsOnce) {
    struct Road {
        const char* name;
        std::optional<ShowScript> ad; // no ad asked for when empty
        bool adLoaded;
        bool tapsWhileTheAdPlays; // both buttons tapped again within the 2 s guard
        bool plainAfterAd;        // the plain claim is tapped once the guard has run out
        int multiplier;
    };
    ShowScript late = ShowScript::rewardThenHidden();
    late.stepDelaySeconds = 1.5f; // the reward comes about 3 s after the tap
    const Road roads[] = {
        {"plain claim", std::nullopt, true, false, false, 1},
        {"ad watched", ShowScript::rewardThenHidden(), true, false, false, 3},
        {"ad closed early, then plain", ShowScript::hiddenOnly(), true, false, true, 1},
        {"no ad loaded, then plain", ShowScript::rewardThenHidden(), false, false, true, 1},
        {"ad paying after the plain claim", late, true, true, true, 1},
    };
    for (const Road& road : roads) {
        SCOPED_TRACE(road.name);
        stopEngine(); // quitting saves the town as it stands
        writeArcade([](game::SaveArcade& record) {
            record.SaveResursToWin.emplace();
            record.CountWinLevelmain = 0;
        });
        game::ArcadeSaveBridge::SetArcadeCointWin(data.path(), 6, 5);
        game::ArcadeSaveBridge::SetArcadeCointWin(data.path(), 2, 0);
        installLocalAds(road.adLoaded ? sdk::AdBehaviour{} : sdk::AdBehaviour(sdk::AdBehaviour::Profile::None));
        startEngine();
        enterAndWaitForTheWindow();
        const std::array<int, 3> held = heldParkedKinds();
        const std::vector<int> values = parkedIn(readArcade());
        ASSERT_EQ(values, (std::vector<int>{8, 100, 2}));
        if (road.ad) {
            services.mediation->scriptShow(AdFormat::Rewarded, *road.ad);
            if (road.adLoaded) {
                ASSERT_TRUE(runUntil([this] { return rewardedReady(); }, 5.0f));
            }
            ASSERT_TRUE(engine::ui::click(kClaimX3));
            engine->step();
            if (road.tapsWhileTheAdPlays) {
                ASSERT_TRUE(engine::ui::click(kClaimX3));
                ASSERT_TRUE(engine::ui::click(kClaim));
                engine->step();
                EXPECT_TRUE(shown(kWindow)) << "taps within the guard are ignored";
            }
            engine->runSeconds(road.plainAfterAd ? 2.2f : 0.5f);
        }
        if (road.plainAfterAd || !road.ad) {
            ASSERT_TRUE(shown(kWindow)) << "the window waits for a claim";
            ASSERT_TRUE(engine::ui::click(kClaim));
        }
        engine->runSeconds(4.0f); // whatever the ad still has to say
        EXPECT_FALSE(shown(kWindow));
        const int m = road.multiplier;
        EXPECT_EQ(heldParkedKinds(), (std::array<int, 3>{held[0] + 8 * m, held[1] + 100 * m, held[2] + 2 * m}));
        const game::SaveArcade file = readArcade();
        EXPECT_EQ(parkedIn(file), (std::vector<int>{0, 0, 0}));
        EXPECT_EQ(file.CountWinLevelmain, 0);
        EXPECT_EQ(readMain().money, held[1] + 100 * m);
    }
}

// The title counts the parked wins; a parked list the file holds short pays what it holds and nothing else.
TEST_F(LootWindowTest, TitleAndAShortParkedList) {
    struct Case {
        const char* name;
        std::vector<std::pair<Kind, int>> parked;
        int wins;
        const char* title;
        std::array<const char*, 3> rewards;
    };
    const Case cases[] = {
        {"one win",
         {{Kind::arcadeMoney, 3}, {Kind::mainMoney, 50}, {Kind::MoneyCoin, 1}},
         1,
         "REWARD FOR 1 LEVEL",
         {"+3", "+50", "+1"}},
        {"three wins",
         {{Kind::arcadeMoney, 9}, {Kind::mainMoney, 150}, {Kind::MoneyCoin, 3}},
         3,
         "REWARD FOR 3 LEVELS",
         {"+9", "+150", "+3"}},
        {"two entries only",
         {{Kind::arcadeMoney, 4}, {Kind::mainMoney, 50}},
         1,
         "REWARD FOR 1 LEVEL",
         {"+4", "+50", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        stopEngine();
        writeArcade([&c](game::SaveArcade& record) {
            record.SaveResursToWin.emplace();
            for (const auto& [kind, value] : c.parked) {
                record.SaveResursToWin->push_back(std::make_shared<game::ResursDataSave>(kind, value));
            }
            record.CountWinLevelmain = c.wins;
        });
        installLocalAds(behaviour());
        startEngine();
        enterAndWaitForTheWindow();
        EXPECT_EQ(text("UI/Canvas/LootStartWindows/Panel/Title"), c.title);
        EXPECT_EQ(text("UI/Canvas/LootStartWindows/Panel/Reward_1/Text"), c.rewards[0]);
        EXPECT_EQ(text("UI/Canvas/LootStartWindows/Panel/Reward_2/Text"), c.rewards[1]);
        EXPECT_EQ(text("UI/Canvas/LootStartWindows/Panel/Reward_3/Text"), c.rewards[2]);
        const std::array<int, 3> held = heldParkedKinds();
        ASSERT_TRUE(engine::ui::click(kClaim));
        engine->step();
        std::array<int, 3> expected = held;
        for (const auto& [kind, value] : c.parked) {
            expected[kind == Kind::arcadeMoney ? 0 : kind == Kind::mainMoney ? 1 : 2] += value;
        }
        EXPECT_EQ(heldParkedKinds(), expected);
        const game::SaveArcade file = readArcade();
        EXPECT_EQ(parkedIn(file), std::vector<int>(c.parked.size(), 0));
    }
}

// Nothing parked (or paid already): the window stays shut and the chain goes on at once.
TEST_F(LootWindowTest, NothingParkedNoWindow) {
    writeArcade([](game::SaveArcade& record) {
        record.SaveResursToWin.emplace();
        record.SaveResursToWin->push_back(std::make_shared<game::ResursDataSave>(Kind::arcadeMoney, 0));
        record.SaveResursToWin->push_back(std::make_shared<game::ResursDataSave>(Kind::mainMoney, 0));
        record.SaveResursToWin->push_back(std::make_shared<game::ResursDataSave>(Kind::MoneyCoin, 0));
    });
    enterArcade(false);
    engine->runSeconds(1.0f);
    EXPECT_FALSE(shown(kWindow));
    EXPECT_TRUE(runUntil([] { return shown("UI/Canvas/Quest/Quests"); }, 3.0f));
}

} // namespace
} // namespace sagebrush::test
