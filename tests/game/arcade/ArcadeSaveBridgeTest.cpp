/*
 * Checks how won levels become rewards parked in the arcade's save record until the arcade pays
 * them out. SetArcadeCointWin is tested through a save file in a temporary directory, which is
 * read back after the calls, while parkWin is tested on records in memory. Each parked win adds
 * arcade money that depends on the level and head shots, plus 50 mainMoney and one MoneyCoin, and
 * parking stops at three wins.
 */
#include "game/arcade/ArcadeSaveBridge.h"

#include <fstream>
#include <iterator>

#include <gtest/gtest.h>

#include "game/save/ProgressFile.h"
#include "support/TestPaths.h"

namespace {

using game::ArcadeSaveBridge;
using game::ProgressFile;
using game::ResursTypeEnum;
using game::SaveArcade;

// Binary mode keeps the bytes free of newline translation, so two snapshots compare exactly. A
// file that cannot be opened gives an empty vector.
std::vector<std::uint8_t> bytesOf(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Returns -1 for a kind with no entry, which keeps it apart from an entry whose value is 0. The
// list and its entries must not be null.
std::int32_t parked(const SaveArcade& a, ResursTypeEnum type) {
    for (const auto& entry : *a.SaveResursToWin) {
        if (entry->Type == type) {
            return entry->Val;
        }
    }
    return -1;
}

TEST(ArcadeSaveBridge, ArcadeMoneyByLevelAndHeadShots) {
    struct Case {
        std::int32_t level, headShot, expected;
    };
    // Nine head shots change nothing at levels 1, 2 and 4, which pay 1, 3 and 4. At level 6 the
    // head shots themselves are paid, but never less than 1: 5 gives 5, while 0 and -3 give 1.
    const Case cases[] = {{-4, 9, 1}, {1, 9, 1}, {2, 9, 3}, {3, 0, 3},  {4, 9, 4},
                          {5, 0, 1},  {6, 0, 1}, {6, 5, 5}, {6, -3, 1}, {200, 12, 12}};
    for (const Case& c : cases) {
        EXPECT_EQ(ArcadeSaveBridge::arcadeMoneyForWin(c.level, c.headShot), c.expected)
            << "level " << c.level << ", head shots " << c.headShot;
    }
}

TEST(ArcadeSaveBridge, ParksAtMostThreeWins) {
    sagebrush::test::TempDir dir;
    const auto file = ProgressFile::arcadePath(dir.path());
    ArcadeSaveBridge::SetArcadeCointWin(dir.path(), 6, 5);
    auto a = ProgressFile::read<SaveArcade>(file).record;
    // Fatal on purpose, since the next lines index three entries.
    ASSERT_EQ(a.SaveResursToWin->size(), 3u);
    EXPECT_EQ((*a.SaveResursToWin)[0]->Type, ResursTypeEnum::arcadeMoney);
    EXPECT_EQ((*a.SaveResursToWin)[1]->Type, ResursTypeEnum::mainMoney);
    EXPECT_EQ((*a.SaveResursToWin)[2]->Type, ResursTypeEnum::MoneyCoin);
    EXPECT_EQ(parked(a, ResursTypeEnum::arcadeMoney), 5);
    EXPECT_EQ(parked(a, ResursTypeEnum::mainMoney), 50);
    EXPECT_EQ(parked(a, ResursTypeEnum::MoneyCoin), 1);
    EXPECT_EQ(a.CountWinLevelmain, 1);

    // The second and third wins pay 3 and 1 arcade money, which fills the limit before the
    // snapshot is taken.
    ArcadeSaveBridge::SetArcadeCointWin(dir.path(), 2, 0);
    ArcadeSaveBridge::SetArcadeCointWin(dir.path(), 7, 0);
    const auto threeParked = bytesOf(file);
    ArcadeSaveBridge::SetArcadeCointWin(dir.path(), 8, 30);
    EXPECT_EQ(bytesOf(file), threeParked) << "a fourth win changes nothing in the file";

    a = ProgressFile::read<SaveArcade>(file).record;
    EXPECT_EQ(a.CountWinLevelmain, 3);
    EXPECT_EQ(parked(a, ResursTypeEnum::arcadeMoney), 5 + 3 + 1);
    EXPECT_EQ(parked(a, ResursTypeEnum::mainMoney), 150);
    EXPECT_EQ(parked(a, ResursTypeEnum::MoneyCoin), 3);
}

TEST(ArcadeSaveBridge, AfterAPayOutTheEntriesAreReused) {
    SaveArcade a;
    ASSERT_TRUE(ArcadeSaveBridge::parkWin(a, 1, 0));
    // The arcade's pay-out: values back to 0, count back to 0, entries kept.
    for (auto& entry : *a.SaveResursToWin) {
        entry->Val = 0;
    }
    a.CountWinLevelmain = 0;
    ASSERT_TRUE(ArcadeSaveBridge::parkWin(a, 4, 0));
    // Three entries instead of six show that the second win found the old ones by type and added
    // to them.
    EXPECT_EQ(a.SaveResursToWin->size(), 3u);
    EXPECT_EQ(parked(a, ResursTypeEnum::arcadeMoney), 4);
    EXPECT_EQ(parked(a, ResursTypeEnum::mainMoney), 50);
}

TEST(ArcadeSaveBridge, DamagedRewardListIsMendedNotDropped) {
    SaveArcade a;
    // A null list, not an empty one: parkWin has to create it before adding entries.
    a.SaveResursToWin.reset();
    ASSERT_TRUE(ArcadeSaveBridge::parkWin(a, 1, 0));
    EXPECT_EQ(a.SaveResursToWin->size(), 3u);

    SaveArcade partial;
    // The one entry present is already at the largest value, so adding 50 would overflow. It must
    // stay at the maximum while the two absent kinds are added with 1 each.
    partial.SaveResursToWin->push_back(
        std::make_shared<game::ResursDataSave>(ResursTypeEnum::mainMoney, std::numeric_limits<std::int32_t>::max()));
    ASSERT_TRUE(ArcadeSaveBridge::parkWin(partial, 1, 0));
    EXPECT_EQ(parked(partial, ResursTypeEnum::mainMoney), std::numeric_limits<std::int32_t>::max()) << "saturates";
    EXPECT_EQ(parked(partial, ResursTypeEnum::arcadeMoney), 1);
    EXPECT_EQ(parked(partial, ResursTypeEnum::MoneyCoin), 1);
}

} // namespace
