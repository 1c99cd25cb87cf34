#include "EconomyFixture.h"

#include "engine/GameObject.h"
#include "game/arcade/BlackSmit.h"
#include "game/arcade/TemporarySellerBuild.h"
#include "game/save/TemporarySeller.h"

#include <algorithm>

namespace sagebrush::test {
namespace {

using Tool = game::BlackSmitDataSave::ToolsTypeEnum;

class ToolSellersTest : public EconomyFixture {
protected:
    [[nodiscard]] static std::vector<game::TemporarySellerBuild*> traders() {
        return engine::findObjectsOfType<game::TemporarySellerBuild>();
    }
    [[nodiscard]] static bool owns(const game::SaveArcade& file, Tool tool) {
        return file.ToolsOpen &&
               std::find(file.ToolsOpen->begin(), file.ToolsOpen->end(), tool) != file.ToolsOpen->end();
    }
    void standAtTrader(float seconds) {
        ASSERT_EQ(traders().size(), 1u);
        const engine::Transform* buy = traders().front()->transform().find("Buy");
        ASSERT_NE(buy, nullptr);
        standAt(buy->gameObject(), seconds);
    }
};

// The town sends for one trader, however often the check runs (each quest reward runs it); paying him the
// axe's price leaves the axe owned and the trader gone from the file, and no trader comes back.
TEST_F(ToolSellersTest, OneTraderSellsTheAxeAndLeavesTheFile) {
    game::ArcadeGameController& arcade = enterArcade();
    ASSERT_EQ(traders().size(), 1u);
    arcade.CheckCanOpenNewTemporarySeller();
    arcade.CheckCanOpenNewTemporarySeller();
    engine->step();
    EXPECT_EQ(traders().size(), 1u) << "only ever one trader";
    ASSERT_NE(readArcade().TempSeller, nullptr);

    const int money = ledger(Kind::mainMoney);
    const int price = traders().front()->Offer()->Count;
    ASSERT_GT(price, 0);
    ASSERT_GE(money, price) << "the axe is payable from the money the chain has given, before any wood";
    standAtTrader(1.5f);
    EXPECT_TRUE(arcade.HaveTool(Tool::AXE));
    EXPECT_EQ(ledger(Kind::mainMoney), money - price);
    EXPECT_EQ(traders().front()->Offer()->ToolsType, Tool::NONE);
    const game::SaveArcade file = readArcade();
    EXPECT_TRUE(owns(file, Tool::AXE));
    EXPECT_EQ(file.TempSeller, nullptr);

    arcade.CheckCanOpenNewTemporarySeller();
    engine->step();
    EXPECT_EQ(traders().size(), 1u);
    leave();
    stopEngine();
    installLocalAds();
    startEngine();
    enterArcade();
    EXPECT_TRUE(traders().empty()) << "the axe is owned: no trader";
}

// Money paid in tens while more than ten is held and owed; what is left to pay comes back with the trader.
TEST_F(ToolSellersTest, APartPaymentIsKeptAcrossVisits) {
    writeArcade([](game::SaveArcade&) {});
    writeMain([](game::Save& record) { record.money = 60; });
    enterArcade();
    standAtTrader(1.0f);
    EXPECT_EQ(ledger(Kind::mainMoney), 0);
    EXPECT_EQ(traders().front()->Offer()->Count, 40);
    EXPECT_FALSE(controller().HaveTool(Tool::AXE));
    leave();
    const game::SaveArcade file = readArcade();
    ASSERT_NE(file.TempSeller, nullptr);
    ASSERT_NE(file.TempSeller->GetBlackSmitData(), nullptr);
    EXPECT_EQ(file.TempSeller->GetBlackSmitData()->Count, 40);

    stopEngine();
    installLocalAds();
    writeMain([](game::Save& record) { record.money = 45; });
    startEngine();
    enterArcade();
    ASSERT_EQ(traders().size(), 1u);
    EXPECT_EQ(traders().front()->Offer()->Count, 40);
    standAtTrader(1.0f);
    EXPECT_TRUE(controller().HaveTool(Tool::AXE));
    EXPECT_EQ(ledger(Kind::mainMoney), 5);
}

// The blacksmith offers the pick only once the axe is owned; the bought pick clears the offer in the file at once.
TEST_F(ToolSellersTest, BlacksmithSellsThePickOnceTheAxeIsOwned) {
    writeArcade([](game::SaveArcade& record) { record.Wood = 40; });
    game::ArcadeGameController& arcade = enterArcade();
    auto& smith = station<game::BlackSmit>(Smith);
    arcade.OpenPick(); // the quest chain asks for the pick
    EXPECT_EQ(smith.BLdata()->ToolsType, Tool::NONE) << "no axe yet";
    leave();

    stopEngine();
    installLocalAds();
    writeArcade([](game::SaveArcade& record) { record.ToolsOpen->push_back(Tool::AXE); });
    startEngine();
    enterArcade();
    controller().OpenPick();
    auto& later = station<game::BlackSmit>(Smith);
    ASSERT_EQ(later.BLdata()->ToolsType, Tool::PICK);
    const int price = later.BLdata()->Count;
    standAt(std::string("builds/") + Smith + "/Buy", 1.5f);
    EXPECT_TRUE(controller().HaveTool(Tool::PICK));
    EXPECT_EQ(ledger(Kind::wood), 40 - price);
    const game::SaveArcade file = readArcade();
    EXPECT_TRUE(owns(file, Tool::PICK));
    const std::shared_ptr<game::BuildSave> entry = fileEntry(Smith);
    ASSERT_NE(entry, nullptr);
    ASSERT_NE(entry->BlackSmitData, nullptr);
    EXPECT_EQ(entry->BlackSmitData->ToolsType, Tool::NONE) << "the bought offer does not stay in the file";
}

// A file holding a paid offer that was never finished finishes it when the blacksmith comes up.
TEST_F(ToolSellersTest, APaidOfferInTheFileIsFinishedOnRestore) {
    writeArcade([](game::SaveArcade& record) {
        record.ToolsOpen->push_back(Tool::AXE);
        for (const auto& entry : *record.Builds) {
            if (entry && entry->Name == Smith) {
                entry->BlackSmitData = std::make_shared<game::BlackSmitDataSave>(Tool::PICK, Kind::wood, 0);
            }
        }
    });
    enterArcade();
    EXPECT_TRUE(controller().HaveTool(Tool::PICK));
    EXPECT_EQ(station<game::BlackSmit>(Smith).BLdata()->ToolsType, Tool::NONE);
    const std::shared_ptr<game::BuildSave> entry = fileEntry(Smith);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->BlackSmitData->ToolsType, Tool::NONE);
}

} // namespace
} // namespace sagebrush::test
