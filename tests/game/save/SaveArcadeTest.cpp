/*
 * Pins the binary form of SaveArcade in both directions: stored files are decoded and inspected,
 * and records are encoded and compared with stored bytes or read back. Byte comparison catches a
 * mistake that the encoder and decoder share, which a round trip alone would let through. Besides
 * plain values, the checks cover object identity, null entries inside lists and enumeration values
 * without a name. The last cases cover filling the upgrade list and refusing a file that holds
 * another record.
 */
#include "game/save/SaveArcade.h"

#include <fstream>
#include <iterator>

#include <gtest/gtest.h>

#include "support/RecordSamples.h"
#include "support/TestPaths.h"

namespace {

using game::SaveArcade;
using sagebrush::test::describe;

// Reads the whole file, in binary mode so that no line-end translation alters the bytes. A file
// that can't be opened gives an empty vector, so the failure shows in the caller's decode or byte
// comparison, not here.
std::vector<std::uint8_t> fixture(const std::string& name = "arcade-default.bin") {
    std::ifstream in(sagebrush::test::testFile("game/save/fixtures/" + name), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(SaveArcade, FixtureReadsAsDefaults) {
    const auto decoded = SaveArcade::decode(fixture());
    ASSERT_TRUE(decoded.ok()) << decoded.error;
    const SaveArcade& a = *decoded.value;
    // Descriptions are compared because the lists hold pointers, and comparing those directly
    // would compare addresses instead of contents.
    EXPECT_EQ(describe(a), describe(SaveArcade{}));
    EXPECT_TRUE(a.FirstLoad);
    EXPECT_FALSE(a.Quests.has_value()) << "quests are null until the chain first saves";
    EXPECT_EQ(a.TempSeller, nullptr);
    // Fatal on purpose: the next line dereferences HeroUpgrade, which is undefined when the
    // optional is empty.
    ASSERT_TRUE(a.ToolsOpen && a.Builds && a.HeroUpgrade && a.SaveResursToWin);
    EXPECT_TRUE(a.HeroUpgrade->empty());
    EXPECT_EQ(a.CountWinLevelmain, 0);
}

TEST(SaveArcade, DefaultRecordWritesTheFixtureBytes) {
    const auto encoded = SaveArcade{}.encode();
    ASSERT_TRUE(encoded.ok()) << encoded.error;
    EXPECT_EQ(encoded.bytes, fixture());
}

// Every kind of record, written by the platform: enumerations sit inline where they are held, and the
// trader's offer is one object with its place's offer.
TEST(SaveArcade, FilledFileOfThePlatformRewritesByteForByte) {
    using game::BlackSmitDataSave;
    using game::BuildSave;
    using game::ResursTypeEnum;
    const auto bytes = fixture("arcade-filled.bin");
    const auto decoded = SaveArcade::decode(bytes);
    ASSERT_TRUE(decoded.ok()) << decoded.error;
    const SaveArcade& a = *decoded.value;
    // AXE and PICK occur twice and NONE once, so the list must keep its order, its duplicates and
    // its NONE entry.
    EXPECT_EQ(*a.ToolsOpen, (std::vector{BlackSmitDataSave::ToolsTypeEnum::AXE, BlackSmitDataSave::ToolsTypeEnum::PICK,
                                         BlackSmitDataSave::ToolsTypeEnum::AXE, BlackSmitDataSave::ToolsTypeEnum::PICK,
                                         BlackSmitDataSave::ToolsTypeEnum::NONE}));
    // Stops here on a wrong size, since the checks below index entries 0 to 6 directly.
    ASSERT_EQ(a.Builds->size(), 7u);
    const BuildSave& place = *(*a.Builds)[0];
    EXPECT_EQ(place.BuildType, BuildSave::BuildTypeEnum::place);
    EXPECT_EQ(*(*place.ResursNeed)[1], game::ResursDataSave(ResursTypeEnum::arcadeMoney, 200));
    // The expected bonus is built in a lambda because CanShow is changed after construction.
    EXPECT_EQ(*(*a.Builds)[3]->FreeAdsBtnData, [] {
        game::FreeAdsBtnDataSave bonus(ResursTypeEnum::woodBoard, 3, 60.0f);
        bonus.CanShow = false;
        return bonus;
    }());
    EXPECT_EQ((*a.Builds)[4]->BuildType, BuildSave::BuildTypeEnum::blackSmit);
    EXPECT_FALSE((*a.Builds)[5]->NameBuild.has_value());
    // A null place is still an entry: it counts towards the size of 7 and must not be dropped.
    EXPECT_EQ((*a.Builds)[6], nullptr);
    EXPECT_EQ((*a.HeroUpgrade)[2]->Type, game::UpgrateType::Speed);
    ASSERT_EQ(a.Quests->size(), 3u);
    EXPECT_EQ((*a.Quests)[0]->QuestDependencType, game::QuestData::QuestDependencTypeEnum::WAIT_TIME);
    EXPECT_EQ((*a.Quests)[1]->QuestType, game::QuestData::QuestTypeEnum::UPGRADE_LEVEL);
    EXPECT_EQ((*a.Quests)[1]->NeedToComplited, nullptr);
    ASSERT_NE(a.TempSeller, nullptr);
    EXPECT_EQ(a.TempSeller->Tool, BlackSmitDataSave::ToolsTypeEnum::PICK);
    EXPECT_EQ(a.TempSeller->GetBlackSmitData(), place.BlackSmitData) << "one offer object";
    EXPECT_EQ(a.CountWinLevelmain, 3);

    const auto encoded = a.encode();
    ASSERT_TRUE(encoded.ok()) << encoded.error;
    // Sizes are compared first so that a length mismatch is reported as two plain numbers beside
    // the byte dump.
    EXPECT_EQ(encoded.bytes.size(), bytes.size());
    EXPECT_EQ(encoded.bytes, bytes);
}

TEST(SaveArcade, FullRecordRoundTripsWithSharedObjectsShared) {
    const SaveArcade full = sagebrush::test::fullSaveArcade();
    const auto encoded = full.encode();
    ASSERT_TRUE(encoded.ok()) << encoded.error;
    const auto decoded = SaveArcade::decode(encoded.bytes);
    ASSERT_TRUE(decoded.ok()) << decoded.error;
    const SaveArcade& a = *decoded.value;
    EXPECT_EQ(describe(a), describe(full));
    // The trader's offer and the blacksmith entry's offer are one object again after the read.
    ASSERT_NE(a.TempSeller, nullptr);
    EXPECT_EQ(a.TempSeller->GetBlackSmitData(), (*a.Builds)[5]->BlackSmitData);
    // The counterpart of the check above: entry 12 has an offer of its own, so a reader that
    // merged separate offers would fail here.
    EXPECT_NE((*a.Builds)[12]->BlackSmitData, (*a.Builds)[5]->BlackSmitData);
    EXPECT_EQ(a.Builds->back(), nullptr);
    EXPECT_FALSE((*a.Builds)[0]->ResursNeed.has_value());
    EXPECT_FALSE((*a.Quests)[1]->TextItemForComplited.has_value());
}

TEST(SaveArcade, EnumerationValuesOutsideTheirNamesSurvive) {
    SaveArcade a;
    // Finding this value with front() after the read relies on the default list being empty.
    a.ToolsOpen->push_back(static_cast<game::BlackSmitDataSave::ToolsTypeEnum>(9));
    // A negative value also shows that the sign survives the trip through the file.
    a.SaveResursToWin->push_back(std::make_shared<game::ResursDataSave>(static_cast<game::ResursTypeEnum>(-2), 4));
    const auto decoded = SaveArcade::decode(a.encode().bytes);
    ASSERT_TRUE(decoded.ok()) << decoded.error;
    EXPECT_EQ(static_cast<int>(decoded.value->ToolsOpen->front()), 9);
    EXPECT_EQ(static_cast<int>(decoded.value->SaveResursToWin->front()->Type), -2);
}

// fillHeroUpgrade returns true when it builds the four entries, each at level 1, and false when
// the list already has entries. An empty list and a null one both count as not yet filled.
TEST(SaveArcade, FirstLoadFillsTheUpgradeListInOrder) {
    SaveArcade a;
    EXPECT_TRUE(a.fillHeroUpgrade());
    ASSERT_EQ(a.HeroUpgrade->size(), 4u);
    const game::UpgrateType order[] = {game::UpgrateType::Weapon, game::UpgrateType::BackPack, game::UpgrateType::Speed,
                                       game::UpgrateType::Tools};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ((*a.HeroUpgrade)[i]->Type, order[i]);
        EXPECT_EQ((*a.HeroUpgrade)[i]->Level, 1);
    }
    (*a.HeroUpgrade)[0]->Level = 3;
    EXPECT_FALSE(a.fillHeroUpgrade()) << "a filled list is kept";
    // Level was raised to 3 before the second call, so a refill would show up here as 1.
    EXPECT_EQ((*a.HeroUpgrade)[0]->Level, 3);

    SaveArcade missing;
    missing.HeroUpgrade.reset();
    EXPECT_TRUE(missing.fillHeroUpgrade());
    EXPECT_EQ(missing.HeroUpgrade->size(), 4u);
}

TEST(SaveArcade, SaveRecordIsNotAnArcadeRecord) {
    // A well-formed file that Save accepts, so the refusal has to come from the record's type and
    // not from damaged bytes.
    std::ifstream in(sagebrush::test::testFile("game/save/fixtures/save-default.bin"), std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const auto decoded = SaveArcade::decode(bytes);
    EXPECT_FALSE(decoded.ok());
    EXPECT_FALSE(decoded.error.empty());
}

} // namespace
