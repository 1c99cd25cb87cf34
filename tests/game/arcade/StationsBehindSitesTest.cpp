#include "EconomyFixture.h"

#include "engine/GameObject.h"
#include "game/arcade/BuildAutoResours.h"
#include "game/arcade/TemporarySellerBuild.h"

#include <string>

namespace sagebrush::test {
namespace {

using BuildKind = game::BuildSave::BuildTypeEnum;

class StationsBehindSitesTest : public EconomyFixture {
protected:
    // The town of the fixture without the named building's entry and with its place open again.
    void withoutBuilding(const std::string& name, const std::string& place) {
        writeArcade([&](game::SaveArcade& record) {
            std::erase_if(*record.Builds, [&](const auto& entry) { return entry && entry->Name == name; });
            for (const auto& entry : *record.Builds) {
                if (entry && entry->Name == place) {
                    entry->CanBuild = true;
                    entry->IsBuilded = false;
                    return;
                }
            }
            record.Builds->push_back(std::make_shared<game::BuildSave>(place, true, false, "Stroika_lumber",
                                                                       "Build_lumber", std::nullopt, BuildKind::place));
        });
    }
};

// The lumber mill stands only behind its paid site: the finished template carries the station, its entry takes the
// station's kind, and the level bought comes back with the building on the next visit.
TEST_F(StationsBehindSitesTest, APaidSiteTurnsIntoTheMillWhoseLevelIsKept) {
    withoutBuilding(Mill, "Place_lumber");
    writeArcade([](game::SaveArcade& record) { record.Wood = 70; });
    writeMain([](game::Save& record) { record.money = 400; });
    enterArcade();
    EXPECT_EQ(engine::GameObject::find(std::string("builds/") + Mill), nullptr) << "no mill before its site is paid";
    ASSERT_NE(engine::GameObject::find("builds/Stroika_lumber(Clone)"), nullptr);
    standAt("builds/Stroika_lumber(Clone)", 4.0f);
    walkAway(1.0f);
    auto& mill = station<game::BuildAutoResours>(Mill);
    EXPECT_EQ(ledger(Kind::wood), 60);
    const std::shared_ptr<game::BuildSave> entry = fileEntry(Mill);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->BuildType, BuildKind::autoResurs);

    ASSERT_TRUE(mill.CanUpgrade());
    mill.UpgradeBuildData();
    EXPECT_EQ(mill.CurrLevel(), 2);
    leave();
    stopEngine();
    installLocalAds();
    startEngine();
    enterArcade();
    EXPECT_EQ(station<game::BuildAutoResours>(Mill).CurrLevel(), 2) << "the rebuilt mill reads its entry";
}

// The trader comes to a town whose sheriff's office stands, once the quest that sends the player to him is rewarded,
// and only while the axe is not owned.
TEST_F(StationsBehindSitesTest, TheTraderWaitsForTheSheriffAndHisQuest) {
    struct Case {
        const char* name;
        bool sheriffBuilt, questRewarded, axeOwned, wantTrader;
    };
    for (const Case& c :
         {Case{"all there", true, true, false, true}, Case{"no sheriff", false, true, false, false},
          Case{"quest unrewarded", true, false, false, false}, Case{"axe owned", true, true, true, false}}) {
        SCOPED_TRACE(c.name);
        writeArcade([&](game::SaveArcade& record) {
            record.TempSeller = nullptr;
            for (const auto& entry : *record.Builds) {
                if (entry && entry->BuildType == BuildKind::buildingConstrictor && entry->NameBuild == "Build_seriff") {
                    entry->IsBuilded = c.sheriffBuilt;
                }
            }
            for (const auto& quest : *record.Quests) {
                if (quest && quest->OpenSomethingAfterComplited == "OpenTemplateTraderAxe") {
                    quest->isRewardTaked = c.questRewarded;
                }
            }
            record.ToolsOpen->clear();
            if (c.axeOwned) {
                record.ToolsOpen->push_back(game::BlackSmitDataSave::ToolsTypeEnum::AXE);
            }
        });
        enterArcade();
        EXPECT_EQ(engine::findObjectsOfType<game::TemporarySellerBuild>().size(), c.wantTrader ? 1u : 0u);
        stopEngine();
        installLocalAds();
        startEngine();
    }
}

} // namespace
} // namespace sagebrush::test
