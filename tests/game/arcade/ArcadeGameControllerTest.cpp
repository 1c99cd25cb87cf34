#include "ArcadeFixture.h"

#include "engine/Component.h"
#include "engine/Prefab.h"
#include "engine/SceneManager.h"
#include "engine/audio/AudioListener.h"
#include "game/save/ResursDataSave.h"
#include "support/DuringAFrame.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace sagebrush::test {
namespace {

using game::ResursTypeEnum;

class ArcadeGameControllerTest : public ArcadeFixture {};

// What a process killed right now would leave: the arcade file as it is on the disk, read around the game's queue.
game::SaveArcade arcadeOnDisk(const std::filesystem::path& folder) {
    std::ifstream in(game::ProgressFile::arcadePath(folder), std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    auto decoded = game::SaveArcade::decode(bytes);
    EXPECT_TRUE(decoded.ok()) << "the file on the disk is not whole: " << decoded.error;
    return decoded.ok() ? *decoded.value : game::SaveArcade{};
}

// The first visit's money rule, through the scene: the ledger gains the new money on top of what the record held,
// and both files carry the result with the first visit marked done.
TEST_F(ArcadeGameControllerTest, FirstVisitMoneyRule) {
    struct Case {
        int money;
        int ledger;
    };
    for (const Case& c : {Case{0, 510}, Case{100, 610}, Case{750, 1500}, Case{1200, 2400}, Case{1300, 2850}}) {
        SCOPED_TRACE("money " + std::to_string(c.money));
        engine.reset();
        std::filesystem::remove(game::ProgressFile::arcadePath(data.path()));
        writeMain([&](game::Save& record) { record.money = c.money; });
        startEngine();
        game::ArcadeGameController& controller = enterArcade();
        EXPECT_EQ(controller.GetResurse(ResursTypeEnum::mainMoney), c.ledger);
        EXPECT_FALSE(controller.FirstLoadArcade());
        EXPECT_EQ(readMain().money, c.ledger);
        EXPECT_FALSE(readArcade().FirstLoad);
    }
}

// A second visit leaves the money as it is.
TEST_F(ArcadeGameControllerTest, LaterVisitKeepsTheMoney) {
    writeMain([](game::Save& record) { record.money = 900; });
    writeArcade([](game::SaveArcade& record) { record.FirstLoad = false; });
    game::ArcadeGameController& controller = enterArcade();
    EXPECT_EQ(controller.GetResurse(ResursTypeEnum::mainMoney), 900);
}

// Parked rewards are paid out on the first visit and their entries kept at 0; a list cut short pays what it holds.
TEST_F(ArcadeGameControllerTest, FirstVisitPaysParkedRewards) {
    writeMain([](game::Save& record) { record.money = 1000; });
    writeArcade([](game::SaveArcade& record) {
        record.SaveResursToWin = std::vector<std::shared_ptr<game::ResursDataSave>>{
            std::make_shared<game::ResursDataSave>(ResursTypeEnum::arcadeMoney, 7),
            std::make_shared<game::ResursDataSave>(ResursTypeEnum::mainMoney, 100),
            std::make_shared<game::ResursDataSave>(ResursTypeEnum::MoneyCoin, 2)};
        record.CountWinLevelmain = 2;
    });
    game::ArcadeGameController& controller = enterArcade();
    EXPECT_EQ(controller.GetResurse(ResursTypeEnum::arcadeMoney), 7);
    EXPECT_EQ(controller.GetResurse(ResursTypeEnum::MoneyCoin), 2);
    EXPECT_EQ(controller.GetResurse(ResursTypeEnum::mainMoney), 1000 + 1000 + 100);
    const game::SaveArcade file = readArcade();
    EXPECT_EQ(file.CountWinLevelmain, 0);
    ASSERT_EQ(file.SaveResursToWin->size(), 3u);
    for (const auto& entry : *file.SaveResursToWin) {
        EXPECT_EQ(entry->Val, 0);
    }
    EXPECT_EQ(file.ArcadeMoney, 7);
    EXPECT_EQ(file.MoneyCoin, 2);

    engine.reset();
    std::filesystem::remove(game::ProgressFile::arcadePath(data.path()));
    writeArcade([](game::SaveArcade& record) {
        record.SaveResursToWin = std::vector<std::shared_ptr<game::ResursDataSave>>{
            std::make_shared<game::ResursDataSave>(ResursTypeEnum::arcadeMoney, 4)};
        record.CountWinLevelmain = 1;
    });
    startEngine();
    EXPECT_EQ(enterArcade().GetResurse(ResursTypeEnum::arcadeMoney), 4);
}

// Leaving saves both files and returns through the fader to the level's scene, loop passes reduced.
TEST_F(ArcadeGameControllerTest, LeavingReturnsToTheCurrentLevel) {
    struct Case {
        int level;
        int scene;
    };
    for (const Case& c : {Case{121, 31}, Case{76, 31}, Case{75, 75}, Case{3, 3}, Case{0, 1}, Case{-4, 1}}) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        engine.reset();
        std::filesystem::remove(game::ProgressFile::arcadePath(data.path()));
        writeMain([&](game::Save& record) { record.currLevel = c.level; });
        startEngine();
        game::ArcadeGameController& controller = enterArcade();
        controller.SetResurse(ResursTypeEnum::wood, 3, true);
        waitForControls();
        standAt("zones/ContractZone");
        game::TimerForAds::state()._timer = 50.0f;
        ASSERT_TRUE(engine::ui::click("UI/Canvas/Contract_btn"));
        EXPECT_EQ(readArcade().Wood, 3) << "saved before the fade";
        EXPECT_FLOAT_EQ(game::TimerForAds::state()._timer, 0.0f) << "the cool-down restarts on leaving";
        for (int frame = 0; frame < 300 && engine::SceneManager::activeScene().buildIndex != c.scene; ++frame) {
            engine->step();
        }
        EXPECT_EQ(engine::SceneManager::activeScene().buildIndex, c.scene);
    }
}

// The app going to the background, or quitting, writes what was gathered since the last write.
TEST_F(ArcadeGameControllerTest, PauseAndQuitSaveBothFiles) {
    writeArcade([](game::SaveArcade& record) {
        record.FirstLoad = false;
        record.NewResursPicked = true;
    });
    game::ArcadeGameController& controller = enterArcade();
    controller.SetResurse(ResursTypeEnum::rock, 2, true);
    controller.SetResurse(ResursTypeEnum::mainMoney, 40, true);
    EXPECT_EQ(readArcade().Rock, 0) << "the throttle holds these two adds back";
    engine->setApplicationPaused(true);
    EXPECT_EQ(readArcade().Rock, 2);
    EXPECT_EQ(readMain().money, 40);
    engine->setApplicationPaused(false);
    controller.SetResurse(ResursTypeEnum::wood, 5, true);
    engine.reset();
    EXPECT_EQ(readArcade().Wood, 5);
}

// Saves within a frame are one write of each file at its end: until then the disk holds the last whole records.
TEST_F(ArcadeGameControllerTest, AFramesSavesAreOneWriteAtItsEnd) {
    game::ArcadeGameController& controller = enterArcade();
    const int woodBefore = arcadeOnDisk(data.path()).Wood;
    const int moneyBefore = readMain().money;
    std::vector<int> seenInFrame;
    engine::GameObject::create("Steps").addComponent<DuringAFrame>().steps = [&] {
        controller.SetResurse(ResursTypeEnum::wood, 5, false);
        controller.Save();
        seenInFrame.push_back(arcadeOnDisk(data.path()).Wood);
        controller.SetResurse(ResursTypeEnum::wood, 7, false);
        controller.SetResurse(ResursTypeEnum::mainMoney, 77, false);
        controller.Save();
        seenInFrame.push_back(arcadeOnDisk(data.path()).Wood);
    };
    engine->step();
    EXPECT_EQ(seenInFrame, (std::vector<int>{woodBefore, woodBefore}));
    EXPECT_EQ(arcadeOnDisk(data.path()).Wood, woodBefore + 12);
    EXPECT_EQ(readMain().money, moneyBefore + 77);
}

// Values read from the files are outside input: a level of 0 plays level 1, missing ownership arrays and a short
// upgrade list are completed, and a skin beyond the models keeps what the hero wears.
TEST_F(ArcadeGameControllerTest, FileValuesAreMended) {
    writeMain([](game::Save& record) {
        record.currLevel = 0;
        record.openSkinPers.reset();
        record.currSkinPers = 40;
        record.currSkinRiffle = 99;
    });
    writeArcade([](game::SaveArcade& record) {
        record.HeroUpgrade = std::vector<std::shared_ptr<game::HeroUpgradeData>>{
            std::make_shared<game::HeroUpgradeData>(game::UpgrateType::Speed, 3),
            std::make_shared<game::HeroUpgradeData>(game::UpgrateType::Tools, 0)};
    });
    game::ArcadeGameController& controller = enterArcade();
    EXPECT_EQ(controller.HeroUpgrade().size(), 4u);
    EXPECT_EQ(controller.GetLevelUgrade(game::UpgrateType::Speed), 3);
    EXPECT_EQ(controller.GetLevelUgrade(game::UpgrateType::Tools), 1);
    EXPECT_EQ(controller.GetLevelUgrade(game::UpgrateType::Weapon), 1);
    EXPECT_EQ(controller.OpenSkinPers().size(), game::Save::SkinPersCount);
    const engine::Transform* hats = hero().Hat->transform().find("Hats");
    ASSERT_NE(hats, nullptr);
    ASSERT_EQ(hats->childCount(), 1);
    EXPECT_EQ(hats->child(0)->gameObject().name(), "hat_default");
    EXPECT_EQ(readArcade().HeroUpgrade->size(), 4u);
    EXPECT_EQ(readMain().currLevel, 1);
}

// Two dressings in one frame leave one hat and one rifle, the last chosen.
TEST_F(ArcadeGameControllerTest, TwoDressingsInOneFrameLeaveOneModelEach) {
    game::ArcadeGameController& controller = enterArcade();
    controller.SwichSkinPers(3);
    controller.swichSkinRiffle(5);
    controller.SwichSkinPers(4);
    controller.swichSkinRiffle(14);
    engine->step();
    const engine::Transform* hats = hero().Hat->transform().find("Hats");
    ASSERT_EQ(hats->childCount(), 1);
    EXPECT_EQ(hats->child(0)->gameObject().name(), "Hat_4");
    const engine::Transform& rifle = hero().Riffle->transform();
    ASSERT_EQ(rifle.childCount(), 1);
    EXPECT_EQ(rifle.child(0)->gameObject().name(), "Riffle_14");
    EXPECT_EQ(readMain().currSkinRiffle, 14);
}

// Looks go to the shooting mode's record; a rifle past the first array lands in the second.
TEST_F(ArcadeGameControllerTest, LooksChangeTheSharedRecord) {
    game::ArcadeGameController& controller = enterArcade();
    controller.setSkinRiffle(3);
    controller.setSkinRiffle(14);
    controller.OpenFace(2);
    controller.SwichFace(-1);
    const game::Save record = readMain();
    EXPECT_TRUE((*record.openSkinRiffle)[3]);
    EXPECT_TRUE((*record.openSkinRiffleThreeSlot)[2]);
    EXPECT_TRUE((*record.openSkinFace)[2]);
    EXPECT_EQ(record.currFace, -1);
    controller.setSkinPers(99);
    EXPECT_EQ(readMain().currSkinPers, 0) << "an id past the array changes nothing";
}

// The music switch twice returns the flag, the file and the listener volume to where they were.
TEST_F(ArcadeGameControllerTest, MusicSwitchTwiceIsNoChange) {
    game::ArcadeGameController& controller = enterArcade();
    EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 1.0f);
    controller.setMusic();
    EXPECT_FALSE(readMain().musucEnable);
    EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 0.0f);
    controller.setMusic();
    EXPECT_TRUE(readMain().musucEnable);
    EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 1.0f);
    controller.setVibro();
    EXPECT_FALSE(readMain().vibroEnable);
}

// The contract flag a win sets is consumed once.
TEST_F(ArcadeGameControllerTest, ContractFlagIsConsumedOnce) {
    writeMain([](game::Save& record) { record.winLevelForQuest = true; });
    game::ArcadeGameController& controller = enterArcade();
    EXPECT_TRUE(controller.ContractIsWin());
    EXPECT_FALSE(readMain().winLevelForQuest);
    EXPECT_FALSE(controller.ContractIsWin());
}

// Owned tools come from the file and the live list takes new ones.
TEST_F(ArcadeGameControllerTest, OwnedTools) {
    writeArcade([](game::SaveArcade& record) {
        record.ToolsOpen =
            std::vector<game::BlackSmitDataSave::ToolsTypeEnum>{game::BlackSmitDataSave::ToolsTypeEnum::AXE};
    });
    game::ArcadeGameController& controller = enterArcade();
    EXPECT_TRUE(controller.HaveTool(game::BlackSmitDataSave::ToolsTypeEnum::AXE));
    EXPECT_FALSE(controller.HaveTool(game::BlackSmitDataSave::ToolsTypeEnum::PICK));
    controller.GetOpenTools().push_back(game::BlackSmitDataSave::ToolsTypeEnum::PICK);
    controller.Save();
    EXPECT_EQ(readArcade().ToolsOpen->size(), 2u);
}

// The arcade switches the interstitial cool-down to its own 60 s on its first frame.
TEST_F(ArcadeGameControllerTest, CoolDownSwitchesToTheArcade) {
    enterArcade();
    EXPECT_TRUE(game::TimerForAds::state()._isAcrede);
}

// Whatever frame the process dies after, both files read back whole and agree: the first visit's money is in the
// main file as soon as the arcade file says the visit was handled, and the wood counted never runs ahead of the
// ledger.
TEST_F(ArcadeGameControllerTest, FilesAreWholeAndAgreeAfterEveryFrame) {
    writeMain([](game::Save& record) { record.money = 1300; });
    writeArcade([](game::SaveArcade& record) {
        record.ToolsOpen =
            std::vector<game::BlackSmitDataSave::ToolsTypeEnum>{game::BlackSmitDataSave::ToolsTypeEnum::AXE};
    });
    engine::SceneManager::loadScene("level_arcade_1");
    int lastWood = 0;
    for (int frame = 0; frame < 900; ++frame) {
        if (frame == 2) {
            hero().transform().setPosition(engine::GameObject::find("Tree_0")->transform().position() +
                                           glm::vec3(0.0f, 0.0f, -2.2f));
        }
        engine->step();
        const auto arcadeFile = game::ProgressFile::read<game::SaveArcade>(game::ProgressFile::arcadePath(data.path()));
        const auto mainFile = game::ProgressFile::read<game::Save>(game::ProgressFile::savePath(data.path()));
        ASSERT_EQ(arcadeFile.status, game::ProgressFile::Status::Read) << "frame " << frame;
        ASSERT_EQ(mainFile.status, game::ProgressFile::Status::Read) << "frame " << frame;
        if (!arcadeFile.record.FirstLoad) {
            ASSERT_EQ(mainFile.record.money, 2850) << "frame " << frame;
        }
        ASSERT_GE(arcadeFile.record.Wood, lastWood);
        ASSERT_LE(arcadeFile.record.Wood, game::ArcadeGameController::Instance->GetResurse(ResursTypeEnum::wood));
        lastWood = arcadeFile.record.Wood;
    }
    EXPECT_GT(lastWood, 0) << "the visit gathered and saved wood";
}

} // namespace
} // namespace sagebrush::test
