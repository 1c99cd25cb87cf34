#include "ArcadeFixture.h"

#include "engine/ComponentRegistry.h"
#include "game/arcade/ArcadeSetting.h"
#include "game/arcade/ISaveBuildData.h"

#include <string>

namespace sagebrush::test {
namespace {

using game::ResursTypeEnum;

class ArcadeLedgerTest : public ArcadeFixture {
protected:
    // A later visit, with the first material already picked, so only the throttle decides.
    game::ArcadeGameController& laterVisit(bool picked = true) {
        writeArcade([picked](game::SaveArcade& record) {
            record.FirstLoad = false;
            record.NewResursPicked = picked;
        });
        return enterArcade();
    }
};

// The first gain of a material writes at once; after that every eleventh add writes.
TEST_F(ArcadeLedgerTest, FirstGainThenEveryEleventhAddWrites) {
    game::ArcadeGameController& controller = laterVisit(false);
    controller.SetResurse(ResursTypeEnum::arcadeMoney, 1, true);
    EXPECT_EQ(readArcade().ArcadeMoney, 0) << "currency does not count as a first material";
    controller.SetResurse(ResursTypeEnum::wood, 1, true);
    EXPECT_EQ(readArcade().Wood, 1);
    EXPECT_TRUE(readArcade().NewResursPicked);
    for (int add = 1; add <= 10; ++add) {
        controller.SetResurse(ResursTypeEnum::wood, 1, true);
        EXPECT_EQ(readArcade().Wood, 1) << "add " << add;
    }
    controller.SetResurse(ResursTypeEnum::wood, 1, true);
    EXPECT_EQ(readArcade().Wood, 12);
    EXPECT_EQ(readArcade().ArcadeMoney, 1);
}

// Spending never goes below 0 and a negative amount changes nothing; a spend that asks for a save writes both
// files.
TEST_F(ArcadeLedgerTest, SpendingClampsAndSavesWhenAsked) {
    game::ArcadeGameController& controller = laterVisit();
    controller.SetResurse(ResursTypeEnum::rock, 3, false);
    controller.SpendResurse(ResursTypeEnum::rock, 5, false, false);
    EXPECT_EQ(controller.GetResurse(ResursTypeEnum::rock), 0);
    controller.SetResurse(ResursTypeEnum::rock, 3, false);
    controller.SpendResurse(ResursTypeEnum::rock, -5, false, false);
    EXPECT_EQ(controller.GetResurse(ResursTypeEnum::rock), 3);
    controller.SetResurse(ResursTypeEnum::mainMoney, 500, false);
    controller.SpendResurse(ResursTypeEnum::mainMoney, 120, true, true);
    EXPECT_EQ(readMain().money, 380);
    EXPECT_EQ(readArcade().Rock, 3);
}

// The backpack holds wood, rock and boards; currencies never fill it.
TEST_F(ArcadeLedgerTest, BackpackLoadAndCapacity) {
    game::ArcadeGameController& controller = laterVisit();
    EXPECT_EQ(controller.MaxBackPackCapacity(), 200);
    controller.SetResurse(ResursTypeEnum::arcadeMoney, 500, false);
    controller.SetResurse(ResursTypeEnum::MoneyCoin, 500, false);
    controller.SetResurse(ResursTypeEnum::mainMoney, 500, false);
    EXPECT_FALSE(controller.BackPackIsFull());
    EXPECT_FALSE(hero().BackPackIsFull(ResursTypeEnum::wood));
    controller.SetResurse(ResursTypeEnum::wood, 150, false);
    controller.SetResurse(ResursTypeEnum::rock, 30, false);
    controller.SetResurse(ResursTypeEnum::woodBoard, 20, false);
    EXPECT_EQ(controller.CurrBackPackCapacity(), 200);
    EXPECT_TRUE(controller.BackPackIsFull());
    EXPECT_TRUE(hero().BackPackIsFull(ResursTypeEnum::wood));
    EXPECT_FALSE(hero().BackPackIsFull(ResursTypeEnum::mainMoney)) << "money never waits for room";
}

TEST_F(ArcadeLedgerTest, HoldingTests) {
    game::ArcadeGameController& controller = laterVisit();
    EXPECT_TRUE(controller.ResursIsEmpty());
    controller.SetResurse(ResursTypeEnum::MoneyCoin, 1, false);
    EXPECT_FALSE(controller.ResursIsEmpty());
    EXPECT_FALSE(controller.CanShowSellWindows());
    EXPECT_FALSE(controller.HaveOnlyArcadeMoneyResurs());
    controller.SetResurse(ResursTypeEnum::arcadeMoney, 1, false);
    EXPECT_TRUE(controller.CanShowSellWindows());
    EXPECT_TRUE(controller.HaveOnlyArcadeMoneyResurs());
    controller.SetResurse(ResursTypeEnum::wood, 1, false);
    EXPECT_FALSE(controller.HaveOnlyArcadeMoneyResurs());
}

// A Weapon step raises every shooting hero level below the new one by 1; a BackPack step raises the capacity.
TEST_F(ArcadeLedgerTest, HeroUpgrades) {
    writeMain([](game::Save& record) {
        record.reloadSpeedLevel = 1;
        record.aimSpeedLevel = 3;
        record.heroHealthLevel = 1;
        record.heroDamageLevel = 1;
    });
    game::ArcadeGameController& controller = laterVisit();
    for (const auto& upgrade : controller.HeroUpgrade()) {
        if (upgrade->Type == game::UpgrateType::Weapon || upgrade->Type == game::UpgrateType::BackPack) {
            controller.HeroUpgradeComplite(*upgrade);
        }
    }
    const game::Save record = readMain();
    EXPECT_EQ(record.reloadSpeedLevel, 2);
    EXPECT_EQ(record.aimSpeedLevel, 3);
    EXPECT_EQ(record.heroHealthLevel, 2);
    EXPECT_EQ(record.heroDamageLevel, 2);
    EXPECT_EQ(controller.MaxBackPackCapacity(), 210);
    EXPECT_EQ(controller.GetLevelUgrade(game::UpgrateType::Weapon), 2);
    EXPECT_EQ(readArcade().HeroUpgrade->size(), 4u);
}

// Costs and value texts of the four upgrades with the designer's defaults.
TEST(ArcadeSettingTest, UpgradeCostsAndValues) {
    const game::ArcadeSetting setting;
    struct Case {
        game::UpgrateType type;
        int level;
        int cost;
        std::string now;
        std::string next;
    };
    for (const Case& c :
         {Case{game::UpgrateType::Speed, 1, 50, "0.50", "1.00"}, Case{game::UpgrateType::Speed, 3, 190, "1.50", "2.00"},
          Case{game::UpgrateType::Weapon, 1, 50, "10", "12"}, Case{game::UpgrateType::BackPack, 2, 120, "210", "220"},
          Case{game::UpgrateType::Tools, 1, 50, "1", "2"}, Case{static_cast<game::UpgrateType>(9), 1, 0, "", ""}}) {
        const game::HeroUpgradeData data(c.type, c.level);
        EXPECT_EQ(setting.GetCostUpgrade(data), c.cost);
        EXPECT_EQ(setting.GetValueUpgrade(data, 0), c.now);
        EXPECT_EQ(setting.GetValueUpgrade(data, 1), c.next);
    }
}

// The part-spawn gate opens again 0.08 s after it was taken.
TEST_F(ArcadeLedgerTest, PartSpawnGate) {
    laterVisit();
    game::ArcadeSetting& setting = *game::ArcadeSetting::Instanse.get();
    EXPECT_TRUE(setting.CanRespawnNewPart());
    EXPECT_FALSE(setting.CanRespawnNewPart());
    engine->runFrames(4);
    EXPECT_FALSE(setting.PartGateOpen());
    engine->runFrames(2);
    EXPECT_TRUE(setting.CanRespawnNewPart());
}

// A building that keeps its state in memory (as the stations do) is written with every arcade write, so a write
// the throttle makes never leaves the file behind the building.
class StockBuilding final : public engine::Component, public game::ISaveBuildData {
public:
    void SaveBuildData() override {
        if (auto* controller = game::ArcadeGameController::Instance.get()) {
            controller->SaveBuildData(gameObject().name(), game::BuildSave::BuildTypeEnum::none);
        }
    }
};

TEST_F(ArcadeLedgerTest, EveryWriteRefreshesTheBuildingsFirst) {
    game::ArcadeGameController& controller = laterVisit();
    engine::GameObject* builds = engine::GameObject::find("builds");
    ASSERT_NE(builds, nullptr);
    engine::GameObject& shed = engine::GameObject::create("Shed", &builds->transform());
    shed.addComponent<StockBuilding>();
    shed.transform().setPosition({4.0f, 0.0f, 2.0f});
    for (int add = 0; add < 11; ++add) {
        controller.SetResurse(ResursTypeEnum::wood, 1, false);
    }
    // The scene's own stations have entries of their own beside the shed's.
    auto sheds = [](const game::SaveArcade& file) {
        std::vector<std::shared_ptr<game::BuildSave>> found;
        for (const auto& entry : *file.Builds) {
            if (entry && entry->Name == "Shed") {
                found.push_back(entry);
            }
        }
        return found;
    };
    const auto first = sheds(readArcade());
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(*first.front()->Position, "(4.00, 0.00, 2.00)");
    shed.transform().setPosition({5.0f, 0.0f, 2.0f});
    engine->setApplicationPaused(true);
    const auto later = sheds(readArcade());
    ASSERT_EQ(later.size(), 1u) << "one entry per building, never a duplicate";
    EXPECT_EQ(*later.front()->Position, "(5.00, 0.00, 2.00)");
    EXPECT_TRUE(controller.BuildIsBuilded("", game::BuildSave::BuildTypeEnum::none));
}

} // namespace
} // namespace sagebrush::test
