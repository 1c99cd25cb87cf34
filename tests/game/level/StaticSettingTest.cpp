/*
 * Checks the game's number rules: which scene a level plays, gift box percentages, upgrade prices,
 * money rewards, the order of prizes and the tablet test. They are mostly plain functions of their
 * arguments, so the tests feed them values at the edges, where a loop restarts, a table ends or an
 * int would overflow. Prices are the exception, since each result is handed back as the stored
 * pair for the next call. The last test runs two engines in turn to check that run-time values do
 * not outlive a run.
 */
#include "game/level/StaticSetting.h"
#include "engine/Engine.h"
#include "game/level/BiomSetting.h"

#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

namespace game {
namespace {

constexpr int IntMax = std::numeric_limits<int>::max();
constexpr int IntMin = std::numeric_limits<int>::min();

TEST(StaticSettingLevels, LoopCountAndSceneIndexAtTheLoopEdges) {
    struct Case {
        int level;
        int loop;
        int scene;
    };
    // Levels 1 to 75 play their own scene; after that the 45 scenes 31 to 75 repeat. Level 200 is
    // 124 past level 76, and 124 % 45 = 34, so it plays scene 31 + 34 = 65 in loop 4.
    const Case cases[] = {{1, 1, 1},    {75, 1, 75},  {76, 2, 31},  {120, 2, 75},
                          {121, 3, 31}, {165, 3, 75}, {166, 4, 31}, {200, 4, 65}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        EXPECT_EQ(StaticSetting::getLoopCount(c.level), c.loop);
        EXPECT_EQ(StaticSetting::GetLoopCountArcade(c.level), c.loop);
        EXPECT_EQ(StaticSetting::sceneIndexForLevel(c.level), c.scene);
    }
}

TEST(StaticSettingLevels, HugeAndNonPositiveLevelsStayInRange) {
    // Matches the subtract-while-above rule without looping or overflowing.
    const int expectedScene = 31 + (IntMax - 76) % 45;
    EXPECT_EQ(StaticSetting::sceneIndexForLevel(IntMax), expectedScene);
    // The count is 1 plus the levels past 75 divided by 45, rounded up by adding 44 first: 120
    // gives 1 + 89 / 45 = 2 and 121 gives 1 + 90 / 45 = 3. Subtracting before adding keeps the sum
    // inside int.
    EXPECT_EQ(StaticSetting::getLoopCount(IntMax), 1 + (IntMax - 75 + 44) / 45);
    EXPECT_EQ(StaticSetting::GetLoopCountCurve(IntMax), 1 + (IntMax - 11 + 10) / 11);
    EXPECT_EQ(StaticSetting::getCurrLevelUpdate(IntMax), (IntMax - 1) % 4 + 1);

    // Level 0 would be the loader and negative levels no scene at all.
    EXPECT_EQ(StaticSetting::sceneIndexForLevel(0), 1);
    EXPECT_EQ(StaticSetting::sceneIndexForLevel(IntMin), 1);
    EXPECT_EQ(StaticSetting::getLoopCount(IntMin), 1);
}

TEST(StaticSettingLevels, CurveLoopAndUpdatePeriod) {
    EXPECT_EQ(StaticSetting::GetLoopCountCurve(1), 1);
    EXPECT_EQ(StaticSetting::GetLoopCountCurve(11), 1);
    // Curved loops are 11 levels long from the start, with no first stretch that is played only
    // once: 12 opens loop 2 and 23 opens loop 3.
    EXPECT_EQ(StaticSetting::GetLoopCountCurve(12), 2);
    EXPECT_EQ(StaticSetting::GetLoopCountCurve(22), 2);
    EXPECT_EQ(StaticSetting::GetLoopCountCurve(23), 3);

    // The update number runs from 1 to 4 and starts again, so level 5 is back at 1.
    const int updates[] = {1, 2, 3, 4, 1, 2, 3, 4, 1};
    for (int level = 1; level <= 9; ++level) {
        EXPECT_EQ(StaticSetting::getCurrLevelUpdate(level), updates[level - 1]) << level;
    }
}

TEST(StaticSettingGiftBox, PercentFromTheRowOfTheLevelPosition) {
    struct Case {
        int level;
        const char* startOrEnd;
        int percent;
    };
    // The rows repeat every 15 levels: 18 reads row 3, 30 reads row 15 and 31 reads row 1 again. A
    // word other than "start" is read as the end, so "anything" gives row 7 its end value of 25.
    const Case cases[] = {{1, "start", 0},  {1, "end", 33},     {3, "end", 100},   {10, "start", 75},
                          {15, "end", 100}, {15, "start", 80},  {18, "start", 66}, {30, "end", 100},
                          {31, "end", 33},  {7, "anything", 25}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.level) + " " + c.startOrEnd);
        EXPECT_EQ(StaticSetting::getCurrLevelFilBoxProcent(c.level, c.startOrEnd, false), c.percent);
    }
}

TEST(StaticSettingGiftBox, CurvedBulletAndNonPositiveLevelsGiveZero) {
    // Without the curved flag these levels end at 33 or 100 percent, so the zeros come from the
    // flag alone.
    for (const int level : {1, 3, 15, 18}) {
        EXPECT_EQ(StaticSetting::getCurrLevelFilBoxProcent(level, "end", true), 0) << level;
    }
    // Row 0 has no percent fields.
    for (const int level : {0, -1, -15, IntMin}) {
        EXPECT_EQ(StaticSetting::getCurrLevelFilBoxProcent(level, "end", false), 0) << level;
        EXPECT_EQ(StaticSetting::getCurrLevelFilBoxProcent(level, "start", false), 0) << level;
    }
    EXPECT_EQ(StaticSetting::getCurrLevelFilBoxProcent(IntMax, "end", false), 25); // position 7
}

TEST(StaticSettingCost, TableRowsCarryThePreviousPrice) {
    const auto first = StaticSetting::costUpdateFor(1, "", "");
    EXPECT_EQ(first.current, "700");
    EXPECT_EQ(first.previous, "0");
    // Inside the table the stored texts are ignored: 99 and 98 leave no trace in the result.
    const auto third = StaticSetting::costUpdateFor(3, "99", "98");
    EXPECT_EQ(third.current, "1730");
    EXPECT_EQ(third.previous, "850");
    const auto last = StaticSetting::costUpdateFor(23, "", "");
    EXPECT_EQ(last.current, "18180");
    EXPECT_EQ(last.previous, "16810");
}

TEST(StaticSettingCost, PastTheTableEachCallAdvancesTheStoredPair) {
    auto cost = StaticSetting::costUpdateFor(23, "", "");
    // Past the table the next price is the current one plus the last increase: 18180 + (18180 -
    // 16810) = 19550. The stored pair decides and not the count, so the second call with 24 moves
    // on again to 20920.
    cost = StaticSetting::costUpdateFor(24, cost.current, cost.previous);
    EXPECT_EQ(cost.current, "19550");
    EXPECT_EQ(cost.previous, "18180");
    cost = StaticSetting::costUpdateFor(24, cost.current, cost.previous);
    EXPECT_EQ(cost.current, "20920");
    EXPECT_EQ(cost.previous, "19550");
    // Count 0 advances too once a price is stored.
    cost = StaticSetting::costUpdateFor(0, "850", "700");
    EXPECT_EQ(cost.current, "1000");
    EXPECT_EQ(cost.previous, "850");
}

TEST(StaticSettingCost, MissingOrBrokenStoredPricesFallBackToTheTable) {
    struct Case {
        int count;
        const char* current;
        const char* previous;
        const char* expectCurrent;
        const char* expectPrevious;
    };
    // When the stored pair cannot be used, the count picks the fallback: 0 or less gives the first
    // row, and a count past the table gives the price right after the last row. That is why 30
    // gives the same result as 24.
    const Case cases[] = {
        {0, "", "", "700", "0"}, // no window counted yet and nothing stored
        {-3, "", "", "700", "0"},
        {0, "abc", "12", "700", "0"},   // a record whose price texts do not read
        {24, "", "", "19550", "18180"}, // continue the table after its last row
        {30, "12x", "5", "19550", "18180"},
        {24, "99999999999", "1", "19550", "18180"}, // out of int range reads as broken, not as a wrapped value
        {24, " 19550 ", "18180", "20920", "19550"}, // blanks around the number are fine
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.count) + " '" + c.current + "' '" + c.previous + "'");
        const auto cost = StaticSetting::costUpdateFor(c.count, c.current, c.previous);
        EXPECT_EQ(cost.current, c.expectCurrent);
        EXPECT_EQ(cost.previous, c.expectPrevious);
    }
}

TEST(StaticSettingCost, HugeStoredPricesSaturateInsteadOfWrapping) {
    const std::string max = std::to_string(IntMax);
    // The next price would be twice the largest int, so it stays at that maximum instead of
    // turning negative.
    const auto cost = StaticSetting::costUpdateFor(24, max, "0");
    EXPECT_EQ(cost.current, max);
    EXPECT_EQ(cost.previous, max);
    // A falling pair from a hand-edited record does not produce a negative price.
    EXPECT_EQ(StaticSetting::costUpdateFor(24, "10", "1000").current, "0");
}

TEST(StaticSettingCost, GetCostUpdateCountsWindowsBeforeTheLevelAndStoresThePair) {
    // One flag for each of 15 positions, true where a window is shown. The three equal bioms below
    // cover 45 levels.
    std::array<bool, 15> flags{};
    flags[2] = flags[5] = flags[9] = flags[14] = true; // positions 3, 6, 10, 15
    BiomSetting biom;
    std::string error;
    ASSERT_TRUE(
        biom.setSettingBioms(std::vector<BiomSettingScriptableObject>(3, BiomSettingScriptableObject(flags)), error))
        << error;

    // Both strings are input and output: each call reads the pair left by the one before, so the
    // calls below depend on their order.
    std::string curr;
    std::string last;
    // The window after level 3 prices level 4: one window counted up to level 3.
    EXPECT_EQ(StaticSetting::getCostUpdate(4, biom, curr, last), "700");
    EXPECT_EQ(curr, "700");
    EXPECT_EQ(last, "0");
    // Levels 1 to 10 hold windows at 3, 6 and 10, so the count is 3 and the third table row
    // applies.
    EXPECT_EQ(StaticSetting::getCostUpdate(11, biom, curr, last), "1730");
    EXPECT_EQ(last, "850");
    // Level 1 counts nothing before it: the pair is advanced from what is stored.
    EXPECT_EQ(StaticSetting::getCostUpdate(1, biom, curr, last), "2610");
    EXPECT_EQ(last, "1730");
    // The lowest int must not upset the count of earlier levels; here it only matters that the
    // call returns.
    EXPECT_NO_FATAL_FAILURE((void)StaticSetting::getCostUpdate(IntMin, biom, curr, last));
}

TEST(StaticSettingReward, LevelRewardFromTheMultiplier) {
    // The part added to the base agrees with m * (m + 3) rounded up to a whole ten: 5 gives 40,
    // 5.5 gives 46.75 and so 50, and 10 gives 130.
    EXPECT_EQ(StaticSetting::getMoneyForLevel(100, 5.0f), 140);
    EXPECT_EQ(StaticSetting::getMoneyForLevel(100, 5.5f), 150);
    EXPECT_EQ(StaticSetting::getMoneyForLevel(0, 10.0f), 130);
    EXPECT_EQ(StaticSetting::getMoneyForLevel(0, 6.0f), 60); // 54 / 10 rounds up
}

TEST(StaticSettingReward, HugeMultiplierOrBaseSaturates) {
    // The multiplier grows by 0.5 per won level without bound.
    EXPECT_EQ(StaticSetting::getMoneyForLevel(100, 1.0e6f), IntMax);
    EXPECT_EQ(StaticSetting::getMoneyForLevel(100, std::numeric_limits<float>::infinity()), IntMax);
    EXPECT_EQ(StaticSetting::getMoneyForLevel(IntMax, 5.0f), IntMax);
    // NaN cannot be ordered or converted to a usable int, so the bonus is dropped and the base is
    // returned alone.
    EXPECT_EQ(StaticSetting::getMoneyForLevel(100, std::numeric_limits<float>::quiet_NaN()), 100);
}

TEST(StaticSettingReward, HeadShotPartFromRollAndHeadShots) {
    // The percentage is 5 per head shot, at most 40, plus the roll, and the result is cut down to
    // a whole number: 4 percent of 140 is 5.6 and gives 5.
    EXPECT_EQ(StaticSetting::getMoneyHeadShotForLevel(140, 0, 1), 1);
    EXPECT_EQ(StaticSetting::getMoneyHeadShotForLevel(140, 0, 4), 5);
    EXPECT_EQ(StaticSetting::getMoneyHeadShotForLevel(1000, 3, 2), 170); // 2 + 15 percent
    EXPECT_EQ(StaticSetting::getMoneyHeadShotForLevel(1000, 8, 1), 410); // capped at 40 + roll
    EXPECT_EQ(StaticSetting::getMoneyHeadShotForLevel(1000, 500, 4), 440);
    EXPECT_EQ(StaticSetting::getMoneyHeadShotForLevel(1000, -2, 3), 30); // negative head shots add nothing
    // IntMax times 5 would overflow, so the head shots have to be limited before they are
    // multiplied.
    EXPECT_EQ(StaticSetting::getMoneyHeadShotForLevel(1000, IntMax, 4), 440);
    EXPECT_EQ(StaticSetting::getMoneyHeadShotForLevel(1000, IntMin, 4), 40);
    // The expected value goes through float as well, because float cannot hold IntMax exactly and
    // whole-number arithmetic would give a slightly different result.
    EXPECT_EQ(StaticSetting::getMoneyHeadShotForLevel(IntMax, 8, 4),
              static_cast<int>(0.44f * static_cast<float>(IntMax)));
}

// Builds an ownership list in which only the given ids are true. The ids must lie below size,
// since the index is not checked.
std::vector<bool> ownedOnly(int size, std::initializer_list<int> ids) {
    std::vector<bool> flags(static_cast<std::size_t>(size), false);
    for (const int id : ids) {
        flags[static_cast<std::size_t>(id)] = true;
    }
    return flags;
}

TEST(StaticSettingPrizeQueue, PriorityPrizesThenAlternatingRiflesAndSkins) {
    const auto skin = ownedOnly(12, {0});
    const auto rifle = ownedOnly(12, {0});
    // Skins 1, 5 and 11 and rifle 1 come first, then rifles and skins take turns. Skin 5 is passed
    // over in its turn because it is already queued, and rifles 10 and 11 close the list once the
    // skins run out. That makes 22 entries, one for each prize not owned.
    const std::vector<std::string> expected = {"skin,1",  "skin,5",  "rifle,1",  "skin,11", "rifle,2", "skin,2",
                                               "rifle,3", "skin,3",  "rifle,4",  "skin,4",  "rifle,5", "skin,6",
                                               "rifle,6", "skin,7",  "rifle,7",  "skin,8",  "rifle,8", "skin,9",
                                               "rifle,9", "skin,10", "rifle,10", "rifle,11"};
    EXPECT_EQ(StaticSetting::getQueueBandle(skin, rifle), expected);
    EXPECT_EQ(skin, ownedOnly(12, {0})) << "inputs are copied";
}

TEST(StaticSettingPrizeQueue, OwnedPrizesAreSkippedAndSkinsFollowWhenRiflesRunOut) {
    std::vector<bool> rifle(12, true);
    const auto skin = ownedOnly(12, {0, 1, 2, 3, 4, 5, 6, 7, 8});
    // Skin 11 stays ahead of 9 and 10 because priority prizes go first, even when little else is
    // left.
    const std::vector<std::string> expected = {"skin,11", "skin,9", "skin,10"};
    EXPECT_EQ(StaticSetting::getQueueBandle(skin, rifle), expected);
    EXPECT_TRUE(StaticSetting::getQueueBandle(std::vector<bool>(12, true), rifle).empty());
}

TEST(StaticSettingPrizeQueue, ShortOrLongArraysOfferOnlyWhatTheyHold) {
    // A short array from an old or broken record must not offer ids it cannot grant.
    const std::vector<std::string> shortExpected = {"skin,1", "rifle,0", "skin,0", "skin,2"};
    EXPECT_EQ(StaticSetting::getQueueBandle(std::vector<bool>(3, false), std::vector<bool>(1, false)), shortExpected);
    const auto longQueue = StaticSetting::getQueueBandle(std::vector<bool>(20, true), std::vector<bool>(20, false));
    // All skins are owned and 20 rifles are free, yet the queue stops at the 12 ids from 0 to 11.
    EXPECT_EQ(longQueue.size(), 12u);
    EXPECT_EQ(longQueue.back(), "rifle,11");
    EXPECT_TRUE(StaticSetting::getQueueBandle({}, {}).empty());
}

TEST(StaticSettingPrizeQueue, SecondRifleArrayAppendsIdsFromTwelve) {
    std::vector<std::string> queue = {"skin,1"};
    auto& same = StaticSetting::addQueueBandleRiffle(ownedOnly(6, {1, 4}), queue);
    EXPECT_EQ(&same, &queue);
    // Index i of the second array becomes id 12 + i, so the owned entries 1 and 4 leave out 13 and
    // 16. New ids go behind what the queue already holds.
    const std::vector<std::string> expected = {"skin,1", "rifle,12", "rifle,14", "rifle,15", "rifle,17"};
    EXPECT_EQ(queue, expected);
    std::vector<std::string> fromLong;
    StaticSetting::addQueueBandleRiffle(std::vector<bool>(9, false), fromLong);
    // Only the first six entries count, so nine free ones still end at id 17.
    EXPECT_EQ(fromLong.size(), 6u);
    EXPECT_EQ(fromLong.back(), "rifle,17");
}

TEST(StaticSettingLayout, TabletIsWiderThanNineBySixteen) {
    // 1080 / 1920 is exactly 9 / 16, and the comparison is strict, so this is still a phone. 1536
    // / 2048 is 0.75 and counts as a tablet. A height of 0 gives false.
    EXPECT_FALSE(StaticSetting::isTable(1080, 1920));
    EXPECT_TRUE(StaticSetting::isTable(1536, 2048));
    EXPECT_TRUE(StaticSetting::isTable(1920, 1080));
    EXPECT_FALSE(StaticSetting::isTable(1080, 0));
    EXPECT_FALSE(StaticSetting::isTable(0, 0));
}

TEST(StaticSettingConstants, FileAndSceneNamesMatchTheShippedGame) {
    // Files and scenes are found by exact text, so changing a single letter here would point to
    // something else.
    EXPECT_EQ(StaticSetting::GameFileName, "sniper_relase");
    EXPECT_EQ(StaticSetting::ArcadeGameFileName, "arcede_relase");
    EXPECT_EQ(StaticSetting::ArcadeScreenName, "level_arcade_1");
    EXPECT_FALSE(StaticSetting::RunTime{}.DevMenuEnable) << "the developer switch is off";
}

TEST(StaticSettingRunTime, ValuesChangedInOneRunAreBackToTheirDefaultsInTheNext) {
    // Declared before the engines so that the folder outlives both of them.
    sagebrush::test::TempDir data;
    engine::EngineConfig config;
    config.contentFolder = sagebrush::test::contentDir();
    config.dataFolder = data.path();
    {
        // This engine lives in a block of its own, so it is gone before the next one is built with
        // the same configuration.
        engine::Engine run(config);
        StaticSetting::runTime().DevMenuEnable = true;
        StaticSetting::runTime().WaitToBack = 0.5f;
        EXPECT_TRUE(StaticSetting::runTime().DevMenuEnable);
    }
    engine::Engine next(config);
    EXPECT_FALSE(StaticSetting::runTime().DevMenuEnable);
    EXPECT_FLOAT_EQ(StaticSetting::runTime().WaitToBack, 0.1f);
}

} // namespace
} // namespace game
