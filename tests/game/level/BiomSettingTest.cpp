/*
 * Checks the rules that tie a level number to a biome asset and to its upgrade windows. Levels
 * fall into blocks of 15, an asset holds one flag per position in a block, and BiomSetting picks
 * the asset for a block; the running count of windows follows its own order of assets. Most tests
 * build assets in memory and hand them to setSettingBioms, which must accept them before queries
 * give useful answers. Later tests read assets from JSON values, from files and through the scene
 * field codec, and check both the errors and the shipped tables.
 */
#include "game/level/BiomSetting.h"

#include "engine/ContentError.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <limits>
#include <string>
#include <vector>

namespace game {
namespace {

// Positions count from 1 while the array counts from 0, so position 3 sets flags[2]. They must lie
// within 1 to 15, as the index is not checked here.
BiomSettingScriptableObject biomWith(std::initializer_list<int> positions) {
    std::array<bool, 15> flags{};
    for (const int position : positions) {
        flags[static_cast<std::size_t>(position - 1)] = true;
    }
    return BiomSettingScriptableObject(flags);
}

// Five distinct assets so the tests see which one each block reads: asset k opens after position k + 1
// (and asset 0 after 3, 6, 10 and 15).
class BiomSettingFive : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(biom.setSettingBioms(
            {biomWith({3, 6, 10, 15}), biomWith({2}), biomWith({3, 4}), biomWith({4, 5, 6}), biomWith({5, 6, 7, 8})},
            error))
            << error;
    }
    BiomSetting biom;
};

// The counting rule written out block by block, as a reference for the closed form.
int referenceUpgradeCount(const std::vector<BiomSettingScriptableObject>& bioms, int level) {
    // With five assets the blocks read assets 0, 2, 3, 4, 2, 3, 4 and so on. Level 20 gives all of
    // block 1 (4 windows) plus positions 1 to 5 of block 2 (2 windows), 6 in total. At least three
    // assets are needed because block 2 reads index 2. For level 0 and below the loop body never
    // runs.
    int count = 0;
    std::size_t asset = 0;
    for (int block = 1; level > 15 * (block - 1); ++block) {
        if (block == 2) {
            asset = 2;
        } else if (block > 2) {
            // Past the last asset the order returns to index 2, so assets 0 and 1 do not come
            // round again. With exactly three assets this stays at 2.
            asset = asset + 1 < bioms.size() ? asset + 1 : 2;
        }
        // A finished block counts with all 15 positions, the last one only up to the level's own
        // position.
        count += bioms[asset].countUpgradesUpTo(std::min(level - 15 * (block - 1), 15));
    }
    return count;
}

TEST_F(BiomSettingFive, UpgradeCountRunsOverBlocksSkippingAssetOne) {
    EXPECT_EQ(biom.GetUpgradeCount(2), 0);
    // The level itself is included: the window after level 3 already counts at level 3.
    EXPECT_EQ(biom.GetUpgradeCount(3), 1);
    EXPECT_EQ(biom.GetUpgradeCount(10), 3);
    EXPECT_EQ(biom.GetUpgradeCount(15), 4);
    EXPECT_EQ(biom.GetUpgradeCount(20), 4 + 2); // block 2 reads asset 2, positions 1..5
    // Same as level 20, because asset 2 has its windows at positions 3 and 4 and none later in the
    // block.
    EXPECT_EQ(biom.GetUpgradeCount(30), 4 + 2);
    EXPECT_EQ(biom.GetUpgradeCount(45), 4 + 2 + 3);         // asset 3
    EXPECT_EQ(biom.GetUpgradeCount(60), 4 + 2 + 3 + 4);     // asset 4
    EXPECT_EQ(biom.GetUpgradeCount(75), 4 + 2 + 3 + 4 + 2); // back to asset 2, not 1
    EXPECT_EQ(biom.GetUpgradeCount(0), 0);
    EXPECT_EQ(biom.GetUpgradeCount(-20), 0);
}

TEST_F(BiomSettingFive, UpgradeCountMatchesTheBlockByBlockRuleAndStaysCheapForHugeLevels) {
    // Level 700 lies in block 47, so assets 2, 3 and 4 come round 15 times, with every partial
    // block along the way. The first mismatch ends the test and prints its level.
    for (int level = 1; level <= 700; ++level) {
        ASSERT_EQ(biom.GetUpgradeCount(level), referenceUpgradeCount(biom.settingBioms(), level)) << level;
    }
    // 2147483647 = 15 + 15 * 143165575 + 7: 47721858 whole cycles of assets 2, 3, 4 (9 windows each), then
    // asset 2 whole (2) and asset 3 up to position 7 (3).
    const int max = std::numeric_limits<int>::max();
    const int expected = 4 + 47721858 * 9 + 2 + 3;
    EXPECT_EQ(biom.GetUpgradeCount(max), expected);
}

TEST_F(BiomSettingFive, AssetOfALevelLoopsEverySeventyFiveLevelsAndNeverBackToTheFirst) {
    const auto& assets = biom.settingBioms();
    struct Case {
        int level;
        std::size_t asset;
    };
    // Level 76 starts the second run of 75, where asset 0 would be due, but asset 1 takes its
    // place. Level 91 is the second block of that run and reads asset 1 in its own right, so asset
    // 1 serves levels 76 to 105. Levels below 1 get asset 0.
    const Case cases[] = {{1, 0},  {15, 0}, {16, 1}, {30, 1},  {31, 2},  {61, 4},  {75, 4},
                          {76, 1}, {90, 1}, {91, 1}, {106, 2}, {150, 4}, {151, 1}, {-5, 0}};
    for (const auto& c : cases) {
        // Compares addresses: the result must refer to the entry in the stored list, not to a copy
        // or an equal asset elsewhere.
        EXPECT_EQ(&biom.GetCurrentBiomSetting(c.level), &assets[c.asset]) << c.level;
    }
    EXPECT_NO_FATAL_FAILURE((void)biom.GetCurrentBiomSetting(std::numeric_limits<int>::max()));
}

TEST(BiomSetting, AssetIndexIsClampedToTheAssetsThereAre) {
    BiomSetting biom;
    std::string error;
    ASSERT_TRUE(biom.setSettingBioms({biomWith({1}), biomWith({2}), biomWith({3})}, error));
    // With five assets level 75 reads index 4; here the last index is 2, so it is held there.
    EXPECT_EQ(&biom.GetCurrentBiomSetting(75), &biom.settingBioms()[2]);
    EXPECT_EQ(biom.GetUpgradeCount(45), 1 + 1 + 1); // blocks 2 and 3 both read asset 2
}

TEST_F(BiomSettingFive, UpgradeWindowFollowsTheLevelPositionAndNeverOpensInCurvedBulletLevels) {
    EXPECT_TRUE(biom.NeedToShotUpgradeWindows(3, false));
    EXPECT_FALSE(biom.NeedToShotUpgradeWindows(4, false));
    // This lookup uses asset 1 for levels 16 to 30, whereas GetUpgradeCount reads asset 2 for the
    // same block.
    EXPECT_TRUE(biom.NeedToShotUpgradeWindows(17, false)); // asset 1, position 2
    EXPECT_TRUE(biom.NeedToShotUpgradeWindows(92, false)); // looped: asset 1 again, position 2
    // All three levels open a window when the second argument is false, so the argument alone
    // closes them here.
    for (const int level : {3, 6, 17}) {
        EXPECT_FALSE(biom.NeedToShotUpgradeWindows(level, true)) << level;
    }
}

TEST(BiomSetting, LevelsBelowOneNeverOpenTheWindow) {
    BiomSetting biom;
    std::string error;
    std::array<bool, 15> all{};
    // With every flag set, a false answer can come only from the level check and not from the
    // asset.
    all.fill(true);
    ASSERT_TRUE(
        biom.setSettingBioms(std::vector<BiomSettingScriptableObject>(3, BiomSettingScriptableObject(all)), error));
    // A plain remainder would map -14 to position 1.
    for (const int level : {0, -1, -14, -15, std::numeric_limits<int>::min()}) {
        EXPECT_FALSE(biom.NeedToShotUpgradeWindows(level, false)) << level;
        // 0 is not a position in a block, and the flag lookup answers false for it.
        EXPECT_EQ(BiomSetting::positionInBiom(level), 0) << level;
    }
}

TEST(BiomSetting, RewardIsX5AtPositionTwelveOnly) {
    // Each is a multiple of 15 plus 12: 27 = 15 + 12, 42 = 30 + 12, 87 = 75 + 12.
    for (const int level : {12, 27, 42, 87}) {
        EXPECT_EQ(BiomSetting::ItsX3_Or_X5_revard(level), "x5") << level;
    }
    for (const int level : {11, 13, 15, 0, -3}) {
        EXPECT_EQ(BiomSetting::ItsX3_Or_X5_revard(level), "x3") << level;
    }
}

TEST(BiomSetting, TooFewAssetsAreRefusedAndQueriesStayClosed) {
    BiomSetting biom;
    std::string error;
    EXPECT_FALSE(biom.setSettingBioms({biomWith({1}), biomWith({1})}, error));
    EXPECT_NE(error.find("at least 3"), std::string::npos) << error;
    // A refused list is not stored in part. The queries below therefore run on an empty list and
    // must answer false and 0 without reading an entry.
    EXPECT_TRUE(biom.settingBioms().empty());
    EXPECT_FALSE(biom.NeedToShotUpgradeWindows(1, false));
    EXPECT_EQ(biom.GetUpgradeCount(100), 0);
}

TEST(BiomSettingAsset, FlagsOutsideOneToFifteenAreFalse) {
    std::array<bool, 15> all{};
    all.fill(true);
    const BiomSettingScriptableObject asset(all);
    EXPECT_TRUE(asset.IsUpgrageLvl(1));
    EXPECT_TRUE(asset.IsUpgrageLvl(15));
    // For the smallest int even computing position - 1 would overflow, so the range has to be
    // checked before an index is formed.
    for (const int position : {0, -1, 16, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()}) {
        EXPECT_FALSE(asset.IsUpgrageLvl(position)) << position;
    }
}

// Builds a complete asset with all 15 fields set alike. Tests then remove, change or add one key,
// so that exactly one thing is wrong.
nlohmann::json flagsJson(bool value) {
    nlohmann::json json = nlohmann::json::object();
    for (int i = 1; i <= 15; ++i) {
        json["Level_" + std::to_string(i) + "_UpgradeOpen"] = value;
    }
    return json;
}

TEST(BiomSettingAsset, ReadingNamesTheSourceAndTheField) {
    struct Case {
        const char* what;
        nlohmann::json json;
        const char* message;
    };
    auto missing = flagsJson(false);
    missing.erase("Level_7_UpgradeOpen");
    auto wrongType = flagsJson(false);
    // A number is not taken as a flag, not even 1 for true.
    wrongType["Level_4_UpgradeOpen"] = 1;
    auto unknown = flagsJson(false);
    unknown["Level_16_UpgradeOpen"] = true;
    const Case cases[] = {
        {"missing", missing, "Biom_x: field \"Level_7_UpgradeOpen\" is missing"},
        {"type", wrongType, "Biom_x: field \"Level_4_UpgradeOpen\" must be true or false"},
        {"unknown", unknown, "Biom_x: unknown field \"Level_16_UpgradeOpen\""},
        {"array", nlohmann::json::array(), "Biom_x: a biome setting must be a JSON object"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(BiomSettingScriptableObject::fromJson(c.json, "Biom_x", error)) << c.what;
        // The whole text is compared, so rewording a message in the reader means changing it here
        // as well.
        EXPECT_EQ(error, c.message) << c.what;
    }
    std::string error;
    const auto ok = BiomSettingScriptableObject::fromJson(flagsJson(true), "Biom_x", error);
    ASSERT_TRUE(ok) << error;
    EXPECT_EQ(ok->countUpgradesUpTo(15), 15);
}

TEST(BiomSettingAsset, BrokenOrMissingFilesAreReportedByName) {
    sagebrush::test::TempDir dir;
    const auto broken = dir.path() / "Broken.json";
    // The text breaks off inside the word true, so the file opens but cannot be parsed.
    std::ofstream(broken) << "{\"Level_1_UpgradeOpen\": tru";
    std::string error;
    EXPECT_FALSE(BiomSettingScriptableObject::loadFile(broken, error));
    EXPECT_NE(error.find("Broken.json: not valid JSON"), std::string::npos) << error;
    EXPECT_FALSE(BiomSettingScriptableObject::loadFile(dir.path() / "Absent.json", error));
    EXPECT_NE(error.find("Absent.json: cannot open"), std::string::npos) << error;
}

TEST(BiomSettingContent, ShippedBiomesLoadAndGiveTheGameEnoughUpgradeWindows) {
    std::vector<BiomSettingScriptableObject> bioms;
    for (int i = 1; i <= 5; ++i) {
        std::string error;
        const auto file = sagebrush::test::contentDir() / "tables/biomes" / ("Biom_" + std::to_string(i) + ".json");
        auto biom = BiomSettingScriptableObject::loadFile(file, error);
        // Fatal because the value is dereferenced on the next line.
        ASSERT_TRUE(biom) << error;
        bioms.push_back(*biom);
    }
    BiomSetting biom;
    std::string error;
    ASSERT_TRUE(biom.setSettingBioms(bioms, error)) << error;
    // The price table has 23 rows; the first windows must come early enough for a player to see them.
    EXPECT_GE(biom.GetUpgradeCount(15), 1);
    // 120 levels are eight blocks, which read assets 0, 2, 3, 4, 2, 3, 4 and 2. Biom_2, at index
    // 1, adds nothing to this count, and Biom_1 counts once.
    EXPECT_GE(biom.GetUpgradeCount(120), 23);
}

TEST(BiomSettingField, AuthoredListIsCheckedWhileTheSceneLoads) {
    engine::FieldReadContext context;
    context.file = "scenes/Loader.json";
    context.object = "BiomSetting";
    context.field = "_settingBioms";
    std::vector<BiomSettingScriptableObject> out;

    const nlohmann::json tooFew = nlohmann::json::array({flagsJson(false), flagsJson(true)});
    try {
        engine::FieldCodec<std::vector<BiomSettingScriptableObject>>::read(tooFew, out, context);
        // FAIL returns from the test at once, so the reads further down are not reached if the
        // short list gets through.
        FAIL() << "two biome settings were accepted";
    } catch (const engine::ContentError& error) {
        EXPECT_EQ(error.file(), "scenes/Loader.json");
        EXPECT_EQ(error.field(), "_settingBioms");
        EXPECT_NE(std::string(error.what()).find("at least 3"), std::string::npos) << error.what();
    }

    auto bad = flagsJson(false);
    bad.erase("Level_2_UpgradeOpen");
    // The faulty entry is the second of three, so the count rule is met and the message calls it
    // "entry 1", counting from 0.
    const nlohmann::json withBadEntry = nlohmann::json::array({flagsJson(false), bad, flagsJson(true)});
    try {
        engine::FieldCodec<std::vector<BiomSettingScriptableObject>>::read(withBadEntry, out, context);
        FAIL() << "an incomplete biome setting was accepted";
    } catch (const engine::ContentError& error) {
        EXPECT_NE(std::string(error.what()).find("entry 1: field \"Level_2_UpgradeOpen\" is missing"),
                  std::string::npos)
            << error.what();
    }
    EXPECT_TRUE(out.empty()) << "a refused list leaves the field as it was";

    // Text entries name tables by path, and a path that climbs out of the folder must be refused.
    // There are three entries, so the refusal does not come from the count rule.
    const nlohmann::json unsafe = nlohmann::json::array({"../secrets", "a", "b"});
    EXPECT_THROW(engine::FieldCodec<std::vector<BiomSettingScriptableObject>>::read(unsafe, out, context),
                 engine::ContentError);

    // Entries may also be whole objects instead of paths. Only the middle one has its flags set,
    // so the last check also shows that the order is kept.
    const nlohmann::json inlineThree = nlohmann::json::array({flagsJson(false), flagsJson(true), flagsJson(false)});
    engine::FieldCodec<std::vector<BiomSettingScriptableObject>>::read(inlineThree, out, context);
    ASSERT_EQ(out.size(), 3u);
    EXPECT_TRUE(out[1].IsUpgrageLvl(9));
}

} // namespace
} // namespace game
