/*
 * Runs DataFile against real files and kernel-provided ones, with a TempDir for each test. Reads
 * return a status, the bytes and an error text, while write() and checkWritable() return an empty
 * string on success and a message on failure. Together the tests cover the size limit of a read,
 * whole-file replacement when two threads write at once, and finding out whether a folder accepts
 * files.
 */
#include "engine/DataFile.h"

#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <iterator>
#include <sys/stat.h>
#include <thread>

namespace {

namespace fs = std::filesystem;
using engine::DataFile;
using sagebrush::test::TempDir;

std::string textOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(DataFile, ReadTakesARegularFileUpToItsLimitOnly) {
    TempDir dir;
    std::ofstream(dir.path() / "ten") << "0123456789";
    // Nobody opens the other end of this pipe, so a plain blocking open for reading would hang the
    // test instead of failing it.
    ASSERT_EQ(::mkfifo((dir.path() / "pipe").c_str(), 0600), 0);
    struct Case {
        fs::path file;
        DataFile::Status status;
        std::string mentions;
    };
    const std::vector<Case> cases = {
        {dir.path() / "ten", DataFile::Status::Read, ""},
        {dir.path() / "missing", DataFile::Status::Missing, ""},
        {dir.path(), DataFile::Status::Refused, "folder"},
        {"/dev/zero", DataFile::Status::Refused, "not a regular file"},
        {dir.path() / "pipe", DataFile::Status::Refused, "not a regular file"}, // opened without waiting for a writer
        {"/proc/self/status", DataFile::Status::Read, ""}, // sizes itself 0, read to its end all the same
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file.string());
        const DataFile::Contents contents = DataFile::read(c.file, 10'000);
        EXPECT_EQ(contents.status, c.status) << contents.error;
        // An empty mentions is found at position 0 of whatever error there is, so those rows check
        // the status alone.
        EXPECT_NE(contents.error.find(c.mentions), std::string::npos) << contents.error;
    }
    EXPECT_EQ(DataFile::read(dir.path() / "ten", 10).bytes, "0123456789") << "exactly the limit is fine";
    const DataFile::Contents over = DataFile::read(dir.path() / "ten", 9);
    EXPECT_EQ(over.status, DataFile::Status::Refused);
    EXPECT_NE(over.error.find("10 bytes"), std::string::npos) << over.error;
    // The reported size is 0 here, so comparing sizes up front would let the file through; the
    // limit of 3 has to be applied to the bytes as they arrive.
    EXPECT_NE(DataFile::read("/proc/self/status", 3).error.find("bytes"), std::string::npos)
        << "a file that grows past the limit while read is refused";
}

TEST(DataFile, TwoWritersOfOneFileNeverMixTheirBytes) {
    TempDir dir;
    const fs::path file = dir.path() / "shared";
    const std::string a(64 * 1024, 'a');
    const std::string b(64 * 1024, 'b');
    // The file must hold one full text before the reader starts. Otherwise its first look could
    // find no file, read an empty string and match neither a nor b.
    ASSERT_EQ(DataFile::write(file, a), "");
    std::atomic<bool> done{false};
    std::atomic<int> failures{0};
    const auto writer = [&](const std::string& text) {
        for (int i = 0; i < 200; ++i) {
            failures += DataFile::write(file, text).empty() ? 0 : 1;
        }
    };
    std::thread first(writer, a);
    std::thread second(writer, b);
    std::thread reader([&] {
        // Compares whole contents each time round, so a truncated file and a blend of both texts
        // fail alike. The loop ends once done is set, which happens after both writers are joined,
        // so the reader covers the entire time they run.
        while (!done) {
            const std::string seen = textOf(file);
            EXPECT_TRUE(seen == a || seen == b) << "a file of " << seen.size() << " mixed or cut bytes";
        }
    });
    first.join();
    second.join();
    done = true;
    reader.join();
    EXPECT_EQ(failures, 0);
    const std::string last = textOf(file);
    EXPECT_TRUE(last == a || last == b);
    // The one entry counted is "shared" itself.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1) << "no temporary left";
}

TEST(DataFile, WritabilityIsFoundByWriting) {
    TempDir dir;
    EXPECT_EQ(DataFile::checkWritable(dir.path()), "");
    EXPECT_TRUE(fs::is_empty(dir.path())) << "the check leaves nothing behind";
    // No one, root included, creates files in these.
    EXPECT_NE(DataFile::checkWritable("/proc"), "");
    EXPECT_NE(DataFile::checkWritable(dir.path() / "missing"), "");
    EXPECT_NE(DataFile::write("/proc/sagebrush", std::string_view("x")), "");
}

} // namespace
