/*
 * Pins how Save is read from and written to the platform's binary serialization format. Stored
 * files fix the exact bytes, round trips cover the remaining values, and the nrbf reader and
 * writer are used directly where the stored graph itself has to be inspected or altered. Null and
 * empty are treated as different values throughout, for arrays, lists and texts. The second half
 * shows that decoding is strict: an altered, foreign or shortened file gives an error with a text,
 * not a partly filled record.
 */
#include "game/save/Save.h"

#include <fstream>
#include <iterator>

#include <gtest/gtest.h>

#include "nrbf/Reader.h"
#include "nrbf/Writer.h"
#include "support/RecordSamples.h"
#include "support/TestPaths.h"

namespace {

using game::Save;
using sagebrush::test::describe;

// An unreadable file gives an empty vector. Decoding zero bytes is an error, as the truncation
// cases show, so a missing fixture can't pass as a default record.
std::vector<std::uint8_t> fixture(const std::string& name) {
    std::ifstream in(sagebrush::test::testFile("game/save/fixtures/" + name), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(Save, FixtureReadsAsDefaults) {
    const auto decoded = Save::decode(fixture("save-default.bin"));
    ASSERT_TRUE(decoded.ok()) << decoded.error;
    // The description and operator== are both checked, so that a field left out of one of them can
    // still be caught by the other.
    EXPECT_EQ(describe(*decoded.value), describe(Save{}));
    EXPECT_EQ(*decoded.value, Save{});
    // The defaults the level relies on, spelled out against the file the platform wrote.
    EXPECT_EQ(decoded.value->currLevel, 1);
    EXPECT_EQ(decoded.value->currFace, -1);
    EXPECT_EQ(decoded.value->SlowBulletCinemaCountLevelShot, -1);
    EXPECT_EQ(decoded.value->multiMoney, 5.0f);
    EXPECT_EQ(decoded.value->aimSpeed, 30.0f);
    EXPECT_EQ(decoded.value->openSkinPers->size(), 12u);
    EXPECT_EQ(decoded.value->openSkinFace->size(), 6u);
    EXPECT_EQ(decoded.value->timeToCloseStar, std::string());
    EXPECT_TRUE(decoded.value->queueBandle->empty());
}

// Together with the read above this ties each direction to the stored file by itself. A mistake
// made alike in encode and decode would survive a round trip but not this comparison.
TEST(Save, DefaultRecordWritesTheFixtureBytes) {
    const auto encoded = Save{}.encode();
    ASSERT_TRUE(encoded.ok()) << encoded.error;
    EXPECT_EQ(encoded.bytes, fixture("save-default.bin"));
}

TEST(Save, FilledFileOfThePlatformRewritesByteForByte) {
    const auto bytes = fixture("save-filled.bin");
    const auto decoded = Save::decode(bytes);
    ASSERT_TRUE(decoded.ok()) << decoded.error;
    const Save& s = *decoded.value;
    // The largest Int32, so a reader that narrowed the level would show it here.
    EXPECT_EQ(s.currLevel, 2147483647);
    // "skin,3" stands in the queue twice and the entries aren't sorted: order and duplicates are
    // part of the saved value.
    EXPECT_EQ(*s.queueBandle, (std::vector<std::string>{"skin,3", "money,500", "rifle,12", "skin,3", "rifle,17"}));
    ASSERT_EQ(s.SlowBulletSaveData->size(), 3u);
    EXPECT_EQ((*s.SlowBulletSaveData)[1], game::SlowBulletDescription(2, 14, "SlowBullet_2"));
    EXPECT_FALSE((*s.SlowBulletSaveData)[2].NameScreen.has_value());
    // This array is null while openSkinFace below is present but empty. Rewriting the same bytes
    // is possible only if the record keeps the two apart.
    EXPECT_FALSE(s.openSkinPersThreeSlot.has_value());
    EXPECT_TRUE(s.openSkinFace && s.openSkinFace->empty());
    EXPECT_FALSE(s.lastCostUpdata.has_value());
    EXPECT_EQ(s.multiMoney, 17.5f);
    const auto encoded = s.encode();
    ASSERT_TRUE(encoded.ok()) << encoded.error;
    EXPECT_EQ(encoded.bytes, bytes);
}

TEST(Save, FullRecordRoundTrips) {
    const Save full = sagebrush::test::fullSave();
    const auto encoded = full.encode();
    ASSERT_TRUE(encoded.ok()) << encoded.error;
    const auto decoded = Save::decode(encoded.bytes);
    ASSERT_TRUE(decoded.ok()) << decoded.error;
    EXPECT_EQ(describe(*decoded.value), describe(full));
    EXPECT_EQ(*decoded.value, full);
    EXPECT_FALSE(decoded.value->openSkinPersThreeSlot.has_value()) << "a null array must not come back empty";
    EXPECT_FALSE(decoded.value->lastCostUpdata.has_value()) << "a null text must not come back empty";
}

TEST(Save, EmptyArraysAndTextsStayDistinctFromNull) {
    Save save;
    // One array is made empty while the queue, the bullet list and a text are made null, so a
    // reader that turned either state into the other would break the equality below.
    save.openSkinFace = std::vector<bool>();
    save.queueBandle = std::nullopt;
    save.SlowBulletSaveData = std::nullopt;
    save.timeToCloseStar = std::nullopt;
    const auto decoded = Save::decode(save.encode().bytes);
    ASSERT_TRUE(decoded.ok()) << decoded.error;
    EXPECT_EQ(*decoded.value, save);
    ASSERT_TRUE(decoded.value->openSkinFace.has_value());
    EXPECT_TRUE(decoded.value->openSkinFace->empty());
}

TEST(Save, ListsAreWrittenWithThePlatformsGrowthAndReadBySize) {
    Save save;
    save.queueBandle = std::vector<std::string>{"skin,1", "skin,5", "rifle,1", "skin,11", "rifle,2"};
    const auto encoded = save.encode();
    nrbf::ReadOptions options;
    // The raw reader is given the classes that Save is made of, so the graph can be walked without
    // turning it into a record.
    options.acceptedClasses = game::record::acceptedClasses<Save>();
    const auto graph = nrbf::read(encoded.bytes, options);
    ASSERT_TRUE(graph.ok()) << graph.error;
    const auto list = graph.root.asClass()->getClass("queueBandle");
    EXPECT_EQ(list->className, "System.Collections.ArrayList");
    // The first add gives a capacity of 4 and the fifth doubles it to 8, leaving three spare slots
    // after the five entries.
    EXPECT_EQ(list->getArray("_items")->items.size(), 8u) << "five adds grow an empty list to 4, then 8";
    EXPECT_EQ(list->getInt32("_size"), 5);
    // The reader has to stop at _size: going by the length of _items would return eight entries
    // instead of five.
    EXPECT_EQ(*Save::decode(encoded.bytes).value->queueBandle, *save.queueBandle);
}

// Graph edits that a strict reader must refuse, each naming where it stopped.
TEST(Save, StrictReadRefusesWhatIsNotASave) {
    const auto bytes = fixture("save-default.bin");
    nrbf::ReadOptions options;
    options.acceptedClasses = game::record::acceptedClasses<Save>();

    // One row edits the graph of a good file, and message is the text that the decode error must
    // contain.
    struct Case {
        const char* name;
        std::function<void(nrbf::ClassObject&)> edit;
        const char* message;
    };
    const std::vector<Case> cases = {
        {"int as text",
         [](nrbf::ClassObject& s) {
             s.member("money") = nrbf::Value("12");
             // The declared type is changed along with the value so that the graph can still be
             // written. The refusal then comes from decoding the record, not from the writer.
             s.memberTypes[*s.indexOf("money")] = nrbf::MemberType::ofString();
         },
         "Save.money: expected Int32, found String"},
        {"missing member",
         [](nrbf::ClassObject& s) {
             // The index is looked up once, before the names change. Names, types and values are
             // parallel lists, so the same position has to go from all three or the later members
             // would shift against each other.
             const auto at = *s.indexOf("heroDamage");
             s.memberNames.erase(s.memberNames.begin() + static_cast<std::ptrdiff_t>(at));
             s.memberTypes.erase(s.memberTypes.begin() + static_cast<std::ptrdiff_t>(at));
             s.values.erase(s.values.begin() + static_cast<std::ptrdiff_t>(at));
         },
         "Save.heroDamage"},
        {"list size past its items",
         [](nrbf::ClassObject& s) {
             // The fixture's queue is empty, so a size of 3 claims entries that aren't there.
             s.member("queueBandle").asClass()->member("_size") = nrbf::Value(std::int32_t{3});
         },
         "Save.queueBandle._size"},
        {"null queue entry",
         [](nrbf::ClassObject& s) {
             auto list = s.member("queueBandle").asClass();
             list->member("_items") = nrbf::ArrayObject::objects({nrbf::Value("skin,1"), nrbf::Value()});
             // A size of 2 places the null inside the counted range. Past the size it would be
             // spare capacity, as in the growth case above, and not an entry.
             list->member("_size") = nrbf::Value(std::int32_t{2});
         },
         "Save.queueBandle[1]"},
    };
    for (const Case& c : cases) {
        // Read anew for each case because edit changes the graph in place.
        auto graph = nrbf::read(bytes, options);
        ASSERT_TRUE(graph.ok()) << graph.error;
        c.edit(*graph.root.asClass());
        const auto written = nrbf::write(graph.root);
        // Fatal, so a graph that couldn't be written isn't mistaken for a refusal by decode.
        ASSERT_TRUE(written.ok()) << c.name << ": " << written.error;
        const auto decoded = Save::decode(written.bytes);
        EXPECT_FALSE(decoded.ok()) << c.name;
        // A substring is enough, which leaves the decoder free to put more text around the member
        // path.
        EXPECT_NE(decoded.error.find(c.message), std::string::npos) << c.name << ": " << decoded.error;
    }
}

TEST(Save, ForeignAndTruncatedFilesAreErrors) {
    // This file is intact but holds the arcade record, so the record's type is what gets it
    // refused.
    const auto arcade = Save::decode(fixture("arcade-default.bin"));
    EXPECT_FALSE(arcade.ok());
    EXPECT_FALSE(arcade.error.empty());

    auto bytes = fixture("save-default.bin");
    // The cuts range from an empty file to one lacking just its last byte. The last cut shows that
    // the end of the stream is required too, even when nearly everything has arrived.
    for (const std::size_t keep : {std::size_t{0}, std::size_t{17}, bytes.size() / 2, bytes.size() - 1}) {
        const std::vector<std::uint8_t> cut(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(keep));
        const auto decoded = Save::decode(cut);
        EXPECT_FALSE(decoded.ok()) << "kept " << keep << " bytes";
        EXPECT_FALSE(decoded.error.empty());
    }
}

} // namespace
