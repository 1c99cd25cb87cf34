#include "app/ArcadeShopping.h"
#include "app/PlayCommand.h"
#include "app/PlayOptions.h"

#include "engine/Log.h"
#include "game/save/ProgressFile.h"
#include "game/save/Save.h"
#include "game/save/SaveArcade.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>

namespace {

using sagebrush::test::TempDir;

std::map<std::string, std::string> fields(const std::string& line) {
    std::map<std::string, std::string> result;
    std::istringstream words(line);
    for (std::string word; words >> word;) {
        const auto eq = word.find('=');
        result[word.substr(0, eq)] = eq == std::string::npos ? "" : word.substr(eq + 1);
    }
    return result;
}

struct VisitRun {
    int code = -1;
    std::vector<std::map<std::string, std::string>> levels;
    std::vector<std::map<std::string, std::string>> visits;
    std::string err;
};

VisitRun play(const std::vector<std::string>& args) {
    std::ostringstream out, err;
    VisitRun run;
    run.code = app::runPlay(args, out, err, [](const char*) -> std::optional<std::string> { return std::nullopt; });
    std::istringstream text(out.str());
    for (std::string line; std::getline(text, line);) {
        if (line.starts_with("summary ")) {
            continue; // the run's closing line
        }
        (line.starts_with("visit=") ? run.visits : run.levels).push_back(fields(line));
    }
    run.err = err.str();
    return run;
}

class ArcadeVisitTest : public ::testing::Test {
protected:
    void SetUp() override { engine::Log::setEcho(false); }
    [[nodiscard]] game::SaveArcade arcade() const {
        return game::ProgressFile::read<game::SaveArcade>(game::ProgressFile::arcadePath(data.path())).record;
    }
    [[nodiscard]] game::Save main() const {
        return game::ProgressFile::read<game::Save>(game::ProgressFile::savePath(data.path())).record;
    }
    TempDir data;
};

TEST(ArcadeVisitOptions, ArcadeEveryTakesAPositiveCount) {
    const auto env = [](const char*) -> std::optional<std::string> { return std::nullopt; };
    const std::vector<std::string> good = {"--data-dir", "/tmp/x", "--arcade-every", "2"};
    const auto parsed = app::PlayOptions::parse(good, env);
    ASSERT_TRUE(parsed.ok()) << parsed.error;
    EXPECT_EQ(parsed.options->arcadeEvery, 2);
    for (const char* bad : {"0", "-1", "x"}) {
        const std::vector<std::string> args = {"--data-dir", "/tmp/x", "--arcade-every", bad};
        EXPECT_FALSE(app::PlayOptions::parse(args, env).ok()) << bad;
    }
    const std::vector<std::string> scripted = {"--data-dir", "/tmp/x", "--arcade-every", "1", "--script", "f"};
    EXPECT_FALSE(app::PlayOptions::parse(scripted, env).ok());
}

// From a fresh folder: levels are played, every second claimed win is followed by a visit, the visit comes back to
// the right level, and each visit line reads back from both files as printed.
TEST_F(ArcadeVisitTest, VisitsAfterEverySecondWinAndComesBack) {
    const VisitRun run = play({"--data-dir", data.path().string(), "--levels", "6", "--arcade-every", "2"});
    ASSERT_EQ(run.code, 0) << run.err;
    ASSERT_EQ(run.levels.size(), 6u) << run.err;
    ASSERT_GE(run.visits.size(), 2u) << run.err;
    for (std::size_t i = 0; i < run.levels.size(); ++i) {
        EXPECT_EQ(run.levels[i].at("level"), std::to_string(i + 1)) << "a visit returns to the level it left";
        EXPECT_EQ(run.levels[i].at("result"), "win");
    }
    for (const auto& visit : run.visits) {
        EXPECT_EQ(visit.at("result"), "back");
    }
    const auto& last = run.visits.back();
    const game::SaveArcade file = arcade();
    EXPECT_FALSE(file.FirstLoad);
    EXPECT_EQ(last.at("wood"), std::to_string(file.Wood));
    EXPECT_EQ(last.at("arcade_money"), std::to_string(file.ArcadeMoney));
    EXPECT_EQ(last.at("coins"), std::to_string(file.MoneyCoin));
    EXPECT_GT(std::stoi(last.at("coins")), 0) << "the parked rewards were paid on the first visit";
    // The first visit builds the sheriff's office from its money and takes the reward; the contract quest that
    // follows counts the win played between the visits.
    const auto& first = run.visits.front();
    EXPECT_EQ(first.at("built"), "Build_seriff");
    EXPECT_EQ(first.at("quests_done"), "1");
    EXPECT_EQ(first.at("quest"), "CONTRACT_1");
    EXPECT_GE(std::stoi(run.visits[1].at("quests_done")), 2) << "the contract quest at least";
    for (std::size_t i = 1; i < run.visits.size(); ++i) {
        EXPECT_GE(std::stoi(run.visits[i].at("quests_done")), std::stoi(run.visits[i - 1].at("quests_done")));
    }
    int rewarded = 0;
    for (const auto& quest : *file.Quests) {
        rewarded += quest->IsComplited && quest->isRewardTaked ? 1 : 0;
    }
    EXPECT_EQ(last.at("quests_done"), std::to_string(rewarded));
    EXPECT_EQ(first.at("axe"), "0") << "the trader comes only once the contract quest is rewarded";
    EXPECT_EQ(first.at("trader"), "0");
    // The contract quest's reward sends the trader; a later visit pays him the axe, and he leaves the file.
    EXPECT_EQ(last.at("axe"), "1");
    EXPECT_EQ(last.at("trader"), "0");
    EXPECT_TRUE(file.ToolsOpen && !file.ToolsOpen->empty());
}

// With the axe given through the file, a visit gathers wood, and the files agree with the line.
TEST_F(ArcadeVisitTest, WithTheAxeAVisitGathersWood) {
    game::SaveArcade record;
    record.ToolsOpen = std::vector<game::BlackSmitDataSave::ToolsTypeEnum>{game::BlackSmitDataSave::ToolsTypeEnum::AXE};
    ASSERT_EQ(game::ProgressFile::write(game::ProgressFile::arcadePath(data.path()), record), "");
    const VisitRun run = play({"--data-dir", data.path().string(), "--levels", "3", "--arcade-every", "1"});
    ASSERT_EQ(run.code, 0) << run.err;
    ASSERT_GE(run.visits.size(), 2u) << run.err;
    // The first visit builds the sheriff's office and leaves for the contract its quest asks; the next one chops.
    const auto& visit = run.visits[1];
    EXPECT_GT(std::stoi(visit.at("wood")), 0);
    const game::SaveArcade file = arcade();
    EXPECT_EQ(visit.at("carried"), std::to_string(file.Wood + file.Rock + file.WoodBoard));
    if (run.visits.size() == 2) {
        EXPECT_EQ(visit.at("wood"), std::to_string(file.Wood));
    }
    // The level after the first visit starts from the money the visit left in the file.
    ASSERT_EQ(run.levels.size(), 3u);
    EXPECT_EQ(std::stoi(run.visits.front().at("money")),
              std::stoi(run.levels[1].at("money")) - std::stoi(run.levels[1].at("reward")));
}

// A full backpack takes the visit to the wagon's sell window, and money to spare buys a cosmetic in the shop; the
// lines count what was sold and what is owned, as the files hold it.
TEST_F(ArcadeVisitTest, AVisitSellsAFullBackpackAndBuysACosmetic) {
    game::SaveArcade record;
    record.ToolsOpen = std::vector<game::BlackSmitDataSave::ToolsTypeEnum>{game::BlackSmitDataSave::ToolsTypeEnum::AXE};
    record.Wood = 200; // the backpack's capacity at its first level
    ASSERT_EQ(game::ProgressFile::write(game::ProgressFile::arcadePath(data.path()), record), "");
    game::Save start;
    start.money = 3000;
    ASSERT_EQ(game::ProgressFile::write(game::ProgressFile::savePath(data.path()), start), "");
    game::Save asPlayed = start; // the first hat and rifle, as the levels mend the record
    static_cast<void>(asPlayed.repair(false));
    const int ownedAtStart = app::ArcadeShopping::cosmeticsOwned(asPlayed);
    const VisitRun run = play({"--data-dir", data.path().string(), "--levels", "3", "--arcade-every", "1"});
    ASSERT_EQ(run.code, 0) << run.err;
    ASSERT_GE(run.visits.size(), 2u) << run.err;
    int sold = 0;
    for (const auto& visit : run.visits) {
        EXPECT_EQ(visit.at("result"), "back");
        sold += std::stoi(visit.at("sold"));
    }
    EXPECT_GT(sold, 0) << "the wagon's window took some of the wood";
    // Faces are sold only in the shops, and the visit's shop takes the next face first.
    const game::Save file = main();
    EXPECT_TRUE(file.openSkinFace && (*file.openSkinFace)[0]) << "the first face was bought in the arcade";
    const auto& last = run.visits.back();
    EXPECT_GT(std::stoi(last.at("cosmetics")), ownedAtStart);
    EXPECT_LE(std::stoi(last.at("cosmetics")), app::ArcadeShopping::cosmeticsOwned(file)) << "as the file held it";
    EXPECT_LE(std::stoi(last.at("carried")), 200);
}

} // namespace

namespace {

// From a fresh folder, one visit after every win plays the chain on through the sawmill, the tools and the mine up
// and past the hero upgrade it asks for, whatever the ad network does: the visit spends on what each quest asks for, so
// the pick's wood and the blacksmith's boards are there when they are asked for.
TEST_F(ArcadeVisitTest, VisitsPlayTheChainOnUnderEveryAdNetwork) {
    for (const char* ads : {"fill", "none", "flaky", "early-close"}) {
        SCOPED_TRACE(ads);
        const TempDir folder;
        const VisitRun run =
            play({"--data-dir", folder.path().string(), "--levels", "14", "--arcade-every", "1", "--ads", ads});
        ASSERT_EQ(run.code, 0) << run.err;
        ASSERT_GE(run.visits.size(), 10u) << run.err;
        for (const auto& visit : run.visits) {
            EXPECT_EQ(visit.at("result"), "back");
        }
        const auto& last = run.visits.back();
        EXPECT_GE(std::stoi(last.at("quests_done")), 12);
        EXPECT_EQ(last.at("axe"), "1");
        EXPECT_EQ(last.at("pick"), "1");
        for (const char* building : {"Build_seriff", "Build_lumber", "Build_blcksmth", "Building_mine"}) {
            EXPECT_NE(last.at("built").find(building), std::string::npos) << building;
        }
        if (std::string_view(ads) == "none") {
            for (const auto& visit : run.visits) {
                EXPECT_EQ(visit.at("ads"), "0") << "no ad is watched where none is there";
            }
        }
    }
}

// Wins parked between visits are claimed in the loot window, every second window after the ad (which pays three
// times over); with money to spare the visit walks into the upgrade zone and buys. The lines read back from the
// files.
TEST_F(ArcadeVisitTest, ClaimsTheLootAndBuysUpgrades) {
    const VisitRun run =
        play({"--data-dir", data.path().string(), "--levels", "8", "--arcade-every", "2", "--ads", "fill"});
    ASSERT_EQ(run.code, 0) << run.err;
    ASSERT_GE(run.visits.size(), 3u) << run.err;
    EXPECT_EQ(run.visits[0].at("loot"), "none") << "the first visit pays what is parked without a window";
    EXPECT_EQ(run.visits[1].at("loot"), "plain");
    EXPECT_EQ(run.visits[2].at("loot"), "x3");
    int bought = 0;
    for (const auto& visit : run.visits) {
        EXPECT_EQ(visit.at("result"), "back");
        bought += std::stoi(visit.at("upgrades"));
    }
    EXPECT_GT(bought, 0);
    const game::SaveArcade file = arcade();
    // Only the wins after the last visit are parked: each visit claimed what had waited for it.
    EXPECT_LE(file.CountWinLevelmain, 2);
    ASSERT_EQ(file.SaveResursToWin->size(), 3u);
    EXPECT_EQ((*file.SaveResursToWin)[1]->Val, 50 * file.CountWinLevelmain);
    int levels = 0;
    for (const auto& upgrade : *file.HeroUpgrade) {
        levels += upgrade->Level;
    }
    EXPECT_EQ(levels - 4, bought);
    const auto& last = run.visits.back();
    EXPECT_EQ(last.at("speed"), std::to_string([&file] {
                  for (const auto& upgrade : *file.HeroUpgrade) {
                      if (upgrade->Type == game::UpgrateType::Speed) {
                          return upgrade->Level;
                      }
                  }
                  return 0;
              }()));
}

} // namespace
