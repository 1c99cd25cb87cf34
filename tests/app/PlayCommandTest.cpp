/*
 * Runs the play command inside the test process through app::runPlay and checks what a user would
 * meet: exit code, try lines, summary, stderr and the files left in the data folder. play()
 * captures the streams and splits stdout, fields() turns a line into a key map, and progress() and
 * analyticsLines() read back what the run stored on disk. In these tests 0 means the run finished,
 * even with a lost level, 1 means it stopped early, and 2 means it was turned away before playing.
 * The log echo is shared by the whole process, so a test that turns it on turns it off again
 * before its first fatal assertion.
 */
#include "app/PlayCommand.h"
#include "app/DataFolderLock.h"
#include "app/PlayOptions.h"

#include "engine/BuildList.h"
#include "engine/Log.h"
#include "engine/input/InputScript.h"
#include "game/level/StaticSetting.h"
#include "game/save/ProgressFile.h"
#include "game/save/Save.h"
#include "sdk/LocalAnalytics.h"
#include "support/FileSizeLimit.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <limits>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using app::PlayOptions;
using sagebrush::test::TempDir;

// Result of one call of runPlay. The code starts at -1, a value no test expects, so it cannot be
// mistaken for a real exit code.
struct PlayRun {
    int code = -1;
    std::vector<std::string> lines; // stdout, one per try
    std::string summary;            // the line that ends the run's stdout
    // Text from the error stream handed to runPlay. What the engine writes to the process's own
    // stderr does not land here; tests that care about it capture that separately.
    std::string err;
};

// Splits a line at whitespace and each word at its first '='. "level=1 result=win" becomes {level:
// 1, result: win}. The values stay text, so numbers need std::stoi. The map sorts its keys, so the
// order in the line is lost here. Tests read it with at(), which throws on a missing key and so
// fails the test instead of comparing an empty value.
std::map<std::string, std::string> fields(const std::string& line) {
    std::map<std::string, std::string> result;
    std::istringstream words(line);
    for (std::string word; words >> word;) {
        const auto eq = word.find('=');
        // Without '=' eq is npos, so substr(0, eq) takes the whole word as the key and its value
        // is empty. A repeated key keeps its last value.
        result[word.substr(0, eq)] = eq == std::string::npos ? "" : word.substr(eq + 1);
    }
    return result;
}

// Answers "not set" for every name, so HOME or XDG_DATA_HOME of the machine running the tests
// cannot steer a run into a real profile. A run with this environment has to name its folder with
// --data-dir.
PlayOptions::Environment noEnvironment() {
    return [](const char*) -> std::optional<std::string> { return std::nullopt; };
}

// Runs the command to its end and sorts its stdout into try lines and the summary. It also checks
// for every caller that there is at most one summary and that no line follows it. These checks are
// EXPECT and not ASSERT because GoogleTest's fatal assertions work only in functions that return
// void.
PlayRun play(std::vector<std::string> args, const PlayOptions::Environment& environment = noEnvironment()) {
    std::ostringstream out, err;
    PlayRun run;
    run.code = app::runPlay(args, out, err, environment);
    std::istringstream text(out.str());
    for (std::string line; std::getline(text, line);) {
        if (line.starts_with("summary ")) {
            EXPECT_TRUE(run.summary.empty()) << "one summary line";
            run.summary = line;
        } else {
            EXPECT_TRUE(run.summary.empty()) << "the summary comes last: " << line;
            run.lines.push_back(line);
        }
    }
    run.err = err.str();
    return run;
}

// Counts newline characters, not pieces of text: "a\nb" gives 1 and "a" gives 0. A check for 1
// therefore also demands that the message ends its line.
std::size_t lineCount(const std::string& text) {
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

// Reads the bytes unchanged. A file that cannot be opened gives an empty string, so comparing with
// known content also proves the file is still there.
std::string textOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Returns the analytics log as one string per event, in file order. Without a log the result is
// empty.
std::vector<std::string> analyticsLines(const fs::path& dataDir) {
    std::ifstream in(dataDir / sdk::LocalAnalytics::FileName);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

// GoogleTest builds a new fixture object for each test, so every test has its own data folder.
// Tests that call play() twice with dir() do so to see what one run hands on to the next; tests
// that need a second, untouched profile make another TempDir.
class PlayCommandTest : public ::testing::Test {
protected:
    // Set before each test because the switch outlives the fixture. With the echo off, engine
    // messages do not mix with the test output.
    void SetUp() override { engine::Log::setEcho(false); }
    [[nodiscard]] std::string dir() const { return data.path().string(); }
    // Reads the file anew on every call, so call it after the run whose result is wanted and keep
    // the copy if several fields are compared.
    [[nodiscard]] game::ProgressFile::Loaded<game::Save> progress() const {
        return game::ProgressFile::read<game::Save>(game::ProgressFile::savePath(data.path()));
    }
    TempDir data;
};

// --- Arguments ------------------------------------------------------------------------------------------------

TEST_F(PlayCommandTest, BadArgumentsPrintOneLineAndExitTwoWithoutWritingAnything) {
    // Helper files live outside the data folder, so that folder stays empty and a save appearing
    // in it can only come from the command.
    TempDir notAFolderParent;
    const std::string file = (notAFolderParent.path() / "plain-file").string();
    std::ofstream(file) << "x";
    const fs::path hugeScript = notAFolderParent.path() / "huge.txt";
    std::ofstream(hugeScript) << "0 tap 0 1 1\n";
    fs::resize_file(hugeScript, 200'000'000); // sparse: nothing on the disk
    // Covers missing values, malformed and out-of-range numbers, a value given to a plain switch,
    // pairs that exclude each other, and script or record paths that cannot be used. /dev/zero
    // never ends, so reading it to its end would hang the test. In the last case the word after
    // --level is another option and must not be taken as its value.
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
        {"--script", "/dev/zero"},
        {"--script", notAFolderParent.path().string()},
        {"--script", hugeScript.string()},
        {"--script", file, "--record", file},
        {"--record", notAFolderParent.path().string()},
        {"--record", "/proc/recorded.txt"},
        {"--verbose=yes"},
        {"--level", "--levels", "2"},
    };
    // Copied, because the data folder is inserted into the list below. The text for failure
    // messages is built before that, so it shows only the words under test.
    for (std::vector<std::string> args : cases) {
        std::string shown;
        for (const std::string& word : args) {
            shown += word + " ";
        }
        // A valid folder goes first, so that the refusal cannot come from a missing --data-dir.
        args.insert(args.begin(), {"--data-dir", dir()});
        const PlayRun run = play(args);
        EXPECT_EQ(run.code, 2) << shown;
        EXPECT_TRUE(run.lines.empty()) << shown;
        EXPECT_TRUE(run.summary.empty()) << shown;
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << shown << "-> " << run.err;
        // The folder is shared by all cases, so a save written by one of them would also fail
        // every case after it.
        EXPECT_FALSE(fs::exists(game::ProgressFile::savePath(data.path()))) << shown;
    }
    // A plain file given as the data folder is refused as well, and the message has to name the
    // option at fault.
    const PlayRun intoAFile = play({"--data-dir", file, "--level", "1"});
    EXPECT_EQ(intoAFile.code, 2);
    EXPECT_NE(intoAFile.err.find("--data-dir"), std::string::npos) << intoAFile.err;
}

TEST_F(PlayCommandTest, DefaultsAndTheDataFolderRule) {
    // The returned function holds its own copy of the map. The parameter is gone once env returns,
    // so a capture by reference would dangle.
    const auto env = [](std::map<std::string, std::string> values) -> PlayOptions::Environment {
        return [values](const char* name) -> std::optional<std::string> {
            const auto found = values.find(name);
            return found == values.end() ? std::nullopt : std::optional<std::string>(found->second);
        };
    };
    const auto parsed = [](std::vector<std::string> args, const PlayOptions::Environment& environment) {
        return PlayOptions::parse(args, environment);
    };

    // With only HOME set, the folder is built from HOME and the usual .local/share path.
    const auto plain = parsed({}, env({{"HOME", "/home/kid"}}));
    ASSERT_TRUE(plain.ok()) << plain.error;
    EXPECT_EQ(plain.options->dataDir, fs::path("/home/kid/.local/share/sagebrush"));
    EXPECT_EQ(plain.options->levels, 5);
    EXPECT_FALSE(plain.options->level);
    EXPECT_FLOAT_EQ(plain.options->maxSeconds, 300.0f);

    // An absolute XDG_DATA_HOME wins over HOME. The arguments also show that a leading "play" word
    // and the --level=3 spelling are accepted.
    const auto xdg = parsed({"play", "--level=3"}, env({{"HOME", "/home/kid"}, {"XDG_DATA_HOME", "/data"}}));
    ASSERT_TRUE(xdg.ok()) << xdg.error;
    EXPECT_EQ(xdg.options->dataDir, fs::path("/data/sagebrush"));
    EXPECT_EQ(xdg.options->level, 3);
    EXPECT_EQ(xdg.options->levels, 1) << "one level by default when one is named";

    const auto relative = parsed({}, env({{"HOME", "/home/kid"}, {"XDG_DATA_HOME", "rel/dir"}}));
    ASSERT_TRUE(relative.ok());
    EXPECT_EQ(relative.options->dataDir, fs::path("/home/kid/.local/share/sagebrush")) << "a relative value is ignored";

    // With neither variable set there is no folder to fall back on, so parsing fails and points to
    // the option that would supply one.
    const auto none = parsed({}, env({}));
    EXPECT_FALSE(none.ok());
    EXPECT_NE(none.error.find("--data-dir"), std::string::npos);

    // With --data-dir given, the empty environment does no harm. The seed is 2^64 - 1, the largest
    // unsigned 64-bit value, which a parser going through a signed type could not hold. --levels 4
    // also overrides the default of 1 that naming a level brings.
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

TEST_F(PlayCommandTest, TheAutopilotWinsEachSampleLevelOfEveryTypeAndTheProgressFileMovesOn) {
    // Each distinct level scene once (later levels reuse the sample scenes under their own names).
    std::vector<int> levels;
    // Runs parallel to levels: types[i] is the type expected on the try line of levels[i].
    std::vector<std::string> types;
    std::set<std::string> files;
    const engine::BuildList builds = engine::BuildList::load(sagebrush::test::contentDir());
    for (const engine::BuildScene& scene : builds.scenes()) {
        // The insert stands last in the chain on purpose: an index outside the range is rejected
        // before its file is marked as seen. Only the first index that uses a file is kept.
        if (scene.index >= 1 && scene.index <= game::StaticSetting::MaxLevel && files.insert(scene.file).second) {
            levels.push_back(scene.index);
            // The gun and first-person scenes are named after their weapon.
            const std::string& file = scene.file;
            // Any file name without one of these four marks counts as Sniper. A new kind of scene
            // needs its own branch here, or its try is compared with the wrong type.
            types.push_back(file.find("gun_pistol") != std::string::npos    ? "Pistol"
                            : file.find("gun_gatling") != std::string::npos ? "Gatling"
                            : file.find("gun_cannon") != std::string::npos  ? "Cannon"
                            : file.find("bonus_") != std::string::npos      ? "Bonus"
                                                                            : "Sniper");
        }
    }
    // Guards the test itself: if the build list lost all scenes of one of these types, the loop
    // below would just play fewer levels and still pass.
    for (const char* type : {"Pistol", "Gatling", "Cannon", "Bonus"}) {
        EXPECT_NE(std::find(types.begin(), types.end(), type), types.end()) << "the list plays a " << type << " level";
    }
    ASSERT_GE(levels.size(), 3u);
    for (std::size_t i = 0; i < levels.size(); ++i) {
        const int level = levels[i];
        SCOPED_TRACE("level " + std::to_string(level));
        // A new profile for each level, so money starts at zero and has to equal the reward of
        // this one try.
        TempDir fresh;
        const PlayRun run =
            play({"--data-dir", fresh.path().string(), "--level", std::to_string(level), "--ads", "none"});
        ASSERT_EQ(run.code, 0) << run.err;
        ASSERT_EQ(run.lines.size(), 1u) << run.err;
        const auto line = fields(run.lines[0]);
        EXPECT_EQ(line.at("level"), std::to_string(level));
        EXPECT_EQ(line.at("type"), types[i]);
        EXPECT_EQ(line.at("result"), "win") << run.lines[0];
        EXPECT_GT(std::stoi(line.at("reward")), 0);
        EXPECT_EQ(line.at("spent"), "0");
        EXPECT_EQ(line.at("money"), line.at("reward"));
        EXPECT_EQ(line.at("continues"), "0");
        EXPECT_EQ(line.at("cause"), "none");
        // Every weapon's shots count: the rifle's, the revolvers', the Gatling gun's, the cannon's balls.
        EXPECT_GT(std::stoi(line.at("hits")), 0) << run.lines[0];
        EXPECT_GE(std::stoi(line.at("shots")), std::stoi(line.at("hits")));
        // With the other weapons a kill takes at least one hit. The cannon is left out, so its
        // kills may outnumber its hits.
        if (types[i] != "Cannon") {
            EXPECT_GE(std::stoi(line.at("hits")), std::stoi(line.at("kills"))) << run.lines[0];
        }
        EXPECT_GT(std::stoi(line.at("kills")), 0);
        const auto saved = game::ProgressFile::read<game::Save>(game::ProgressFile::savePath(fresh.path()));
        ASSERT_EQ(saved.status, game::ProgressFile::Status::Read);
        // The next level follows the one named by --level, although this profile never played the
        // levels before it.
        EXPECT_EQ(saved.record.currLevel, level + 1);
        EXPECT_EQ(std::to_string(saved.record.money), line.at("money"));
    }
}

TEST_F(PlayCommandTest, LinesKeepTheirKeysInOrder) {
    const PlayRun run = play({"--data-dir", dir(), "--level", "1", "--ads", "none"});
    ASSERT_EQ(run.lines.size(), 1u) << run.err;
    std::vector<std::string> keys;
    // Splits the line again instead of using fields(), whose sorted map would hide a change of
    // order.
    std::istringstream words(run.lines[0]);
    for (std::string word; words >> word;) {
        keys.push_back(word.substr(0, word.find('=')));
    }
    EXPECT_EQ(keys, (std::vector<std::string>{"level", "type", "result", "reward", "spent", "money", "continues",
                                              "cause", "seconds", "shots", "hits", "head_shots", "kills",
                                              "grenades_shot", "hazards"}));
    // The seconds are written with a decimal point, even when the figure is whole.
    EXPECT_NE(fields(run.lines[0]).at("seconds").find('.'), std::string::npos);
}

TEST_F(PlayCommandTest, FromTheLoaderSeveralLevelsInARowLandInTheProgressFile) {
    // Without --level the run starts from the loader, which is the path that shows the consent
    // window on a new profile.
    const PlayRun run = play({"--data-dir", dir(), "--levels", "3"});
    ASSERT_EQ(run.code, 0) << run.err;
    ASSERT_EQ(run.lines.size(), 3u) << run.err;
    int money = 0;
    int earned = 0;
    int spent = 0;
    // Rebuilds the balance from the lines alone. If level 1 paid 100 and spent nothing, and level
    // 2 paid 120 and spent 50, the second line has to show money=170.
    for (int i = 0; i < 3; ++i) {
        const auto line = fields(run.lines[i]);
        EXPECT_EQ(line.at("level"), std::to_string(i + 1));
        EXPECT_EQ(line.at("result"), "win") << run.lines[i];
        // The reward is what the level paid, never what was left of it after spending.
        EXPECT_GT(std::stoi(line.at("reward")), 0) << run.lines[i];
        earned += std::stoi(line.at("reward"));
        spent += std::stoi(line.at("spent"));
        money += std::stoi(line.at("reward")) - std::stoi(line.at("spent"));
        EXPECT_EQ(line.at("money"), std::to_string(money));
    }
    EXPECT_GT(std::stoi(fields(run.lines[2]).at("spent")), 0) << "the upgrade bought after level 3's claim";
    // Compared as a whole string, so a changed key order or an extra key fails too. The totals
    // come from the try lines, which ties the summary to them.
    EXPECT_EQ(run.summary, "summary tries=3 wins=3 losses=0 continues=0 earned=" + std::to_string(earned) +
                               " spent=" + std::to_string(spent) + " money=" + std::to_string(money));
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
    // Whether level 4 can be played depends on the content's build list, so both outcomes are
    // covered. With no scene for it the run prints no try line and exits with 1.
    if (builds.byIndex(game::StaticSetting::sceneIndexForLevel(4)) != nullptr) {
        ASSERT_EQ(again.lines.size(), 1u) << again.err;
        EXPECT_EQ(fields(again.lines[0]).at("level"), "4");
    } else {
        EXPECT_TRUE(again.lines.empty()) << "nothing to play past the last scene";
        EXPECT_EQ(again.code, 1);
    }
}

TEST_F(PlayCommandTest, StandingInTheOpenTheHeroFallsAndTheLevelIsLost) {
    // A lost level is still a finished run, hence exit code 0 below.
    const PlayRun run = play({"--data-dir", dir(), "--level", "1", "--stand-open", "--ads", "none"});
    ASSERT_EQ(run.code, 0) << run.err;
    ASSERT_EQ(run.lines.size(), 1u);
    const auto line = fields(run.lines[0]);
    EXPECT_EQ(line.at("result"), "lose");
    EXPECT_EQ(line.at("cause"), "hero_fell");
    EXPECT_EQ(line.at("kills"), "0");
    EXPECT_EQ(line.at("shots"), "1") << "the one shot that raises the alarm";
    EXPECT_EQ(line.at("hits"), "0") << "the one shot went into the air";
    EXPECT_EQ(line.at("reward"), "0");
    EXPECT_EQ(run.summary, "summary tries=1 wins=0 losses=1 continues=0 earned=0 spent=0 money=0");
    bool fell = false;
    // Both words must appear in the same event; finding them in two different lines would prove
    // nothing about how the level ended.
    for (const std::string& event : analyticsLines(data.path())) {
        fell = fell ||
               (event.find("\"level_finish\"") != std::string::npos && event.find("lose_kill") != std::string::npos);
    }
    EXPECT_TRUE(fell) << "the restart reports a loss by the hero's fall";
    // A loss leaves the saved level where it was.
    EXPECT_EQ(progress().record.currLevel, 1);
}

TEST_F(PlayCommandTest, ACarelessShotLosesAndTheLevelRestartsWithoutAnAd) {
    // --levels counts tries, not different levels. After the first loss the level restarts, so the
    // two tries asked for are both level 1.
    const PlayRun run = play({"--data-dir", dir(), "--level", "1", "--careless", "--ads", "none", "--levels", "2"});
    ASSERT_EQ(run.code, 0) << run.err;
    ASSERT_EQ(run.lines.size(), 2u);
    for (const std::string& text : run.lines) {
        const auto line = fields(text);
        EXPECT_EQ(line.at("level"), "1") << "the same level again after the restart";
        EXPECT_EQ(line.at("result"), "lose");
        EXPECT_EQ(line.at("cause"), "civilian_shot");
        EXPECT_EQ(line.at("continues"), "0");
    }
}

TEST_F(PlayCommandTest, WithAdsALossContinuesThroughTheAdAndTheClaimIsMultiplied) {
    // The loss and the revival belong to one try, so there is one line with continues=1. Its cause
    // is "none" because the try ended in a win.
    const PlayRun run = play({"--data-dir", dir(), "--level", "1", "--careless", "--ads", "fill"});
    ASSERT_EQ(run.code, 0) << run.err;
    ASSERT_EQ(run.lines.size(), 1u);
    EXPECT_EQ(fields(run.lines[0]).at("result"), "win") << "revived after the bystander's death, then won";
    EXPECT_EQ(fields(run.lines[0]).at("continues"), "1");
    EXPECT_EQ(fields(run.lines[0]).at("cause"), "none");
    bool continued = false;
    bool multiplied = false;
    // The continue and the multiplied claim are separate events, so each flag is collected over
    // the whole log.
    for (const std::string& event : analyticsLines(data.path())) {
        continued = continued ||
                    (event.find("continue_btn") != std::string::npos && event.find("watched") != std::string::npos);
        multiplied = multiplied || event.find("claim_x3") != std::string::npos;
    }
    EXPECT_TRUE(continued);
    EXPECT_TRUE(multiplied);
}

TEST_F(PlayCommandTest, AnEarlyClosedMultiplierAdFallsBackToThePlainClaim) {
    // The try must still be won and the saved level must reach 2, which shows that the plain claim
    // went through after the ad was cut short.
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
    // The save is planted before the run, under the exact path the command reads.
    std::ofstream(file, std::ios::binary) << "definitely not a progress record";
    // Counted over everything the user sees: the log on, as the program has it, and the process's stderr too.
    engine::Log::setEcho(true);
    ::testing::internal::CaptureStderr();
    const PlayRun run = play({"--data-dir", dir(), "--level", "1", "--ads", "none"});
    // Both outputs are joined before counting, so a message printed to each of them would count as
    // two lines and fail.
    const std::string seen = run.err + ::testing::internal::GetCapturedStderr();
    // Restored before the first ASSERT, because a fatal failure returns from the test at once and
    // would leave the echo on.
    engine::Log::setEcho(false);
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(lineCount(seen), 1u) << seen;
    EXPECT_NE(seen.find("could not be read"), std::string::npos) << seen;
    // The old bytes have to survive unchanged under the new name, so a damaged profile is set
    // aside and not deleted.
    std::ifstream kept(fs::path(file.string() + ".unreadable-1"));
    std::string text((std::istreambuf_iterator<char>(kept)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "definitely not a progress record");
    ASSERT_EQ(run.lines.size(), 1u);
    EXPECT_EQ(fields(run.lines[0]).at("result"), "win");
    EXPECT_EQ(progress().record.currLevel, 2);
}

TEST_F(PlayCommandTest, ASavedLevelAtTheTopOfIntIsPlayedAgainAfterItsWin) {
    // At 2147483647 the usual step to the next level would overflow int, which is undefined
    // behaviour in C++. A win has to keep the number as it is.
    game::Save record;
    record.currLevel = std::numeric_limits<int>::max();
    // write returns an error text, and an empty one means the record was stored.
    ASSERT_EQ(game::ProgressFile::write(game::ProgressFile::savePath(data.path()), record), "");
    // Two tries, because only the second shows that the level read after the first win is still
    // the same and can be played.
    const PlayRun run = play({"--data-dir", dir(), "--levels", "2", "--ads", "none"});
    ASSERT_EQ(run.code, 0) << run.err;
    ASSERT_EQ(run.lines.size(), 2u) << run.err;
    for (const std::string& line : run.lines) {
        EXPECT_EQ(fields(line).at("level"), "2147483647") << line;
        EXPECT_EQ(fields(line).at("result"), "win") << line;
    }
    EXPECT_EQ(progress().record.currLevel, std::numeric_limits<int>::max());
}

TEST_F(PlayCommandTest, WithMoneyToSpendTheAutopilotShopsBeforeItsFirstShotAndTheTryLineCountsIt) {
    game::Save record;
    record.currLevel = 4; // the shop button shows from level 4 on
    // More than the three purchases cost together, so money is not what stops the autopilot.
    record.money = 5000;
    ASSERT_EQ(game::ProgressFile::write(game::ProgressFile::savePath(data.path()), record), "");
    const PlayRun run = play({"--data-dir", dir(), "--levels", "1", "--ads", "none"});
    ASSERT_EQ(run.code, 0) << run.err;
    ASSERT_EQ(run.lines.size(), 1u) << run.err;
    const auto line = fields(run.lines[0]);
    EXPECT_EQ(line.at("result"), "win") << run.lines[0];
    // A hat at 850, a rifle at 900 and the first face at 500 (and maybe an upgrade after the claim).
    EXPECT_GE(std::stoi(line.at("spent")), 2250) << run.lines[0];
    const auto saved = progress();
    ASSERT_EQ(saved.status, game::ProgressFile::Status::Read);
    // The count includes the entry that was open before the purchase, so one bought hat makes two.
    // The same holds for the rifles on the next line.
    EXPECT_EQ(std::count(saved.record.openSkinPers->begin(), saved.record.openSkinPers->end(), true), 2);
    EXPECT_EQ(std::count(saved.record.openSkinRiffle->begin(), saved.record.openSkinRiffle->end(), true), 2);
    // No face is open at first, so buying one opens entry 0.
    EXPECT_TRUE((*saved.record.openSkinFace)[0]);
    EXPECT_NE(saved.record.currSkinPers, 0) << "the hat drawn is worn";
    EXPECT_EQ(std::to_string(saved.record.money), line.at("money"));
}

TEST_F(PlayCommandTest, ATryPastTheTimeLimitStopsTheRun) {
    // Four seconds are too short for the hero to fall, so the limit ends the try and not a loss.
    // Unlike a loss this gives exit code 1, yet the try still gets its line.
    const PlayRun run = play({"--data-dir", dir(), "--level", "1", "--stand-open", "--max-seconds", "4"});
    EXPECT_EQ(run.code, 1);
    ASSERT_EQ(run.lines.size(), 1u);
    EXPECT_EQ(fields(run.lines[0]).at("result"), "timeout");
    EXPECT_EQ(fields(run.lines[0]).at("cause"), "time_limit");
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
    // The script ran out before the level was decided. That is a result of its own and not an
    // error, so the exit code is 0.
    EXPECT_EQ(line.at("result"), "unfinished");
    EXPECT_EQ(line.at("shots"), "1");

    // Replaces the first script. The second line's 3 lies before the first line's 5, and input has
    // to go forward, so the script is refused with its line number and nothing is played.
    std::ofstream(script) << "5 down 0 1 1\n3 up 0\n";
    const PlayRun bad = play({"--data-dir", dir(), "--level", "1", "--script", script.string()});
    EXPECT_EQ(bad.code, 2);
    EXPECT_NE(bad.err.find(":2:"), std::string::npos) << bad.err;
}

TEST_F(PlayCommandTest, ADeveloperRunKeepsTheConsoleAndItsCommandsWork) {
    const fs::path script = data.path() / "console.txt";
    // Opens the console, takes money, wins the level, then claims. The wide gap between 30 and 500
    // leaves the victory window time to come up before its button is clicked.
    std::ofstream(script)
        << "10 click UI/DevConsole/Open_btn\n20 click UI/DevConsole/Panel/Money_btn\n"
           "30 click UI/DevConsole/Panel/Win_btn\n500 click UI/Canvas/VICTORY_window/CLAIM_NO_AD_Button\n";
    const PlayRun run =
        play({"--data-dir", dir(), "--level", "1", "--script", script.string(), "--ads", "none", "--dev"});
    ASSERT_EQ(run.code, 0) << run.err;
    ASSERT_EQ(run.lines.size(), 1u);
    const auto line = fields(run.lines[0]);
    EXPECT_EQ(line.at("result"), "win") << run.lines[0];
    EXPECT_EQ(line.at("shots"), "0") << "won from the console";
    EXPECT_GT(std::stoi(line.at("money")), 10000) << "the console's money and the reward";

    // The same script on a new profile without --dev. A click on something that is not there does
    // not fail the run; it is reported on stderr by its path.
    TempDir other;
    const PlayRun plain =
        play({"--data-dir", other.path().string(), "--level", "1", "--script", script.string(), "--ads", "none"});
    ASSERT_EQ(plain.code, 0) << plain.err;
    EXPECT_NE(plain.err.find("UI/DevConsole/Open_btn"), std::string::npos) << "without the switch there is no console";
}

// --- The data folder --------------------------------------------------------------------------------------------

TEST_F(PlayCommandTest, LinksPlantedInTheDataFolderAreNeverWrittenThrough) {
    // The target lies outside the data folder. Its content changes if anything is written through
    // any of the links.
    TempDir elsewhere;
    const fs::path victim = elsewhere.path() / "victim";
    std::ofstream(victim) << "kept";
    // The names the temporary files and the analytics log had before they were made safe.
    for (const char* name : {"sniper_relase.tmp", "arcede_relase.tmp", "preferences.json.tmp", "analytics.jsonl"}) {
        fs::create_symlink(victim, data.path() / name);
    }
    const PlayRun run = play({"--data-dir", dir(), "--levels", "1"}); // from the loader: consent, claim, arcade
    // Planted links must not stop the game. Only the analytics log is given up with a message; the
    // save works as usual, and the single line counted below shows that the other links cause no
    // remark.
    ASSERT_EQ(run.code, 0) << run.err;
    ASSERT_EQ(run.lines.size(), 1u);
    EXPECT_EQ(textOf(victim), "kept");
    EXPECT_EQ(progress().record.currLevel, 2);
    EXPECT_EQ(lineCount(run.err), 1u) << run.err;
    EXPECT_NE(run.err.find("analytics.jsonl (it is a link"), std::string::npos) << run.err;

    // Clears the first run's files and the remaining links. fs::remove deletes a link itself and
    // not what it points to, so the victim stays for the second half.
    for (const auto& entry : fs::directory_iterator(data.path())) {
        fs::remove(entry.path());
    }
    // A link in place of the lock is treated more strictly than one in place of the analytics log:
    // without the lock the run does not start.
    fs::create_symlink(victim, data.path() / app::DataFolderLock::FileName);
    const PlayRun locked = play({"--data-dir", dir(), "--levels", "1"});
    EXPECT_EQ(locked.code, 2);
    EXPECT_EQ(lineCount(locked.err), 1u) << locked.err;
    EXPECT_EQ(textOf(victim), "kept");
}

TEST_F(PlayCommandTest, ASecondRunOnTheSameFolderIsTurnedAwayWhileTheFirstHoldsIt) {
    {
        // Held until the end of this block. The lock has to turn away a second taker even in the
        // same process, since play() runs right here; that is also why the message must show this
        // process's own id.
        const app::DataFolderLock::Taken first = app::DataFolderLock::take(data.path());
        ASSERT_TRUE(first.lock) << first.error;
        const PlayRun second = play({"--data-dir", dir(), "--level", "1", "--ads", "none"});
        EXPECT_EQ(second.code, 2);
        EXPECT_TRUE(second.lines.empty());
        EXPECT_EQ(lineCount(second.err), 1u) << second.err;
        EXPECT_NE(second.err.find("in use by another sagebrush (process " + std::to_string(::getpid()) + ")"),
                  std::string::npos)
            << second.err;
        EXPECT_FALSE(fs::exists(game::ProgressFile::savePath(data.path()))) << "nothing written";
    }
    // The lock was released when the block ended, so the same command now runs to its end.
    const PlayRun after = play({"--data-dir", dir(), "--level", "1", "--ads", "none"});
    EXPECT_EQ(after.code, 0) << after.err;
    EXPECT_EQ(after.lines.size(), 1u);
}

TEST_F(PlayCommandTest, AFolderWhereNothingCanBeWrittenIsTurnedAwayAtTheStart) {
    std::vector<fs::path> folders = {"/proc"}; // no one, root included, creates files there
    TempDir readOnly;
    // Root may write whatever the permission bits say, so the read-only folder would prove nothing
    // there and only /proc is tried.
    if (::geteuid() != 0) {
        // Read and execute let the command list and enter the folder but not create files in it.
        fs::permissions(readOnly.path(), fs::perms::owner_read | fs::perms::owner_exec);
        folders.push_back(readOnly.path());
    }
    for (const fs::path& folder : folders) {
        // Both ways to start are tried, since the folder has to be checked before either the
        // loader or a named level begins.
        for (const std::vector<std::string>& start : {std::vector<std::string>{}, {"--level", "1"}}) {
            SCOPED_TRACE(folder.string() + (start.empty() ? " from the loader" : " --level 1"));
            std::vector<std::string> args = {"--data-dir", folder.string(), "--ads", "none"};
            args.insert(args.end(), start.begin(), start.end());
            const PlayRun run = play(args);
            EXPECT_EQ(run.code, 2);
            EXPECT_TRUE(run.lines.empty());
            EXPECT_EQ(lineCount(run.err), 1u) << run.err;
            EXPECT_NE(run.err.find(folder.string()), std::string::npos) << run.err;
        }
    }
    // Gives the rights back before TempDir cleans up. The loop above uses only EXPECT, so a failed
    // check does not return early and skip this.
    fs::permissions(readOnly.path(), fs::perms::owner_all);
}

TEST_F(PlayCommandTest, ASaveThatFailsMidRunIsReportedAndTheRunFails) {
    // Declared outside the block so that the result outlives the file size limit. The checks, and
    // whatever GoogleTest writes for them, then run without the limit.
    PlayRun run;
    {
        // The disk fills up: the lock, the write check and the preferences fit, a progress record does not.
        const sagebrush::test::FileSizeLimit full(1500);
        run = play({"--data-dir", dir(), "--levels", "3", "--ads", "none"});
    }
    EXPECT_EQ(run.code, 1);
    EXPECT_NE(run.err.find("was not written"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("progress could not be saved; the run stops here"), std::string::npos) << run.err;
    // Three tries were asked for. Playing on would earn progress that cannot be kept, so the run
    // stops after the first.
    EXPECT_EQ(run.lines.size(), 1u) << "the run ends with the try in which the save failed";
    // The summary is printed even when the run fails.
    EXPECT_FALSE(run.summary.empty());
}

TEST_F(PlayCommandTest, AHugePreferencesFileIsSetAsideInOneLineAndTheGameGoesOnFromDefaults) {
    const fs::path preferences = data.path() / "preferences.json";
    std::ofstream(preferences) << "{}";
    // Growing the file fills it with zero bytes after the "{}", so it is both huge and no longer
    // plain JSON.
    fs::resize_file(preferences, 200'000'000); // sparse: nothing on the disk
    const PlayRun run = play({"--data-dir", dir(), "--levels", "1"});
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(lineCount(run.err), 1u) << run.err;
    EXPECT_NE(run.err.find("preferences file"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("200000000 bytes"), std::string::npos) << run.err;
    // The full size under the new name shows that the old file was set aside without being cut.
    EXPECT_EQ(fs::file_size(data.path() / "preferences.json.corrupt"), 200'000'000u) << "kept whole";
    EXPECT_LT(fs::file_size(preferences), 1000u) << "the consent answer was saved in a fresh file";
    EXPECT_EQ(run.lines.size(), 1u);
}

// --- What a run says --------------------------------------------------------------------------------------------

TEST_F(PlayCommandTest, ANormalRunSaysNothingOnStderrAndVerboseShowsTheDeveloperLog) {
    // As the program runs: the engine's log on, and whatever reaches the process's stderr is seen.
    engine::Log::setEcho(true);
    ::testing::internal::CaptureStderr();
    // The echo has to be on here. With it off, an engine message would be swallowed and the check
    // for silence would pass without proving anything.
    const PlayRun quiet = play({"--data-dir", dir(), "--levels", "3"});
    // Ends the capture before the first ASSERT. A capture left open by an early return would break
    // the next test that starts one.
    const std::string processStderr = ::testing::internal::GetCapturedStderr();
    engine::Log::setEcho(false);
    ASSERT_EQ(quiet.code, 0) << quiet.err;
    EXPECT_EQ(quiet.err, "");
    EXPECT_EQ(processStderr, "");

    TempDir other;
    // The echo is off again by now, yet the developer log has to show up in the stream passed to
    // runPlay: --verbose brings it there by itself.
    const PlayRun verbose = play({"--data-dir", other.path().string(), "--levels", "1", "--verbose"});
    ASSERT_EQ(verbose.code, 0) << verbose.err;
    EXPECT_NE(verbose.err.find("Analytics: dependency status"), std::string::npos) << verbose.err;
    EXPECT_NE(verbose.err.find("Analytics: ready"), std::string::npos) << verbose.err;
}

TEST_F(PlayCommandTest, StatsAreOneLineOfRoundedFigures) {
    const PlayRun run = play({"--data-dir", dir(), "--level", "1", "--ads", "none", "--stats"});
    ASSERT_EQ(run.code, 0) << run.err;
    // regex_match has to cover all of stderr, so any other message fails the test. A fitting line
    // has 12.3 game seconds in 0.45 wall seconds and a rate of 27, since 12.3 / 0.45 = 27.3 and
    // the rate is shown as a whole number.
    EXPECT_TRUE(std::regex_match(run.err, std::regex(R"(sagebrush play: 1 try, \d+\.\d game seconds in \d+\.\d\d wall )"
                                                     R"(seconds \(\d+ game seconds per wall second\)\n)")))
        << run.err;
}

TEST_F(PlayCommandTest, LevelOnAProfileFurtherOnSaysProgressGoesOnFromThere) {
    // A profile two levels ahead of the one about to be named, with money to show what is kept.
    game::Save further;
    further.currLevel = 3;
    further.money = 900;
    ASSERT_EQ(game::ProgressFile::write(game::ProgressFile::savePath(data.path()), further), "");
    const PlayRun run = play({"--data-dir", dir(), "--level", "1", "--ads", "none"});
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.err, "sagebrush play: the saved progress was at level 3; it goes on from level 1 now\n");
    // The saved level goes down from 3 to 2: a win stores the level after the one played, even if
    // the profile was further on.
    EXPECT_EQ(progress().record.currLevel, 2) << "level 1 won: the next is 2";
    EXPECT_GT(progress().record.money, 900) << "the money stays";

    // The saved level is now 2, equal to the one named. The notice is only for a saved level above
    // it.
    const PlayRun behind = play({"--data-dir", dir(), "--level", "2", "--ads", "none"});
    ASSERT_EQ(behind.code, 0) << behind.err;
    EXPECT_EQ(behind.err, "") << "the saved level is not further on: nothing to say";
}

TEST_F(PlayCommandTest, AnalyticsLinesTellRunsApart) {
    ASSERT_EQ(play({"--data-dir", dir(), "--level", "1", "--ads", "none"}).code, 0);
    // Taken between the two runs. The second run appends to the same log, so this count marks
    // where its lines begin.
    const std::size_t firstRun = analyticsLines(data.path()).size();
    ASSERT_EQ(play({"--data-dir", dir(), "--level", "2", "--ads", "none"}).code, 0);
    const std::vector<std::string> lines = analyticsLines(data.path());
    ASSERT_GT(firstRun, 0u);
    ASSERT_GT(lines.size(), firstRun);
    std::vector<std::string> runs;
    // Below any game time, so the first line of a run passes. It is set back at each new run
    // because game time starts over there.
    double lastTime = -1.0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const auto line = nlohmann::json::parse(lines[i]);
        ASSERT_TRUE(line.contains("run") && line.contains("game_time")) << lines[i];
        const std::string run = line["run"];
        const double time = line["game_time"];
        // Compares only with the latest id. If lines of the first run came up again after the
        // second had begun, they would count as a third run and fail the checks below.
        if (runs.empty() || runs.back() != run) {
            runs.push_back(run);
            lastTime = -1.0;
        }
        EXPECT_GE(time, lastTime) << "game time goes forward within a run: " << lines[i];
        lastTime = time;
        EXPECT_EQ(runs.size(), i < firstRun ? 1u : 2u) << lines[i];
    }
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_NE(runs[0], runs[1]);
}

TEST_F(PlayCommandTest, ARecordedRunPlaysBackToTheSameTryLines) {
    // The style is kept apart because a script replaces the autopilot. What the style made it do
    // is already in the recorded input, so the replay gets only the shared options.
    struct Case {
        const char* name;
        std::vector<std::string> options; // shared by the recording and the replay
        std::vector<std::string> style;   // the autopilot's, recording only
    };
    const std::vector<Case> cases = {
        {"from the loader, with an upgrade bought", {"--levels", "3"}, {}},
        {"a continue through an ad", {"--level", "1", "--ads", "fill"}, {"--careless"}},
        {"a restart without an ad", {"--level", "2", "--ads", "none", "--levels", "2"}, {"--careless"}},
        {"the hero falls", {"--level", "1", "--ads", "none"}, {"--stand-open"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Separate folders, so that the replay starts from an empty profile as the recording did.
        // In a shared one it would find the saved level and money of the first run.
        TempDir recording;
        TempDir replay;
        const fs::path script = recording.path() / "run.txt";
        std::vector<std::string> record = {"--data-dir", recording.path().string(), "--record", script.string()};
        record.insert(record.end(), c.options.begin(), c.options.end());
        record.insert(record.end(), c.style.begin(), c.style.end());
        const PlayRun recorded = play(record);
        ASSERT_EQ(recorded.code, 0) << recorded.err;
        ASSERT_FALSE(recorded.lines.empty());
        // Loaded on its own first, so that a badly written recording shows its parse error here
        // and not as a puzzling difference in the replay.
        const engine::InputScriptParse parsed = engine::InputScript::load(script);
        ASSERT_TRUE(parsed.ok()) << parsed.error;
        EXPECT_FALSE(parsed.script->empty());
        // rfind with position 0 looks only at the very start of the text, so this checks what the
        // file begins with.
        EXPECT_EQ(textOf(script).rfind("# sagebrush play --record", 0), 0u) << "it says what it is";

        std::vector<std::string> again = {"--data-dir", replay.path().string(), "--script", script.string()};
        again.insert(again.end(), c.options.begin(), c.options.end());
        const PlayRun replayed = play(again);
        EXPECT_EQ(replayed.code, 0) << replayed.err;
        // Whole lines are compared, so the replay has to repeat the seconds, shots and money as
        // well as the result.
        EXPECT_EQ(replayed.lines, recorded.lines);
        EXPECT_EQ(replayed.summary, recorded.summary);
        // A click whose target was missing would be reported here, so silence shows that the
        // recorded input still met what it was meant for.
        EXPECT_EQ(replayed.err, "");
    }
}

} // namespace
