#include "EconomyFixture.h"

#include "engine/ui/Text.h"
#include "game/arcade/ArcadeSetting.h"
#include "game/arcade/BuildAutoResours.h"
#include "game/arcade/ProdactionBuild.h"
#include "game/arcade/VagonSale.h"
#include "game/services/TimerForAds.h"

namespace sagebrush::test {
namespace {

using game::BuildSave;

class StationsTest : public EconomyFixture {};

std::string labelOf(const std::string& path) {
    const engine::GameObject* label = engine::GameObject::find(path);
    const auto* text = label != nullptr ? label->getComponent<engine::Text>() : nullptr;
    return text != nullptr ? text->text() : "<none>";
}

// A mill fills one unit per 2 s; standing in its zone the stock goes into the ledger; leaving the mode keeps its
// level, stock and bonus in its entry; its bonus grants once after a watched ad, with "watched" in analytics.
TEST_F(StationsTest, MillStockGoesIntoTheLedgerAndItsEntryKeepsTheStation) {
    writeArcade([](game::SaveArcade&) {});
    enterWithAd();
    auto& mill = station<game::BuildAutoResours>(Mill);
    engine->runFrames(20 * 60);
    const int stock = mill.CurrCapacity();
    EXPECT_GE(stock, 9) << "a unit every 2 s";
    EXPECT_LE(stock, 11);
    EXPECT_EQ(labelOf(std::string("builds/") + Mill + "/Canvas_resource/Res_colected"), std::to_string(stock) + "/40");
    const int before = ledger(Kind::wood);
    standAt(std::string("builds/") + Mill + "/Zone", 1.5f);
    const int gained = ledger(Kind::wood) - before;
    EXPECT_GE(gained, stock);
    EXPECT_LE(gained, stock + 1) << "what was made while he stood";
    EXPECT_LE(mill.CurrCapacity(), 1);
    walkAway();
    const int wood = ledger(Kind::wood);

    analytics.clear();
    ASSERT_TRUE(tapOfferAt(std::string("builds/") + Mill + "/Zone", 2)); // a second tap within 2 s asks nothing more
    engine->runFrames(60);
    EXPECT_EQ(ledger(Kind::wood), wood + 20);
    EXPECT_EQ(eventsWith("video_ads_watch", "arcade_lumber_wood", "watched"), 1);
    EXPECT_FALSE(mill.CanShowAds()) << "cooling down";
    engine->runFrames(5 * 60);
    EXPECT_EQ(ledger(Kind::wood), wood + 20) << "granted once";

    const int atLeave = mill.CurrCapacity();
    leave();
    const std::shared_ptr<BuildSave> entry = fileEntry(Mill);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->BuildType, BuildSave::BuildTypeEnum::autoResurs);
    EXPECT_EQ(entry->level, 1);
    EXPECT_EQ(entry->InResurs, atLeave);
    ASSERT_NE(entry->FreeAdsBtnData, nullptr);
    EXPECT_EQ(entry->FreeAdsBtnData->TypeResurs, Kind::wood);
    EXPECT_FALSE(entry->FreeAdsBtnData->CanShow);
    EXPECT_EQ(readArcade().Wood, wood + 20);

    // The next visit starts from the entry, and a cooling bonus cools again in full.
    stopEngine();
    installLocalAds();
    startEngine();
    enterArcade();
    auto& again = station<game::BuildAutoResours>(Mill);
    EXPECT_EQ(again.CurrCapacity(), entry->InResurs);
    EXPECT_FALSE(again.CanShowAds());
    engine->runFrames(61 * 60);
    EXPECT_TRUE(again.CanShowAds());
}

// Levels and stocks read from a file are brought inside what the station can hold, so the cost of the next level
// is always a row of its table.
TEST_F(StationsTest, SavedLevelsAndStocksAreClamped) {
    struct Case {
        int level, stock;
        int wantLevel, wantStock;
    };
    for (const Case& c : {Case{0, -5, 1, 0}, Case{-3, 500, 1, 40}, Case{99, 10, 4, 10}, Case{2, 45, 2, 45}}) {
        SCOPED_TRACE("level " + std::to_string(c.level) + " stock " + std::to_string(c.stock));
        stopEngine();
        installLocalAds();
        std::filesystem::remove(game::ProgressFile::arcadePath(data.path()));
        writeArcade([&](game::SaveArcade& record) {
            auto entry = std::make_shared<BuildSave>(Mill, false, true, "", "", std::nullopt,
                                                     BuildSave::BuildTypeEnum::autoResurs);
            entry->level = c.level;
            entry->InResurs = c.stock;
            record.Builds->push_back(entry);
        });
        startEngine();
        enterArcade(false); // the stock as read, before the mill makes more
        auto& mill = station<game::BuildAutoResours>(Mill);
        EXPECT_EQ(mill.CurrLevel(), c.wantLevel);
        EXPECT_EQ(mill.CurrCapacity(), c.wantStock);
        EXPECT_EQ(mill.IsMaxLevel(), c.wantLevel < 4);
        if (mill.IsMaxLevel()) {
            EXPECT_GT(mill.GetCostUpgrade(), 0);
        }
    }
}

// An upgrade takes its cost from the ledger, raises the cap and writes the entry at once.
TEST_F(StationsTest, UpgradeTakesTheCostAndWritesTheEntry) {
    writeArcade([](game::SaveArcade& record) { record.Wood = 35; });
    enterArcade();
    auto& mill = station<game::BuildAutoResours>(Mill);
    ASSERT_TRUE(mill.CanUpgrade());
    EXPECT_EQ(mill.GetMaxCapacityResurs(0, true), 40);
    EXPECT_EQ(mill.GetMaxCapacityResurs(1, true), 50);
    mill.UpgradeBuildData(); // the info window's button
    EXPECT_EQ(mill.CurrLevel(), 2);
    EXPECT_EQ(ledger(Kind::wood), 5);
    EXPECT_FALSE(mill.CanUpgrade());
    const std::shared_ptr<BuildSave> entry = fileEntry(Mill);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->level, 2);
    EXPECT_EQ(readArcade().Wood, 5);
}

// The sawmill turns two wood into a board per 2 s; input taken by a running cycle is saved back into the input.
TEST_F(StationsTest, SawmillConvertsAndASaveMidCycleKeepsTheInput) {
    writeArcade([](game::SaveArcade& record) { record.Wood = 5; });
    enterArcade();
    auto& mill = station<game::ProdactionBuild>("Sawmill");
    standAt("builds/Sawmill/In", 1.0f);
    EXPECT_EQ(ledger(Kind::wood), 0);
    walkAway(0.0f);
    EXPECT_EQ(mill.SavedCapacityIn() + 2 * mill.CurrCapacityOut(), 5);
    engine->runFrames(5 * 60);
    EXPECT_EQ(mill.CurrCapacityOut(), 2);
    EXPECT_EQ(mill.CurrCapacityIn(), 1) << "an odd unit waits for a partner";

    // Two more: a cycle starts and the mode is left before it ends.
    controller().SetResurse(Kind::wood, 1, true);
    standAt("builds/Sawmill/In", 0.8f);
    walkAway(0.0f);
    ASSERT_EQ(mill.SavedCapacityIn(), 2);
    leave();
    const std::shared_ptr<BuildSave> entry = fileEntry("Sawmill");
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->BuildType, BuildSave::BuildTypeEnum::prodaction);
    EXPECT_EQ(entry->InResurs, 2);
    EXPECT_EQ(entry->OutResurs, 2);

    stopEngine();
    installLocalAds();
    startEngine();
    enterArcade();
    auto& again = station<game::ProdactionBuild>("Sawmill");
    engine->runFrames(3 * 60);
    EXPECT_EQ(again.CurrCapacityOut(), 3);
    standAt("builds/Sawmill/Out", 1.0f);
    EXPECT_EQ(ledger(Kind::woodBoard), 3);
}

// The wagon turns N arcade money into N times its price, one unit per physics step, only while arcade money is
// all the hero holds.
TEST_F(StationsTest, WagonExchangesArcadeMoney) {
    writeArcade([](game::SaveArcade& record) { record.ArcadeMoney = 10; });
    writeMain([](game::Save& record) { record.money = 300; });
    enterArcade();
    const std::optional<int> price = game::VagonSale::ArcadeMoneyPrice();
    ASSERT_TRUE(price);
    standAt("builds/Vagon/Zone", 1.0f);
    EXPECT_EQ(ledger(Kind::arcadeMoney), 0);
    EXPECT_EQ(ledger(Kind::mainMoney), 300 + 10 * *price);
    walkAway();

    // With a wood in the backpack nothing is exchanged: the sell window opens instead.
    controller().SetResurse(Kind::arcadeMoney, 4, true);
    controller().SetResurse(Kind::wood, 1, true);
    standAt("builds/Vagon/Zone", 1.0f);
    EXPECT_EQ(ledger(Kind::arcadeMoney), 4);
    ASSERT_TRUE(engine::ui::click("UI/Canvas/SellWindow/Button_close"));
    engine->runFrames(20);
    leave();
    EXPECT_EQ(readMain().money, 300 + 10 * *price);
}

// A scene without a sale price of arcade money takes nothing: the coin is not spent for no money.
TEST_F(StationsTest, WagonWithoutAPriceKeepsTheMoney) {
    writeArcade([](game::SaveArcade& record) { record.ArcadeMoney = 3; });
    enterArcade();
    std::erase_if(game::ArcadeSetting::Instanse.get()->SaleResursSetting,
                  [](const game::ResursData& row) { return row.ResursType == Kind::arcadeMoney; });
    const int money = ledger(Kind::mainMoney);
    standAt("builds/Vagon/Zone", 1.0f);
    EXPECT_EQ(ledger(Kind::arcadeMoney), 3);
    EXPECT_EQ(ledger(Kind::mainMoney), money);
    EXPECT_TRUE(log.contains("no sale price of arcade money"));
}

// Walking out of a station's zone shows the arcade interstitial once the cool-down allows, and its close is
// reported with the arcade's level fields.
TEST_F(StationsTest, LeavingAStationShowsTheInterstitialWhenDue) {
    writeArcade([](game::SaveArcade&) {});
    enterWithAd();
    // The cool-down is counted by the loader's object, which a run brings along.
    engine::GameObject::create("Timer").addComponent<game::TimerForAds>();
    game::TimerForAds::showed();
    standAt(std::string("builds/") + Mill + "/Zone", 0.2f);
    analytics.clear();
    walkAway();
    EXPECT_EQ(eventsWith("video_ads_started", "arcade_interstitial", "start"), 0) << "the cool-down is not ready";
    engine->runFrames(61 * 60);
    standAt(std::string("builds/") + Mill + "/Zone", 0.2f);
    analytics.clear();
    walkAway(1.0f);
    EXPECT_EQ(eventsWith("video_ads_started", "arcade_interstitial", "start"), 2) << "the manager's and the caller's";
    const auto watched = events("video_ads_watch");
    ASSERT_EQ(watched.size(), 1u);
    EXPECT_EQ(value(watched.front(), "result"), "canceled");
    EXPECT_EQ(value(watched.front(), "level_name"), "level_arcade");
    // The cool-down starts again: the next walk out shows nothing.
    standAt(std::string("builds/") + Mill + "/Zone", 0.2f);
    analytics.clear();
    walkAway(1.0f);
    EXPECT_EQ(eventsWith("video_ads_started", "arcade_interstitial", "start"), 0);
}

} // namespace
} // namespace sagebrush::test
