#include "app/PlayCommand.h"
#include "app/PlayOptions.h"

#include "engine/BuildList.h"
#include "engine/Log.h"
#include "game/level/StaticSetting.h"
#include "game/save/ProgressFile.h"
#include "game/save/Save.h"
#include "sdk/LocalAnalytics.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <fstream>
#include <limits>
#include <map>
#include <set>
#include <sstream>

namespace {

namespace fs = std::filesystem;
using app::PlayOptions;
using sagebrush::test::TempDir;

struct PlayRun {
    int code = -1;
    std::vector<std::string> lines; // stdout, one per try
    std::string err;
};

std::map<std::string, std::string> fields(const std::string& line) {
    std::map<std::string, std::string> result;
    std::istringstream words(line);
    for (std::string word; words >> word;) {
        const auto eq = word.find('=');
        result[word.substr(0, eq)] = eq == std::string::npos ? "" : word.substr(eq + 1);
    }
    return result;
}

PlayOptions::Environment noEnvironment() {
    return [](const char*) -> std::optional<std::string> { return std::nullopt; };
}

PlayRun play(std::vector<std::string> args, const PlayOptions::Environment& environment = noEnvironment()) {
    std::ostringstream out, err;
    PlayRun run;
    run.code = app::runPlay(args, out, err, environment);
    std::istringstream text(out.str());
    for (std::string line; std::getline(text, line);) {
        run.lines.push_back(line);
    }
    run.err = err.str();
    return run;
}

std::vector<std::string> analyticsLines(const fs::path& dataDir) {
    std::ifstream in(dataDir / sdk::LocalAnalytics::FileName);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

class PlayCommandTest : public ::testing::Test {
protected:
    void SetUp() override { engine::Log::setEcho(false); }
    [[nodiscard]] std::string dir() const { return data.path().string(); }
    [[nodiscard]] game::ProgressFile::Loaded<game::Save> progress() const {
        return game::ProgressFile::read<game::Save>(game::ProgressFile::savePath(data.path()));
    }
    TempDir data;
};

// --- Arguments ------------------------------------------------------------------------------------------------

TEST_F(PlayCommandTest, BadArgumentsPrintOneLineAndExitTwoWithoutWritingAnything) {
    TempDir notAFolderParent;
    const std::string file = (notAFolderParent.path() / "plain-file").string();
    std::ofstream(file) << "x";
    const std::vector<std::vector<std::string>> cases = {
        {"--bogus"},
        {"--level"},
        {"--level", "0"},
        {"--level", "two"},
        {"--level", "1.5"},
        {"--levels", "0"},
        {"--levels", "-3"},
        {"--seed", "-1"},
        {"--seed", "12abc"},
        {"--ads", "sometimes"},
        {"--max-seconds", "0"},
        {"--max-seconds", "-5"},
        {"--max-seconds", "nan"},
        {"--max-seconds", "1e9"},
        {"--careless=yes"},
        {"--careless", "--stand-open"},
        {"--script", (data.path() / "missing.txt").string()},
        {"--level", "--levels", "2"},
    };
    for (std::vector<std::string> args : cases) {
        std::string shown;
        for (const std::string& word : args) {
            shown += word + " ";
        }
        args.insert(args.begin(), {"--data-dir", dir()});
        const PlayRun run = play(args);
        EXPECT_EQ(run.code, 2) << shown;
        EXPECT_TRUE(run.lines.empty()) << shown;
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << shown << "-> " << run.err;
        EXPECT_FALSE(fs::exists(game::ProgressFile::savePath(data.path()))) << shown;
    }
    const PlayRun intoAFile = play({"--data-dir", file, "--level", "1"});
    EXPECT_EQ(intoAFile.code, 2);
    EXPECT_NE(intoAFile.err.find("--data-dir"), std::string::npos) << intoAFile.err;
}

TEST_F(PlayCommandTest, DefaultsAndTheDataFolderRule) {
    const auto env = [](std::map<std::string, std::string> values) -> PlayOptions::Environment {
        return [values](const char* name) -> std::optional<std::string> {
            const auto found = values.find(name);
            return found == values.end() ? std::nullopt : std::optional<std::string>(found->second);
        };
    };
    const auto parsed = [](std::vector<std::string> args, const PlayOptions::Environment& environment) {
        return PlayOptions::parse(args, environment);
    };

    const auto plain = parsed({}, env({{"HOME", "/home/kid"}}));
    ASSERT_TRUE(plain.ok()) << plain.error;
    EXPECT_EQ(plain.options->dataDir, fs::path("/home/kid/.local/share/sagebrush"));
    EXPECT_EQ(plain.options->levels, 5);
    EXPECT_FALSE(plain.options->level);
    EXPECT_FLOAT_EQ(plain.options->maxSeconds, 300.0f);

    const auto xdg = parsed({"play", "--level=3"}, env({{"HOME", "/home/kid"}, {"XDG_DATA_HOME", "/data"}}));
    ASSERT_TRUE(xdg.ok()) << xdg.error;
    EXPECT_EQ(xdg.options->dataDir, fs::path("/data/sagebrush"));
    EXPECT_EQ(xdg.options->level, 3);
    EXPECT_EQ(xdg.options->levels, 1) << "one level by default when one is named";

    const auto relative = parsed({}, env({{"HOME", "/home/kid"}, {"XDG_DATA_HOME", "rel/dir"}}));
    ASSERT_TRUE(relative.ok());
    EXPECT_EQ(relative.options->dataDir, fs::path("/home/kid/.local/share/sagebrush")) << "a relative value is ignored";

    const auto none = parsed({}, env({}));
    EXPECT_FALSE(none.ok());
    EXPECT_NE(none.error.find("--data-dir"), std::string::npos);

    const auto full = parsed({"--data-dir", "/x", "--level", "2", "--levels", "4", "--seed", "18446744073709551615",
                              "--ads", "early-close", "--max-seconds", "12.5", "--careless"},
                             env({}));
    ASSERT_TRUE(full.ok()) << full.error;
    EXPECT_EQ(full.options->levels, 4);
    EXPECT_EQ(full.options->seed, 18446744073709551615ull);
    EXPECT_EQ(full.options->ads, "early-close");
    EXPECT_FLOAT_EQ(full.options->maxSeconds, 12.5f);
    EXPECT_TRUE(full.options->careless);
}

// --- Playing ----------------------------------------------------------------------------------------------------

TEST_F(PlayCommandTest, TheAutopilotWinsEachSampleRifleLevelAndTheProgressFileMovesOn) {
    // Each distinct level scene once (later levels reuse the sample scenes under their own names).
    std::vector<int> levels;
    std::set<std::string> files;
    const engine::BuildList builds = engine::BuildList::load(sagebrush::test::contentDir());
    for (const engine::BuildScene& scene : builds.scenes()) {
        if (scene.index >= 1 && scene.index <= game::StaticSetting::MaxLevel && files.insert(scene.file).second) {
            levels.push_back(scene.index);
        }
    }
    ASSERT_GE(levels.size(), 3u);
    for (const int level : levels) {
        SCOPED_TRACE("level " + std::to_string(level));
        TempDir fresh;
        const PlayRun run =
            play({"--data-dir", fresh.path().string(), "--level", std::to_string(level), "--ads", "none"});
        ASSERT_EQ(run.code, 0) << run.err;
        ASSERT_EQ(run.lines.size(), 1u) << run.err;
        const auto line = fields(run.lines[0]);
        EXPECT_EQ(line.at("level"), std::to_string(level));
        EXPECT_EQ(line.at("type"), "Sniper");
        EXPECT_EQ(line.at("result"), "win") << run.lines[0];
        EXPECT_GT(std::stoi(line.at("reward")), 0);
        EXPECT_EQ(line.at("money"), line.at("reward"));
        EXPECT_GE(std::stoi(line.at("shots")), std::stoi(line.at("hits")));
        EXPECT_GE(std::stoi(line.at("hits")), std::stoi(line.at("kills")));
        EXPECT_GT(std::stoi(line.at("kills")), 0);
        const auto saved = game::ProgressFile::read<game::Save>(game::ProgressFile::savePath(fresh.path()));
        ASSERT_EQ(saved.status, game::ProgressFile::Status::Read);
        EXPECT_EQ(saved.record.currLevel, level + 1);
        EXPECT_EQ(std::to_string(saved.record.money), line.at("money"));
    }
}

TEST_F(PlayCommandTest, LinesKeepTheirKeysInOrder) {
    const PlayRun run = play({"--data-dir", dir(), "--level", "1", "--ads", "none"});
    ASSERT_EQ(run.lines.size(), 1u) << run.err;
    std::vector<std::string> keys;
    std::istringstream words(run.lines[0]);
    for (std::string word; words >> word;) {
        keys.push_back(word.substr(0, word.find('=')));
    }
    EXPECT_EQ(keys, (std::vector<std::string>{"level", "type", "result", "reward", "money", "seconds", "shots", "hits",
                                              "head_shots", "kills"}));
    EXPECT_NE(fields(run.lines[0]).at("seconds").find('.'), std::string::npos);
}

TEST_F(PlayCommandTest, FromTheLoaderSeveralLevelsInARowLandInTheProgressFile) {
    const PlayRun run = play({"--data-dir", dir(), "--levels", "3"});
    ASSERT_EQ(run.code, 0) << run.err;
    ASSERT_EQ(run.lines.size(), 3u) << run.err;
    int money = 0;
    for (int i = 0; i < 3; ++i) {
        const auto line = fields(run.lines[i]);
        EXPECT_EQ(line.at("level"), std::to_string(i + 1));
        EXPECT_EQ(line.at("result"), "win") << run.lines[i];
        money += std::stoi(line.at("reward"));
        EXPECT_EQ(line.at("money"), std::to_string(money));
    }
    const auto saved = progress();
    ASSERT_EQ(saved.status, game::ProgressFile::Status::Read);
    EXPECT_EQ(saved.record.currLevel, 4);
    EXPECT_EQ(saved.record.money, money);
    EXPECT_TRUE(saved.record.setGDPR) << "the consent window was accepted on the first run";
    // Level 3 opens the upgrade window with enough money for one step: the autopilot buys it, as a player would.
    EXPECT_EQ(saved.record.heroHealthLevel + saved.record.heroDamageLevel, 3);
    EXPECT_GE(saved.record.money, 0);

    // The next launch resumes at the saved level, without the consent window.
    const PlayRun again = play({"--data-dir", dir(), "--levels", "1"});
    const engine::BuildList builds = engine::BuildList::load(sagebrush::test::contentDir());
    if (builds.byIndex(game::StaticSetting::sceneIndexForLevel(4)) != nullptr) {
        ASSERT_EQ(again.lines.size(), 1u) << again.err;
        EXPECT_EQ(fields(again.lines[0]).at("level"), "4");
    } else {
        EXPECT_TRUE(again.lines.empty()) << "nothing to play past the last scene";
        EXPECT_EQ(again.code, 1);
    }
}

TEST_F(PlayCommandTest, StandingInTheOpenTheHeroFallsAndTheLevelIsLost) {
    const PlayRun run = play({"--data-dir", dir(), "--level", "1", "--stand-open", "--ads", "none"});
    ASSERT_EQ(run.code, 0) << run.err;
    ASSERT_EQ(run.lines.size(), 1u);
    const auto line = fields(run.lines[0]);
    EXPECT_EQ(line.at("result"), "lose");
    EXPECT_EQ(line.at("kills"), "0");
    EXPECT_EQ(line.at("hits"), "0") << "the one shot went into the air";
    EXPECT_EQ(line.at("reward"), "0");
    bool fell = false;
    for (const std::string& event : analyticsLines(data.path())) {
        fell = fell ||
               (event.find("\"level_finish\"") != std::string::npos && event.find("lose_kill") != std::string::npos);
    }
    EXPECT_TRUE(fell) << "the restart reports a loss by the hero's fall";
    EXPECT_EQ(progress().record.currLevel, 1);
}

TEST_F(PlayCommandTest, ACarelessShotLosesAndTheLevelRestartsWithoutAnAd) {
    const PlayRun run = play({"--data-dir", dir(), "--level", "1", "--careless", "--ads", "none", "--levels", "2"});
    ASSERT_EQ(run.code, 0) << run.err;
    ASSERT_EQ(run.lines.size(), 2u);
    for (const std::string& text : run.lines) {
        const auto line = fields(text);
        EXPECT_EQ(line.at("level"), "1") << "the same level again after the restart";
        EXPECT_EQ(line.at("result"), "lose");
    }
}

TEST_F(PlayCommandTest, WithAdsALossContinuesThroughTheAdAndTheClaimIsMultiplied) {
    const PlayRun run = play({"--data-dir", dir(), "--level", "1", "--careless", "--ads", "fill"});
    ASSERT_EQ(run.code, 0) << run.err;
    ASSERT_EQ(run.lines.size(), 1u);
    EXPECT_EQ(fields(run.lines[0]).at("result"), "win") << "revived after the bystander's death, then won";
    bool continued = false;
    bool multiplied = false;
    for (const std::string& event : analyticsLines(data.path())) {
        continued = continued ||
                    (event.find("continue_btn") != std::string::npos && event.find("watched") != std::string::npos);
        multiplied = multiplied || event.find("claim_x3") != std::string::npos;
    }
    EXPECT_TRUE(continued);
    EXPECT_TRUE(multiplied);
}

TEST_F(PlayCommandTest, AnEarlyClosedMultiplierAdFallsBackToThePlainClaim) {
    const PlayRun plain = play({"--data-dir", dir(), "--level", "1", "--ads", "early-close"});
    ASSERT_EQ(plain.code, 0) << plain.err;
    ASSERT_EQ(plain.lines.size(), 1u);
    EXPECT_EQ(fields(plain.lines[0]).at("result"), "win");
    EXPECT_EQ(progress().record.currLevel, 2);
    for (const std::string& event : analyticsLines(data.path())) {
        EXPECT_EQ(event.find("claim_x3"), std::string::npos) << event;
    }
}

TEST_F(PlayCommandTest, AnUnreadableProgressFileIsMovedAsideReportedOnceAndTheGameStartsFresh) {
    const fs::path file = game::ProgressFile::savePath(data.path());
    std::ofstream(file, std::ios::binary) << "definitely not a progress record";
    const PlayRun run = play({"--data-dir", dir(), "--level", "1", "--ads", "none"});
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_NE(run.err.find("could not be read"), std::string::npos) << run.err;
    std::ifstream kept(fs::path(file.string() + ".unreadable-1"));
    std::string text((std::istreambuf_iterator<char>(kept)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "definitely not a progress record");
    ASSERT_EQ(run.lines.size(), 1u);
    EXPECT_EQ(fields(run.lines[0]).at("result"), "win");
    EXPECT_EQ(progress().record.currLevel, 2);
}

TEST_F(PlayCommandTest, ASavedLevelAtTheTopOfIntIsPlayedAgainAfterItsWin) {
    game::Save record;
    record.currLevel = std::numeric_limits<int>::max();
    ASSERT_EQ(game::ProgressFile::write(game::ProgressFile::savePath(data.path()), record), "");
    const PlayRun run = play({"--data-dir", dir(), "--levels", "2", "--ads", "none"});
    ASSERT_EQ(run.code, 0) << run.err;
    ASSERT_EQ(run.lines.size(), 2u) << run.err;
    for (const std::string& line : run.lines) {
        EXPECT_EQ(fields(line).at("level"), "2147483647") << line;
        EXPECT_EQ(fields(line).at("result"), "win") << line;
    }
    EXPECT_EQ(progress().record.currLevel, std::numeric_limits<int>::max());
}

TEST_F(PlayCommandTest, ATryPastTheTimeLimitStopsTheRun) {
    const PlayRun run = play({"--data-dir", dir(), "--level", "1", "--stand-open", "--max-seconds", "4"});
    EXPECT_EQ(run.code, 1);
    ASSERT_EQ(run.lines.size(), 1u);
    EXPECT_EQ(fields(run.lines[0]).at("result"), "timeout");
    EXPECT_NE(run.err.find("limit"), std::string::npos);
}

TEST_F(PlayCommandTest, AScriptReplacesTheAutopilot) {
    const fs::path script = data.path() / "input.txt";
    // Press the shot button, hold until the zoom is in, lift: one shot straight ahead, then the input is over.
    std::ofstream(script) << "# one aimed shot\n30 down 0 900 260\n90 up 0\n";
    const PlayRun run = play({"--data-dir", dir(), "--level", "1", "--script", script.string(), "--ads", "none"});
    ASSERT_EQ(run.code, 0) << run.err;
    ASSERT_EQ(run.lines.size(), 1u);
    const auto line = fields(run.lines[0]);
    EXPECT_EQ(line.at("result"), "unfinished");
    EXPECT_EQ(line.at("shots"), "1");

    std::ofstream(script) << "5 down 0 1 1\n3 up 0\n";
    const PlayRun bad = play({"--data-dir", dir(), "--level", "1", "--script", script.string()});
    EXPECT_EQ(bad.code, 2);
    EXPECT_NE(bad.err.find(":2:"), std::string::npos) << bad.err;
}

} // namespace
