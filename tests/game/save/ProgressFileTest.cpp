/*
 * Exercises reading, writing and removing progress records on real files in temporary folders. The
 * tests prepare a file with ProgressFile::write, raw bytes or a link, make the call, then compare
 * its result with the bytes and names left on the disk, so side effects are checked along with
 * return values. A read ends as Missing, Read or MovedAside; in the last case the damaged bytes
 * are kept under a numbered name and a default record comes back. A write returns an empty text on
 * success, and where the log matters a capture is opened before the call.
 */
#include "game/save/ProgressFile.h"

#include <fstream>
#include <iterator>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include "engine/Log.h"
#include "game/save/Save.h"
#include "game/save/SaveArcade.h"
#include "support/FileSizeLimit.h"
#include "support/RecordSamples.h"
#include "support/TestPaths.h"

namespace {

using game::ProgressFile;
using game::Save;
namespace fs = std::filesystem;

// A file that cannot be opened gives an empty vector, because the stream iterator is at its end
// from the start; a missing file and an empty one look alike here.
std::vector<std::uint8_t> bytesOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Opening truncates what is there and follows a link, so this writes through the name. The stream
// closes on return, and the bytes are then there for the next reader.
void put(const fs::path& file, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Sorted because a directory iterator promises no order. Every entry is listed, so a leftover
// temporary file shows up in the comparisons.
std::vector<fs::path> filesIn(const fs::path& folder) {
    std::vector<fs::path> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Pins the exact names, odd spelling included: under a changed name, progress already on the disk
// would be read as Missing.
TEST(ProgressFile, NamesTheFilesInTheDataFolder) {
    EXPECT_EQ(ProgressFile::savePath("/data"), fs::path("/data/sniper_relase"));
    EXPECT_EQ(ProgressFile::arcadePath("/data"), fs::path("/data/arcede_relase"));
}

TEST(ProgressFile, MissingFileGivesDefaultsAndWritesNothing) {
    sagebrush::test::TempDir dir;
    const auto loaded = ProgressFile::read<Save>(ProgressFile::savePath(dir.path()));
    EXPECT_EQ(loaded.status, ProgressFile::Status::Missing);
    EXPECT_EQ(loaded.record, Save{});
    EXPECT_TRUE(filesIn(dir.path()).empty());
}

TEST(ProgressFile, WrittenRecordReadsBack) {
    sagebrush::test::TempDir dir;
    const fs::path file = ProgressFile::savePath(dir.path());
    // A filled record is needed here, since Save{} is also what a failed read hands back.
    const Save full = sagebrush::test::fullSave();
    ASSERT_EQ(ProgressFile::write(file, full), "");
    const auto loaded = ProgressFile::read<Save>(file);
    EXPECT_EQ(loaded.status, ProgressFile::Status::Read);
    EXPECT_EQ(loaded.record, full);
    EXPECT_EQ(filesIn(dir.path()), std::vector<fs::path>{"sniper_relase"}) << "no temporary file left behind";
}

TEST(ProgressFile, UnreadableFileIsMovedAsideWithItsBytesKept) {
    sagebrush::test::TempDir dir;
    const fs::path file = ProgressFile::savePath(dir.path());
    // Three kinds of damage: text that is no record, a whole record of another type, and a file
    // with no bytes at all. The last must count as damaged, not as missing.
    const std::vector<std::vector<std::uint8_t>> damaged = {
        {'n', 'o', 't', ' ', 'a', ' ', 's', 'a', 'v', 'e'},
        bytesOf(sagebrush::test::testFile("game/save/fixtures/arcade-default.bin")), // the other mode's record
        {},
    };
    for (std::size_t i = 0; i < damaged.size(); ++i) {
        put(file, damaged[i]);
        // Made anew in each round, so a message from the round before cannot satisfy the checks.
        engine::Log::Capture log;
        const auto loaded = ProgressFile::read<Save>(file);
        EXPECT_EQ(loaded.status, ProgressFile::Status::MovedAside);
        EXPECT_EQ(loaded.record, Save{});
        EXPECT_FALSE(loaded.reason.empty());
        // The rounds share one folder and the kept files pile up, so the number rises: i = 0
        // expects .unreadable-1 and i = 2 expects .unreadable-3. No earlier copy may be
        // overwritten.
        const fs::path aside = file.string() + ".unreadable-" + std::to_string(i + 1);
        EXPECT_EQ(loaded.movedTo, aside);
        EXPECT_EQ(bytesOf(aside), damaged[i]);
        EXPECT_FALSE(fs::exists(file));
        EXPECT_TRUE(log.contains(engine::LogLevel::Warning, "could not be read"));
        EXPECT_TRUE(log.contains(loaded.reason));
    }
    // The game goes on: the next write starts a fresh file beside the kept ones.
    ASSERT_EQ(ProgressFile::write(file, Save{}), "");
    // Three kept files and the fresh one.
    EXPECT_EQ(filesIn(dir.path()).size(), 4u);
}

TEST(ProgressFile, TruncatedArcadeFileIsMovedAside) {
    sagebrush::test::TempDir dir;
    const fs::path file = ProgressFile::arcadePath(dir.path());
    auto bytes = bytesOf(sagebrush::test::testFile("game/save/fixtures/arcade-default.bin"));
    // Taking 40 from end() is valid only if the file has that many bytes.
    ASSERT_GT(bytes.size(), 40u);
    bytes.erase(bytes.end() - 40, bytes.end());
    put(file, bytes);
    engine::Log::Capture log;
    const auto loaded = ProgressFile::read<game::SaveArcade>(file);
    EXPECT_EQ(loaded.status, ProgressFile::Status::MovedAside);
    EXPECT_TRUE(loaded.record.FirstLoad);
    EXPECT_EQ(bytesOf(loaded.movedTo), bytes);
}

TEST(ProgressFile, FailedWriteLeavesTheOldFileWhole) {
    sagebrush::test::TempDir dir;
    const fs::path file = ProgressFile::savePath(dir.path());
    ASSERT_EQ(ProgressFile::write(file, Save{}), "");
    // The size of this default record becomes the limit below: the old file already fits in it,
    // the larger full record does not.
    const auto before = bytesOf(file);
    engine::Log::Capture log;
    std::string error;
    {
        // The disk fills up while the larger record is written.
        const sagebrush::test::FileSizeLimit full(before.size());
        error = ProgressFile::write(file, sagebrush::test::fullSave());
    }
    EXPECT_NE(error, "");
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "was not written"));
    EXPECT_EQ(bytesOf(file), before);
    EXPECT_EQ(filesIn(dir.path()), std::vector<fs::path>{file.filename()}) << "the temporary file is removed";
    EXPECT_EQ(ProgressFile::read<Save>(file).record, Save{});
}

TEST(ProgressFile, AWriteNeverGoesThroughALinkInTheFolder) {
    sagebrush::test::TempDir dir;
    sagebrush::test::TempDir elsewhere;
    const fs::path file = ProgressFile::savePath(dir.path());
    const fs::path victim = elsewhere.path() / "victim";
    const std::vector<std::uint8_t> kept = {'k', 'e', 'p', 't'};
    put(victim, kept);
    // Where the temporary file used to go, and the file itself.
    fs::create_symlink(victim, file.string() + ".tmp");
    // A link already sits at the .tmp name; the write must succeed all the same and leave the
    // link's target alone.
    ASSERT_EQ(ProgressFile::write(file, Save{}), "");
    EXPECT_EQ(bytesOf(victim), kept);
    EXPECT_EQ(ProgressFile::read<Save>(file).status, ProgressFile::Status::Read);

    // create_symlink fails on a name that exists, so the real file has to go before the link can
    // take its place.
    fs::remove(file);
    fs::create_symlink(victim, file);
    ASSERT_EQ(ProgressFile::write(file, sagebrush::test::fullSave()), "");
    EXPECT_EQ(bytesOf(victim), kept) << "the link is replaced, not written through";
    EXPECT_FALSE(fs::is_symlink(file));
    EXPECT_EQ(ProgressFile::read<Save>(file).record, sagebrush::test::fullSave());
}

TEST(ProgressFile, WriteSetsAsideAnUnreadableFileFirst) {
    sagebrush::test::TempDir dir;
    const fs::path file = ProgressFile::savePath(dir.path());
    const std::vector<std::uint8_t> junk = {1, 2, 3};
    // The write must look at what it is about to replace: the three bytes end up under the
    // numbered name, and only the new record stands under the plain one.
    put(file, junk);
    engine::Log::Capture log;
    ASSERT_EQ(ProgressFile::write(file, Save{}), "");
    EXPECT_EQ(bytesOf(file.string() + ".unreadable-1"), junk);
    EXPECT_EQ(ProgressFile::read<Save>(file).status, ProgressFile::Status::Read);
}

// A write of the record the file already holds leaves the file as it is (the same file, nothing flushed); a changed
// record replaces it, and so does the same record where the name is a link or a second name of another file.
TEST(ProgressFile, AWriteOfTheBytesTheFileHoldsLeavesItInPlace) {
    sagebrush::test::TempDir dir;
    sagebrush::test::TempDir elsewhere;
    const fs::path file = ProgressFile::savePath(dir.path());
    const auto identity = [](const fs::path& path) {
        struct stat info {};
        // lstat describes the name itself and does not follow a link, so a symbolic link reports
        // its own inode number, not its target's.
        EXPECT_EQ(::lstat(path.c_str(), &info), 0) << path;
        return info.st_ino;
    };
    const Save full = sagebrush::test::fullSave();
    ASSERT_EQ(ProgressFile::write(file, full), "");
    // A replacement prepared while the old file still exists has to have another inode number, so
    // this number tells a file left in place from one replaced by equal bytes.
    const auto written = identity(file);
    ASSERT_EQ(ProgressFile::write(file, full), "");
    EXPECT_EQ(identity(file), written) << "the same record left the file in place";
    EXPECT_EQ(filesIn(dir.path()), std::vector<fs::path>{"sniper_relase"});

    Save changed = full;
    changed.money += 1;
    ASSERT_EQ(ProgressFile::write(file, changed), "");
    EXPECT_NE(identity(file), written);
    EXPECT_EQ(ProgressFile::read<Save>(file).record, changed);

    const fs::path other = elsewhere.path() / "other";
    // The other file holds exactly the bytes the next write would produce, so comparing contents
    // alone would find nothing to do; the write must also notice what kind of name it has.
    put(other, bytesOf(file));
    for (const bool symbolic : {true, false}) {
        SCOPED_TRACE(symbolic ? "a link" : "a second name");
        fs::remove(file);
        // A hard link works only within one file system, so both temporary folders must lie on the
        // same one.
        symbolic ? fs::create_symlink(other, file) : fs::create_hard_link(other, file);
        ASSERT_EQ(ProgressFile::write(file, changed), "");
        EXPECT_FALSE(fs::is_symlink(file));
        // In the hard link pass the two names start on one inode with a count of 2; a count of 1
        // afterwards shows that the name has a file of its own.
        EXPECT_EQ(fs::hard_link_count(file), 1u);
        EXPECT_NE(identity(file), identity(other));
        EXPECT_EQ(ProgressFile::read<Save>(file).record, changed);
    }
}

TEST(ProgressFile, RemoveDeletesTheFile) {
    sagebrush::test::TempDir dir;
    const fs::path file = ProgressFile::savePath(dir.path());
    ASSERT_EQ(ProgressFile::write(file, Save{}), "");
    EXPECT_TRUE(ProgressFile::remove(file));
    EXPECT_EQ(ProgressFile::read<Save>(file).status, ProgressFile::Status::Missing);
    EXPECT_TRUE(ProgressFile::remove(file)) << "removing what is not there is not a failure";
}

} // namespace
