/*
 * Holds the direct writer against the graph writer, and the direct reader against the generic
 * reader. saveCases and arcadeCases supply records and the fixtures supply whole files; writers
 * are compared by their bytes, readers by the record they return. The direct reader may decline a
 * file by returning no value, which the damage tests accept for changed bytes and demand for cut
 * files. What it may not do is return a record that differs from the generic reader's.
 */
#include "game/save/RecordWriter.h"

#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/save/RecordCodec.h"
#include "game/save/RecordReader.h"
#include "game/save/Save.h"
#include "game/save/SaveArcade.h"
#include "support/RecordSamples.h"
#include "support/TestPaths.h"

namespace {

using game::Save;
using game::SaveArcade;
using sagebrush::test::describe;
namespace record = game::record;

// A file that cannot be opened gives an empty vector and no error of its own.
std::vector<std::uint8_t> fixture(const std::string& name) {
    std::ifstream in(sagebrush::test::testFile("game/save/fixtures/" + name), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The graph writer's bytes for the record: what the files were written with before, matched to the platform's.
template <class T> std::vector<std::uint8_t> throughGraph(const T& value) {
    // Two steps: ValueWriter turns the record into a graph, and encodeGraph turns the graph into
    // bytes. An error is recorded without stopping, so the caller's byte comparison still runs.
    const record::EncodeResult encoded = record::encodeGraph(record::ValueWriter{}.record(value));
    EXPECT_TRUE(encoded.ok()) << encoded.error;
    return encoded.bytes;
}

// Goes through the generic reader, so the cases do not lean on the direct reader they are used to
// test. A failed decode is recorded and a default record returned, which lets the remaining cases
// run.
template <class T> T decodedFixture(const std::string& name) {
    const auto decoded = record::decodeGeneric<T>(fixture(name));
    EXPECT_TRUE(decoded.ok()) << name << ": " << decoded.error;
    return decoded.value.value_or(T{});
}

// Holds a function, not a record: each call decodes or builds a new one, so tests do not share
// objects through the static lists.
struct SaveCase {
    const char* name;
    std::function<Save()> make;
};
struct ArcadeCase {
    const char* name;
    std::function<SaveArcade()> make;
};

// Records that walk every rule of the id counter: texts equal to the one just before (no number drawn), equal texts
// further apart (a number drawn and lost), null arrays and texts, empty and grown lists.
const std::vector<SaveCase>& saveCases() {
    static const std::vector<SaveCase> cases = {
        {"defaults", [] { return Save{}; }},
        {"platform's default file", [] { return decodedFixture<Save>("save-default.bin"); }},
        {"platform's filled file", [] { return decodedFixture<Save>("save-filled.bin"); }},
        {"every member set", [] { return sagebrush::test::fullSave(); }},
        {"nulls everywhere",
         [] {
             // A member that was reset holds no value at all, which is a different case from an
             // empty list or text.
             Save s;
             s.openSkinPers.reset();
             s.openSkinRiffle.reset();
             s.timeToCloseStar.reset();
             s.queueBandle.reset();
             s.currCostUpdata.reset();
             s.SlowBulletSaveData.reset();
             return s;
         }},
        {"repeated texts",
         [] {
             Save s;
             s.timeToCloseStar = "x";
             s.currCostUpdata = "x";
             s.lastCostUpdata = "y";
             // The second x follows its equal directly, while the fourth entry repeats x with y in
             // between, so one list meets both rules for repeated texts.
             s.queueBandle = std::vector<std::string>{"x", "x", "y", "x", "", "", "z"};
             s.SlowBulletSaveData = std::vector<game::SlowBulletDescription>{{1, 2, "x"}, {3, 4, "x"}, {5, 6, ""}};
             return s;
         }},
        {"five prizes, past the first growth",
         [] {
             Save s;
             s.queueBandle = std::vector<std::string>{"a", "b", "c", "d", "e"};
             return s;
         }},
    };
    return cases;
}

const std::vector<ArcadeCase>& arcadeCases() {
    static const std::vector<ArcadeCase> cases = {
        {"defaults", [] { return SaveArcade{}; }},
        {"platform's default file", [] { return decodedFixture<SaveArcade>("arcade-default.bin"); }},
        {"platform's filled file", [] { return decodedFixture<SaveArcade>("arcade-filled.bin"); }},
        {"every list filled, shared offer", [] { return sagebrush::test::fullSaveArcade(); }},
        {"one object held twice in a row, and a long run of nulls",
         [] {
             SaveArcade a;
             auto same = std::make_shared<game::ResursDataSave>(game::ResursTypeEnum::wood, 3);
             // The same object stands twice in a row and once more after a null, so a reference
             // back to an object already written is met both directly and after a gap.
             a.SaveResursToWin = std::vector<std::shared_ptr<game::ResursDataSave>>{same, same, nullptr, same};
             // Builds is optional, so it needs a vector inside before it can be resized.
             a.Builds.emplace();
             // Adds 300 null pointers, more than a count of one byte can hold (255); the object
             // pushed next shows whether the position after the run is still right.
             a.Builds->resize(300);
             a.Builds->push_back(std::make_shared<game::BuildSave>());
             a.ToolsOpen.reset();
             return a;
         }},
    };
    return cases;
}

TEST(RecordWriter, WritesTheGraphWritersBytesForEverySave) {
    for (const SaveCase& each : saveCases()) {
        const Save value = each.make();
        EXPECT_EQ(record::DirectWriter{}.run(value), throughGraph(value)) << each.name;
    }
}

TEST(RecordWriter, WritesTheGraphWritersBytesForEveryArcadeRecord) {
    for (const ArcadeCase& each : arcadeCases()) {
        // Made once and given to both writers, so objects shared inside the record are shared in
        // the same way on both sides.
        const SaveArcade value = each.make();
        EXPECT_EQ(record::DirectWriter{}.run(value), throughGraph(value)) << each.name;
    }
}

TEST(RecordWriter, RewritesThePlatformsFilesByteForByte) {
    // The generic reader decodes and the direct writer encodes, so a mismatch can come from either
    // half: a detail lost in reading is missing from the bytes too.
    for (const char* name : {"save-default.bin", "save-filled.bin"}) {
        EXPECT_EQ(record::DirectWriter{}.run(decodedFixture<Save>(name)), fixture(name)) << name;
    }
    for (const char* name : {"arcade-default.bin", "arcade-filled.bin"}) {
        EXPECT_EQ(record::DirectWriter{}.run(decodedFixture<SaveArcade>(name)), fixture(name)) << name;
    }
}

// The direct reader reads every file these records make, and the platform's own, to what the generic one reads.
TEST(RecordReader, ReadsWhatTheGenericReaderReads) {
    for (const SaveCase& each : saveCases()) {
        const auto bytes = record::DirectWriter{}.run(each.make());
        const auto direct = record::DirectReader(bytes).run<Save>();
        const auto generic = record::decodeGeneric<Save>(bytes);
        // For a whole record, declining is a failure. Without this check a reader that gave up on
        // everything would pass.
        ASSERT_TRUE(direct.has_value()) << each.name << ": not read straight";
        ASSERT_TRUE(generic.ok()) << generic.error;
        EXPECT_EQ(*direct, *generic.value) << each.name;
    }
    for (const ArcadeCase& each : arcadeCases()) {
        const auto bytes = record::DirectWriter{}.run(each.make());
        const auto direct = record::DirectReader(bytes).run<SaveArcade>();
        const auto generic = record::decodeGeneric<SaveArcade>(bytes);
        ASSERT_TRUE(direct.has_value()) << each.name << ": not read straight";
        ASSERT_TRUE(generic.ok()) << generic.error;
        // Arcade records hold shared pointers, which compare by address, and the two readers build
        // separate objects; the descriptions are compared instead.
        EXPECT_EQ(describe(*direct), describe(*generic.value)) << each.name;
    }
}

TEST(RecordReader, KeepsSharedObjectsShared) {
    const auto bytes = record::DirectWriter{}.run(sagebrush::test::fullSaveArcade());
    const auto direct = record::DirectReader(bytes).run<SaveArcade>();
    ASSERT_TRUE(direct && direct->TempSeller);
    const auto offer = direct->TempSeller->GetBlackSmitData();
    ASSERT_NE(offer, nullptr);
    bool heldByABuilding = false;
    for (const auto& build : *direct->Builds) {
        // Compares addresses, not contents: a reader that made a second, equal copy of the offer
        // would fail here. The list may hold nulls, hence the test of build first.
        heldByABuilding = heldByABuilding || (build && build->BlackSmitData == offer);
    }
    EXPECT_TRUE(heldByABuilding) << "the trader's offer must be the same object as its place's";
}

// Whatever a damaged file holds, the direct reader either gives it up to the generic reader or reads the record
// the generic reader reads from it: every byte changed, every length cut.
template <class T> void damagedFilesReadAsTheGenericReaderReadsThem(const std::vector<std::uint8_t>& whole) {
    const auto check = [](const std::vector<std::uint8_t>& bytes, const std::string& what) {
        const auto direct = record::DirectReader(bytes).run<T>();
        if (!direct) {
            return;
        }
        const auto generic = record::decodeGeneric<T>(bytes);
        // A failed ASSERT leaves only this lambda, so the loops go on and every differing byte is
        // reported.
        ASSERT_TRUE(generic.ok()) << what << ": read straight, refused by the generic reader: " << generic.error;
        EXPECT_EQ(describe(*direct), describe(*generic.value)) << what;
    };
    // Runs from the empty file up to one byte short of the whole. Each of these must be declined
    // outright, a stricter rule than for changed bytes, where a reading that agrees is accepted.
    for (std::size_t cut = 0; cut < whole.size(); ++cut) {
        const std::vector<std::uint8_t> bytes(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(cut));
        EXPECT_FALSE(record::DirectReader(bytes).run<T>().has_value()) << "cut at " << cut;
    }
    for (std::size_t at = 0; at < whole.size(); ++at) {
        // Flips the lowest bit, the highest bit, then all eight: 0x05 becomes 0x04, 0x85 and 0xFA.
        // XOR with a value other than zero always changes the byte, so no round checks the
        // undamaged file.
        for (const std::uint8_t flip : {0x01, 0x80, 0xFF}) {
            // Copied again for each flip, so exactly one byte differs from the whole file.
            std::vector<std::uint8_t> bytes = whole;
            bytes[at] ^= flip;
            // The flip is printed as a decimal number, so 0x80 appears as 128 in a failure
            // message.
            check(bytes, "byte " + std::to_string(at) + " ^ " + std::to_string(flip));
        }
    }
}

TEST(RecordReader, DamagedSaveFilesReadAsTheGenericReaderReadsThem) {
    damagedFilesReadAsTheGenericReaderReadsThem<Save>(fixture("save-filled.bin"));
}

TEST(RecordReader, DamagedArcadeFilesReadAsTheGenericReaderReadsThem) {
    damagedFilesReadAsTheGenericReaderReadsThem<SaveArcade>(fixture("arcade-filled.bin"));
}

} // namespace
