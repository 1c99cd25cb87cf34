/*
 * Drives the save tool through its show and write commands and checks exit codes, messages and the
 * bytes on disk. Show turns a binary record into JSON on the output stream, and write turns such
 * JSON back into the binary form, so several tests chain the two and decode the result to compare
 * it with what they started from. Refused input must give code 2 and one line of error text, and
 * must leave no new output file. Tests that write files do so in temporary folders of their own,
 * so none depends on what another left behind.
 */
#include "app/SaveTool.h"

#include <fstream>
#include <iterator>
#include <sstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/DataFolderLock.h"
#include "game/save/ProgressFile.h"
#include "game/save/Save.h"
#include "game/save/SaveArcade.h"
#include "support/RecordSamples.h"
#include "support/TestPaths.h"

namespace {

namespace fs = std::filesystem;
using sagebrush::test::describe;

struct ToolRun {
    int code;
    std::string out;
    std::string err;
};

ToolRun run(std::vector<std::string> args) {
    std::ostringstream out, err;
    const int code = app::runSaveTool(args, out, err);
    return {code, out.str(), err.str()};
}

// Binary mode keeps the bytes as they are on platforms that translate line ends. A file that
// cannot be opened gives an empty vector, not an error, so a comparison is what reveals it.
std::vector<std::uint8_t> bytesOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    // The braces pick the constructor from an iterator pair, because stream iterators do not
    // convert to bytes and so cannot form a list of two items.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void putText(const fs::path& file, const std::string& text) {
    // The temporary stream is closed at the end of the statement, so the text is complete before
    // the tool opens the file. Opening also empties an existing file, which lets loops reuse one
    // name.
    std::ofstream(file) << text;
}

TEST(SaveTool, ShowPrintsTheRecordNameFirstThenMembersInFileOrder) {
    const ToolRun shown = run({"show", sagebrush::test::testFile("game/save/fixtures/save-default.bin").string()});
    ASSERT_EQ(shown.code, 0) << shown.err;
    // The ordered variant keeps members in the order of the text. The plain json type sorts its
    // keys, and the checks on the first and last member would then say nothing about the file
    // order.
    const auto json = nlohmann::ordered_json::parse(shown.out);
    auto it = json.items().begin();
    EXPECT_EQ(it.key(), "$record");
    EXPECT_EQ(it.value(), "Save");
    EXPECT_EQ((++it).key(), "money");
    EXPECT_EQ(json.back(), false); // winLevelForQuest, the last member
    EXPECT_EQ(json["openSkinPers"].size(), 12u);
    EXPECT_EQ(json["currFace"], -1);
    // The comma is part of the search so that the number has to end there: 5.0 would not match.
    EXPECT_NE(shown.out.find("\"multiMoney\": 5,"), std::string::npos) << "floats print as their shortest text";
}

TEST(SaveTool, ShowPrintsFloatsShortestAndEnumsAsNumbers) {
    sagebrush::test::TempDir dir;
    const fs::path file = dir.path() / "arcede_relase";
    game::SaveArcade a = sagebrush::test::fullSaveArcade();
    ASSERT_EQ(game::ProgressFile::write(file, a), "");
    // Here the arguments begin with the word save, unlike in the other tests: the tool accepts
    // show with or without it.
    const ToolRun shown = run({"save", "show", file.string()});
    ASSERT_EQ(shown.code, 0) << shown.err;
    EXPECT_NE(shown.out.find("\"RespawnTime\": 120.25"), std::string::npos);
    // A float three times 0.1f is not exactly 0.3, and printed with more digits it would read 0.3
    // followed by zeros and a stray digit. The comma in the searched text rules that out.
    EXPECT_NE(shown.out.find("\"WaitTimeToStart\": 0.3,"), std::string::npos) << "0.1f * 3 prints as 0.3";
    const auto json = nlohmann::ordered_json::parse(shown.out);
    EXPECT_EQ(json["$record"], "SaveArcade");
    EXPECT_EQ(json["ToolsOpen"], nlohmann::ordered_json::parse("[1, 2]"));
    EXPECT_EQ(json["Builds"].size(), 41u) << "the list's size, not its capacity";
    EXPECT_TRUE(json["Builds"].back().is_null());
    EXPECT_EQ(json["Builds"][5]["BlackSmitData"]["ToolsType"], 2);
}

TEST(SaveTool, ShowThenWriteGivesBackEveryMember) {
    sagebrush::test::TempDir dir;
    game::Save save = sagebrush::test::fullSave();
    // JSON has no number for NaN or infinity, so these two members need a form of their own to get
    // through show and write.
    save.timeToDamageHeroHelp = std::numeric_limits<float>::quiet_NaN(); // non-finite floats survive as texts
    save.aimSpeed = -std::numeric_limits<float>::infinity();
    const game::SaveArcade arcade = sagebrush::test::fullSaveArcade();
    ASSERT_EQ(game::ProgressFile::write(dir.path() / "a", save), "");
    ASSERT_EQ(game::ProgressFile::write(dir.path() / "b", arcade), "");
    // The names match the two files written above: a holds the Save and b the SaveArcade, which is
    // why the decoder is chosen by name further down.
    for (const char* name : {"a", "b"}) {
        SCOPED_TRACE(name);
        const ToolRun shown = run({"show", (dir.path() / name).string()});
        ASSERT_EQ(shown.code, 0) << shown.err;
        putText(dir.path() / "shown.json", shown.out);
        // In the second turn the file out is still there from the first, so write must also be
        // able to replace an existing file.
        const ToolRun written = run({"write", (dir.path() / "shown.json").string(), (dir.path() / "out").string()});
        ASSERT_EQ(written.code, 0) << written.err;
        const auto back = bytesOf(dir.path() / "out");
        if (std::string(name) == "a") {
            const auto decoded = game::Save::decode(back);
            ASSERT_TRUE(decoded.ok()) << decoded.error;
            // NaN is not equal to itself, so comparing the floats with == would fail for one
            // member even after a perfect round trip. The descriptions are compared instead, and
            // the NaN is checked on its own.
            EXPECT_EQ(describe(*decoded.value), describe(save));
            EXPECT_TRUE(std::isnan(decoded.value->timeToDamageHeroHelp));
        } else {
            const auto decoded = game::SaveArcade::decode(back);
            ASSERT_TRUE(decoded.ok()) << decoded.error;
            EXPECT_EQ(describe(*decoded.value), describe(arcade));
        }
    }
}

// The trader's offer and its place's offer are one object: the JSON names it once and refers to it after.
TEST(SaveTool, ShowThenWriteKeepsSharedObjectsShared) {
    sagebrush::test::TempDir dir;
    const fs::path original = sagebrush::test::testFile("game/save/fixtures/arcade-filled.bin");
    const ToolRun shown = run({"show", original.string()});
    ASSERT_EQ(shown.code, 0) << shown.err;
    const auto json = nlohmann::ordered_json::parse(shown.out);
    // The reference points into json, which has to outlive it. Item 0 of Builds comes before
    // TempSeller in the file, so this is where the object is written out with its id, and the
    // later place holds only the reference.
    const auto& placeOffer = json["Builds"][0]["BlackSmitData"];
    EXPECT_EQ(placeOffer.begin().key(), "$id");
    EXPECT_EQ(placeOffer["$id"], 1);
    EXPECT_EQ(placeOffer["Count"], 25);
    EXPECT_EQ(json["TempSeller"]["_data"], nlohmann::ordered_json::parse(R"({"$ref": 1})"));
    EXPECT_FALSE(json["Builds"][4]["BlackSmitData"].contains("$id")) << "an object held once carries no id";

    putText(dir.path() / "shown.json", shown.out);
    const ToolRun written = run({"write", (dir.path() / "shown.json").string(), (dir.path() / "out").string()});
    ASSERT_EQ(written.code, 0) << written.err;
    // Equal bytes are a stricter result than equal members, since they also cover the order of the
    // records and the way shared objects are referred to.
    EXPECT_EQ(bytesOf(dir.path() / "out"), bytesOf(original));
    const auto decoded = game::SaveArcade::decode(bytesOf(dir.path() / "out"));
    ASSERT_TRUE(decoded.ok()) << decoded.error;
    ASSERT_NE(decoded.value->TempSeller, nullptr);
    EXPECT_EQ(decoded.value->TempSeller->GetBlackSmitData(), (*decoded.value->Builds)[0]->BlackSmitData);
}

// The first input sets two members and the second sets none beyond the record name. What is left
// out must come out as in a freshly constructed Save, or as in the default fixture, byte for byte.
TEST(SaveTool, WriteFillsMissingMembersWithDefaults) {
    sagebrush::test::TempDir dir;
    putText(dir.path() / "s.json", R"({"$record": "Save", "money": 77, "queueBandle": ["skin,1"]})");
    putText(dir.path() / "a.json", R"({"$record": "SaveArcade"})");
    ASSERT_EQ(run({"write", (dir.path() / "s.json").string(), (dir.path() / "s").string()}).code, 0);
    ASSERT_EQ(run({"write", (dir.path() / "a.json").string(), (dir.path() / "a").string()}).code, 0);
    game::Save expected;
    expected.money = 77;
    expected.queueBandle = std::vector<std::string>{"skin,1"};
    // The expected record starts from the constructor's defaults and changes just the two members
    // the JSON names, so a wrong default in any compared member shows here.
    EXPECT_EQ(*game::Save::decode(bytesOf(dir.path() / "s")).value, expected);
    EXPECT_EQ(bytesOf(dir.path() / "a"), bytesOf(sagebrush::test::testFile("game/save/fixtures/arcade-default.bin")));
}

TEST(SaveTool, BadInputExitsTwoWithOneLineAndWritesNothing) {
    sagebrush::test::TempDir dir;
    const fs::path out = dir.path() / "out";
    struct Case {
        const char* name;
        std::string json;
        // A part of the error text that must occur somewhere in it; the rest of the wording is
        // left open.
        std::string mentions;
    };
    // Errors give the place as a path that starts at the record name, with a dot before a member
    // and a zero-based index for a list item: in [true, 1] the second item is the wrong one and is
    // reported as Save.openSkinPers[1]. The range cases use 3000000000, above the signed 32-bit
    // limit of 2147483647, and 1e60, above the largest float of about 3.4e38.
    const std::vector<Case> cases = {
        {"malformed", R"({"$record": "Save", "money": })", "malformed JSON at byte"},
        {"not an object", R"([1, 2])", "expected one JSON object"},
        {"no record name", R"({"money": 1})", "$record"},
        {"unknown record", R"({"$record": "Sav"})", "\"Sav\""},
        {"text for an int", R"({"$record": "Save", "money": "12"})", "Save.money: expected a whole number"},
        {"fraction for an int", R"({"$record": "Save", "currLevel": 1.5})", "Save.currLevel"},
        {"int out of range", R"({"$record": "Save", "money": 3000000000})", "does not fit"},
        {"bool array item", R"({"$record": "Save", "openSkinPers": [true, 1]})", "Save.openSkinPers[1]"},
        {"null queue entry", R"({"$record": "Save", "queueBandle": ["skin,1", null]})", "Save.queueBandle[1]"},
        {"unknown member", R"({"$record": "Save", "mony": 1})", "Save.mony: not a member"},
        {"nested wrong type", R"({"$record": "SaveArcade", "TempSeller": {"Tool": "AXE"}})",
         "SaveArcade.TempSeller.Tool"},
        {"nested unknown member", R"({"$record": "SaveArcade", "Builds": [{"Nam": "x"}]})", "SaveArcade.Builds[0].Nam"},
        {"float too large", R"({"$record": "Save", "multiMoney": 1e60})", "Save.multiMoney"},
        {"reference before its object", R"({"$record": "SaveArcade", "TempSeller": {"_data": {"$ref": 1}}})",
         "SaveArcade.TempSeller._data.$ref: 1 names no object"},
        {"reference to another record",
         R"({"$record": "SaveArcade", "Builds": [{"BlackSmitData": {"$id": 1}}], "SaveResursToWin": [{"$ref": 1}]})",
         "SaveArcade.SaveResursToWin[0].$ref: 1 is a BlackSmitDataSave, not a ResursDataSave"},
        {"one id for two objects",
         R"({"$record": "SaveArcade", "Builds": [{"BlackSmitData": {"$id": 1}}, {"BlackSmitData": {"$id": 1}}]})",
         "SaveArcade.Builds[1].BlackSmitData.$id: 1 is given to two objects"},
        {"reference with members",
         R"({"$record": "SaveArcade", "Builds": [{"BlackSmitData": {"$id": 1}}, {"BlackSmitData": {"$ref": 1,
           "Count": 2}}]})",
         "SaveArcade.Builds[1].BlackSmitData: a {\"$ref\": N} object holds nothing else"},
        {"id that is not a number", R"({"$record": "SaveArcade", "TempSeller": {"$id": "one"}})",
         "SaveArcade.TempSeller.$id: expected a whole number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        putText(dir.path() / "in.json", c.json);
        const ToolRun r = run({"write", (dir.path() / "in.json").string(), out.string()});
        EXPECT_EQ(r.code, 2);
        EXPECT_NE(r.err.find(c.mentions), std::string::npos) << r.err;
        // Counting line breaks checks two things at once: the message is one line, and that line
        // is ended.
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        EXPECT_FALSE(fs::exists(out));
    }
    // Each case overwrites in.json, so one directory entry at the end shows that no partly written
    // or temporary file was left beside it under another name.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1) << "only in.json";
}

TEST(SaveTool, WriteReadsABoundedRegularFileOfBoundedDepthOnly) {
    sagebrush::test::TempDir dir;
    const fs::path out = dir.path() / "out";
    const fs::path deep = dir.path() / "deep.json";
    // The brackets balance, so the text is well-formed JSON and its depth is what must be noticed
    // first. A parser that recursed once per bracket could run out of stack at 50,000 levels.
    putText(deep,
            R"({"$record": "Save", "openSkinPers": )" + std::string(50'000, '[') + std::string(50'000, ']') + "}");
    const fs::path huge = dir.path() / "huge.json";
    putText(huge, R"({"$record": "Save"})");
    // The text in front is a valid record, but growing the file pads it with zero bytes to
    // 200,000,000. The expected message gives that size, so the refusal is about length and not
    // about the padding.
    fs::resize_file(huge, 200'000'000); // sparse: nothing on the disk
    // The device /dev/zero has no end, so a tool that tried to read it whole would never return;
    // the kind of file has to be checked before its content.
    const std::vector<std::pair<fs::path, std::string>> cases = {
        {deep, "nested deeper than"},
        {huge, "200000000 bytes"},
        {"/dev/zero", "not a regular file"},
        {dir.path(), "a folder"},
    };
    for (const auto& [file, mentions] : cases) {
        SCOPED_TRACE(file.string());
        const ToolRun r = run({"write", file.string(), out.string()});
        EXPECT_EQ(r.code, 2);
        EXPECT_NE(r.err.find(mentions), std::string::npos) << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        EXPECT_FALSE(fs::exists(out));
    }
}

TEST(SaveTool, WriteNeverGoesThroughALinkBesideTheOutput) {
    sagebrush::test::TempDir dir;
    sagebrush::test::TempDir elsewhere;
    putText(elsewhere.path() / "victim", "kept");
    // Opening OUT.tmp for writing in the plain way would follow the link and empty the file in the
    // other folder. The test passes if the tool uses another name or replaces the link itself.
    fs::create_symlink(elsewhere.path() / "victim", dir.path() / "OUT.tmp");
    putText(dir.path() / "s.json", R"({"$record": "Save", "money": 5})");
    ASSERT_EQ(run({"write", (dir.path() / "s.json").string(), (dir.path() / "OUT").string()}).code, 0);
    std::ifstream victim(elsewhere.path() / "victim");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(victim), std::istreambuf_iterator<char>()), "kept");
    EXPECT_EQ(game::Save::decode(bytesOf(dir.path() / "OUT")).value->money, 5);
}

TEST(SaveTool, WriteWaitsForNoGameHoldingTheDataFolder) {
    sagebrush::test::TempDir dir;
    putText(dir.path() / "s.json", R"({"$record": "Save", "money": 5})");
    const fs::path out = dir.path() / "sniper_relase";
    // The old text is no valid record; it is there so that any write during the lock can be seen.
    putText(out, "the running game's");
    {
        // A game running on the folder holds its lock for the whole run.
        auto game = app::DataFolderLock::take(dir.path());
        // The lock lives until the closing brace of this block. The same command that is refused
        // while it is held must succeed right after.
        ASSERT_TRUE(game.lock) << game.error;
        // The write has to give up at once: the lock is held by this very thread, so a tool that
        // waited for it would never return.
        const ToolRun r = run({"write", (dir.path() / "s.json").string(), out.string()});
        EXPECT_EQ(r.code, 2);
        EXPECT_NE(r.err.find("in use by another sagebrush"), std::string::npos) << r.err;
        std::ifstream kept(out);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), std::istreambuf_iterator<char>()),
                  "the running game's");
    }
    // Once the game has ended, the folder is free again.
    ASSERT_EQ(run({"write", (dir.path() / "s.json").string(), out.string()}).code, 0);
    EXPECT_EQ(game::Save::decode(bytesOf(out)).value->money, 5);
}

TEST(SaveTool, UnreadableFilesAndBadArgumentsExitTwo) {
    sagebrush::test::TempDir dir;
    std::ofstream(dir.path() / "junk", std::ios::binary) << "NRBF? no";
    // The first four are proper commands on files that cannot be read as needed: junk, missing, or
    // a folder. The last three have bad arguments. An empty list is an error for the tool,
    // although the whole program answers an empty command line with its usage and 0.
    const std::vector<std::vector<std::string>> cases = {
        {"show", (dir.path() / "junk").string()},
        {"show", (dir.path() / "missing").string()},
        {"show", dir.path().string()},
        {"write", (dir.path() / "missing.json").string(), (dir.path() / "out").string()},
        {"show"},
        {"shwo", "x"},
        {},
    };
    for (const auto& args : cases) {
        const ToolRun r = run(args);
        // The guard is needed because the last case has no first argument to print.
        EXPECT_EQ(r.code, 2) << (args.empty() ? "" : args[0]);
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        EXPECT_TRUE(r.out.empty());
    }
    EXPECT_FALSE(fs::exists(dir.path() / "out"));
}

} // namespace
