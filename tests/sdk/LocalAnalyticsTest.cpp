/*
 * Logs events through LocalAnalytics and compares what it keeps in memory with the lines it writes
 * to analytics.jsonl. The tests read the file while the logger is still alive, so a line has to be
 * on disk by the time logEvent returns. Memory and file can differ: memory is limited and starts
 * empty, while the file is appended to and may be impossible to open, in which case events are
 * kept in memory alone. The last test checks that Services forwards events to a recorder for just
 * as long as that recorder exists.
 */
#include "sdk/LocalAnalytics.h"
#include "engine/Log.h"
#include "sdk/Services.h"

#include "support/RecordingAnalytics.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Returns the lines without their line ends. A file that cannot be opened gives an empty list, so
// a missing log shows up as a wrong count.
std::vector<std::string> readLines(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

TEST(LocalAnalytics, WritesOneOrderedJsonLinePerEvent) {
    sagebrush::test::TempDir dir;
    sdk::LocalAnalytics analytics(dir.path());
    // Names that sort the other way round prove the order is the caller's, not alphabetical.
    const std::vector<sdk::AnalyticsParameter> parameters{{"step_name", "1_startLevel"}, {"first_start", "1"}};
    analytics.logEvent("technical", parameters);
    analytics.logEvent("bare");
    // Covers the four value types. 5,000,000,000 does not fit in 32 bits, so it shows that 64-bit
    // numbers are written whole.
    const std::vector<sdk::AnalyticsParameter> typed{
        {"step", std::int32_t{3}}, {"step_name", "chop"}, {"big", std::int64_t{5'000'000'000}}, {"revenue", 0.25}};
    analytics.logEvent("arcade_step", typed);

    const std::vector<std::string> lines = readLines(dir.path() / "analytics.jsonl");
    ASSERT_EQ(lines.size(), 3u);
    // Parameters are written as an array of name and value pairs, which keeps the caller's order;
    // a JSON object would not promise that. Text is quoted, even "1", while the numbers in the
    // third line are not.
    EXPECT_EQ(lines[0], R"({"event":"technical","params":[["step_name","1_startLevel"],["first_start","1"]]})");
    EXPECT_EQ(lines[1], R"({"event":"bare","params":[]})");
    EXPECT_EQ(
        lines[2],
        R"({"event":"arcade_step","params":[["step",3],["step_name","chop"],["big",5000000000],["revenue",0.25]]})");

    ASSERT_EQ(analytics.events().size(), 3u);
    EXPECT_EQ(analytics.events()[0].parameters, parameters);
    EXPECT_EQ(*analytics.events()[0].text("first_start"), "1");
    EXPECT_EQ(analytics.events()[2].text("step"), nullptr); // typed, not text
}

TEST(LocalAnalytics, AppendsToAnExistingFile) {
    sagebrush::test::TempDir dir;
    {
        // The inner scope destroys the first logger, so the second one opens a file that already
        // has a line.
        sdk::LocalAnalytics first(dir.path());
        first.logEvent("one");
    }
    sdk::LocalAnalytics second(dir.path());
    second.logEvent("two");
    EXPECT_EQ(readLines(dir.path() / "analytics.jsonl").size(), 2u);
    // Earlier lines are not read back: memory holds what this object logged itself.
    EXPECT_EQ(second.events().size(), 1u);
}

// A long run keeps the latest events in memory, not all of them; the file still has every line.
TEST(LocalAnalytics, MemoryKeepsTheLatestEventsAndTheFileKeepsAll) {
    sagebrush::test::TempDir dir;
    sdk::LocalAnalytics analytics(dir.path());
    // Ten events over the limit push out tick_0 to tick_9, so the oldest one left is tick_10.
    const std::size_t total = sdk::LocalAnalytics::MemoryLimit + 10;
    for (std::size_t i = 0; i < total; ++i) {
        analytics.logEvent("tick_" + std::to_string(i));
    }
    ASSERT_EQ(analytics.events().size(), sdk::LocalAnalytics::MemoryLimit);
    EXPECT_EQ(analytics.events().front().name, "tick_10");
    EXPECT_EQ(analytics.events().back().name, "tick_" + std::to_string(total - 1));
    EXPECT_EQ(readLines(dir.path() / "analytics.jsonl").size(), total) << "each line is on disk as it is logged";
}

TEST(LocalAnalytics, ScriptedFailureThrowsAndRecordsNothing) {
    sagebrush::test::TempDir dir;
    sdk::LocalAnalytics analytics(dir.path());
    // The failure stays set until it is cleared with nullopt. While it is set, logEvent throws
    // before it touches memory or the file, so "lost" appears in neither.
    analytics.setFailure("service down");
    EXPECT_THROW(analytics.logEvent("lost"), std::runtime_error);
    analytics.setFailure(std::nullopt);
    analytics.logEvent("kept");
    ASSERT_EQ(analytics.events().size(), 1u);
    EXPECT_EQ(analytics.events()[0].name, "kept");
    EXPECT_EQ(readLines(dir.path() / "analytics.jsonl").size(), 1u);
}

TEST(LocalAnalytics, UnwritableFolderKeepsEventsInMemory) {
    sagebrush::test::TempDir dir;
    engine::Log::Capture log;
    // The parent folders do not exist and the logger does not create them, so the file cannot be
    // opened.
    sdk::LocalAnalytics analytics(dir.path() / "no" / "such" / "folder");
    analytics.logEvent("technical");
    analytics.logEvent("technical");
    EXPECT_EQ(analytics.events().size(), 2u);
    EXPECT_EQ(log.count(engine::LogLevel::Error), 1u); // reported once, not per event
}

TEST(LocalAnalytics, ALinkOrAnythingButAFileAtTheLogsNameIsNotWrittenThrough) {
    sagebrush::test::TempDir dir;
    sagebrush::test::TempDir elsewhere;
    const std::filesystem::path victim = elsewhere.path() / "victim";
    std::ofstream(victim) << "kept\n";
    const std::filesystem::path log = dir.path() / "analytics.jsonl";
    // The lambdas hold victim and log by reference and run later, inside the loop, once the name
    // is free.
    const std::vector<std::pair<const char*, std::function<void()>>> cases = {
        {"a link", [&] { std::filesystem::create_symlink(victim, log); }},
        {"a folder", [&] { std::filesystem::create_directory(log); }},
    };
    for (const auto& [name, plant] : cases) {
        SCOPED_TRACE(name);
        // Clears what the previous case planted. For a link this removes the link itself, not the
        // file it points to.
        std::filesystem::remove_all(log);
        plant();
        // A new capture for each case, so the count of one error starts from zero.
        engine::Log::Capture capture;
        sdk::LocalAnalytics analytics(dir.path());
        analytics.logEvent("technical");
        analytics.logEvent("level_start");
        EXPECT_EQ(analytics.events().size(), 2u) << "kept in memory";
        EXPECT_EQ(capture.count(engine::LogLevel::Error), 1u);
        EXPECT_EQ(readLines(victim), std::vector<std::string>{"kept"});
    }
}

// The log is opened once and kept: what is put at its name later (a link planted to redirect the lines) is never
// written through, and every line goes on reaching the file that was opened, as it is logged.
TEST(LocalAnalytics, TheLogOpenedAtTheFirstEventKeepsEveryLaterLine) {
    sagebrush::test::TempDir dir;
    sagebrush::test::TempDir elsewhere;
    const std::filesystem::path victim = elsewhere.path() / "victim";
    std::ofstream(victim) << "kept\n";
    const std::filesystem::path log = dir.path() / "analytics.jsonl";
    const std::filesystem::path moved = dir.path() / "analytics.moved";
    sdk::LocalAnalytics analytics(dir.path());
    analytics.logEvent("first");
    // Renaming does not affect a file that is already open: the logger goes on writing to it under
    // its new name, while the old name now leads to victim.
    std::filesystem::rename(log, moved);
    std::filesystem::create_symlink(victim, log);
    analytics.logEvent("second");
    analytics.logEvent("third");
    EXPECT_EQ(readLines(victim), std::vector<std::string>{"kept"});
    // Read while the logger is alive. All three lines are in the moved file, including the two
    // logged after the link was made.
    const std::vector<std::string> lines = readLines(moved);
    ASSERT_EQ(lines.size(), 3u) << "each line is in the opened file as soon as it is logged";
    EXPECT_EQ(lines[2], R"({"event":"third","params":[]})");
}

TEST(LocalAnalytics, AStampedLineCarriesTheRunAndTheGameTime) {
    sagebrush::test::TempDir dir;
    double now = 1.23449;
    // The stamp holds a clock that is asked at each event. It refers to now, so changing now below
    // changes the time in the second line.
    sdk::LocalAnalytics analytics(dir.path(), sdk::LocalAnalytics::RunStamp{"run-7", [&now] { return now; }});
    analytics.logEvent("technical");
    now = 61.5;
    analytics.logEvent("level_start");
    const std::vector<std::string> lines = readLines(dir.path() / "analytics.jsonl");
    ASSERT_EQ(lines.size(), 2u);
    // The stamp comes after the parameters. The time keeps at most three decimals: 1.23449 becomes
    // 1.234, while 61.5 gets no zeros added.
    EXPECT_EQ(lines[0], R"({"event":"technical","params":[],"run":"run-7","game_time":1.234})");
    EXPECT_EQ(lines[1], R"({"event":"level_start","params":[],"run":"run-7","game_time":61.5})");
}

TEST(Services, SilentUntilInstalledThenRecording) {
    // With nothing installed, events are accepted and dropped, so callers need no check of their
    // own.
    EXPECT_NO_THROW(sdk::Services::analytics().logEvent("nobody_listens"));
    {
        // Creating the recorder is enough to make Services use it, and leaving the scope takes it
        // out again. Were it left installed, the last call would reach a destroyed object.
        sagebrush::test::RecordingAnalytics recording;
        sdk::Services::analytics().logEvent("heard");
        ASSERT_EQ(recording.events().size(), 1u);
        EXPECT_EQ(recording.events()[0].name, "heard");
    }
    EXPECT_NO_THROW(sdk::Services::analytics().logEvent("silent_again"));
}

} // namespace
