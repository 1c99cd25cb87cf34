/*
 * Exercises the services around the engine: stored preferences, seeded random numbers and the
 * replaceable platform layer. The preferences tests use a temporary folder, write through one
 * Preferences object and read back through another, so values must survive in the file. Damaged or
 * unsuitable files must be moved aside, with defaults used in their place. The random tests fix
 * their seeds, which makes their statistical checks repeatable. The platform tests run inside the
 * engine fixture, where requests to the outside are recorded and can be read back.
 */
#include "EngineFixture.h"

#include "engine/Platform.h"
#include "engine/Preferences.h"
#include "engine/Random.h"

#include <fstream>
#include <functional>

namespace sagebrush::test {
namespace {

using engine::Preferences;

TEST(Preferences, RoundTripsThroughItsFile) {
    TempDir dir;
    const auto file = dir.path() / Preferences::fileName;
    {
        // Lives in its own block, so the object is gone before the file is opened again.
        Preferences prefs(file);
        EXPECT_EQ(prefs.getInt("missing", 5), 5);
        prefs.setInt("level", 12);
        prefs.setFloat("volume", 2.0f);
        prefs.setString("name", "Sagebrush \"quoted\"");
        prefs.setInt("gone", 1);
        prefs.deleteKey("gone");
        EXPECT_TRUE(prefs.dirty());
        // An assertion that ends the test, since the checks below need the saved file.
        ASSERT_TRUE(prefs.save());
    }
    Preferences again(file);
    EXPECT_EQ(again.getInt("level"), 12);
    EXPECT_FLOAT_EQ(again.getFloat("volume"), 2.0f) << "a whole float stays a float";
    EXPECT_EQ(again.getString("name"), "Sagebrush \"quoted\"");
    EXPECT_FALSE(again.hasKey("gone"));
    // The stored type counts: 2.0 has a whole value, yet asking for an int yields the default.
    EXPECT_EQ(again.getInt("volume", -1), -1) << "a float is not read as an int";
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), std::filesystem::directory_iterator()), 1)
        << "no temporary file is left beside it";
}

std::string textOf(const std::filesystem::path& file) {
    // Binary mode keeps line endings and odd bytes as they are, so the comparison is byte for
    // byte.
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(Preferences, CorruptFileIsKeptAsideAndDefaultsUsed) {
    TempDir dir;
    const auto file = dir.path() / Preferences::fileName;
    // Names in the order they are taken: the first has no number, and the next free one starts at
    // 2.
    const std::vector<std::string> asides = {"preferences.json.corrupt", "preferences.json.corrupt-2",
                                             "preferences.json.corrupt-3", "preferences.json.corrupt-4",
                                             "preferences.json.corrupt-5"};
    // Cut-off JSON, an array at the top, a value of an unsupported type, bytes that are not UTF-8,
    // and 50,000 nested arrays, which could exhaust the stack of a recursive parser.
    const std::vector<std::string> bad = {"{\"level\": ", "[1, 2]", "{\"level\": [1]}", "\xff\xfe",
                                          "{\"a\": " + std::string(50'000, '[') + std::string(50'000, ']') + "}"};
    for (std::size_t i = 0; i < bad.size(); ++i) {
        SCOPED_TRACE(i);
        // The temporary stream closes at the end of this statement, so the bytes are on disk
        // before Preferences opens the file. It replaces the good file saved in the previous
        // round.
        std::ofstream(file, std::ios::trunc) << bad[i];
        engine::Log::Capture log;
        Preferences prefs(file);
        EXPECT_EQ(prefs.getInt("level", 3), 3);
        EXPECT_TRUE(log.contains(engine::LogLevel::Error, "preferences"));
        EXPECT_EQ(textOf(dir.path() / asides[i]), bad[i]) << "the unreadable file is kept, not overwritten";
        prefs.setInt("level", 4);
        EXPECT_TRUE(prefs.save());
    }
    // Checked again after the last round, because a name reused later would pass the check inside
    // the loop and still lose an earlier file.
    for (std::size_t i = 0; i < bad.size(); ++i) {
        EXPECT_EQ(textOf(dir.path() / asides[i]), bad[i]) << "a later unreadable file does not replace " << asides[i];
    }
}

TEST(Preferences, WhatIsNotAPreferencesFileIsNotReadWhole) {
    TempDir dir;
    const auto file = dir.path() / Preferences::fileName;
    struct Case {
        const char* name;
        std::function<void()> make;
        const char* mentions;
    };
    const std::vector<Case> cases = {
        // Sparse: 200 MB on paper, nothing on the disk.
        {"far too large",
         [&] {
             std::ofstream(file) << "{}";
             // Extends the two bytes with zeros to the full length. The expected message names the
             // size, so it is the length that must be reported.
             std::filesystem::resize_file(file, 200'000'000);
         },
         "200000000 bytes"},
        {"a folder", [&] { std::filesystem::create_directory(file); }, "folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the file saved by the previous case, since a folder cannot be created where a
        // file stands. It also removes folders.
        std::filesystem::remove_all(file);
        c.make();
        engine::Log::Capture log;
        Preferences prefs(file);
        EXPECT_EQ(prefs.getInt("level", 3), 3);
        // Must hold before lines()[0] is read below.
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_NE(log.lines()[0].text.find(c.mentions), std::string::npos) << log.lines()[0].text;
        EXPECT_TRUE(std::filesystem::exists(dir.path() / "preferences.json.corrupt")) << "kept aside whole";
        prefs.setInt("level", 4);
        EXPECT_TRUE(prefs.save());
        EXPECT_EQ(Preferences(file).getInt("level"), 4);
        // Frees the name, so the next case is kept aside under the same one and not under a
        // numbered one.
        std::filesystem::remove_all(dir.path() / "preferences.json.corrupt");
    }
    EXPECT_EQ(std::filesystem::file_size(file), textOf(file).size());
}

TEST(Preferences, SaveNeverWritesThroughALinkInTheFolder) {
    TempDir dir;
    TempDir elsewhere;
    const auto file = dir.path() / Preferences::fileName;
    const auto victim = elsewhere.path() / "victim";
    std::ofstream(victim) << "kept";
    // The link sits at a name that a save could pick for its temporary file. Opening it for
    // writing would follow the link and replace "kept".
    std::filesystem::create_symlink(victim, dir.path() / "preferences.json.tmp");
    Preferences prefs(file);
    prefs.setInt("cons", 1);
    ASSERT_TRUE(prefs.save());
    EXPECT_EQ(textOf(victim), "kept");
    EXPECT_EQ(Preferences(file).getInt("cons"), 1);
    EXPECT_TRUE(std::filesystem::is_symlink(dir.path() / "preferences.json.tmp")) << "someone else's link is left";
}

TEST(Random, SameSeedSameSequenceAndRangesHold) {
    engine::RandomSource a(42), b(42), c(43);
    bool differs = false;
    for (int i = 0; i < 100; ++i) {
        const std::uint32_t x = a.next();
        EXPECT_EQ(x, b.next());
        // Gathered over 100 draws, because two different seeds may agree on a single value.
        differs = differs || x != c.next();
    }
    EXPECT_TRUE(differs);

    engine::RandomSource r(7);
    bool sawMin = false, sawMax = false;
    for (int i = 0; i < 2000; ++i) {
        // The upper bound is excluded, so the results are -2 to 2. With five values and 2000
        // draws, both ends should turn up.
        const int n = r.range(-2, 3);
        EXPECT_GE(n, -2);
        EXPECT_LT(n, 3);
        sawMin = sawMin || n == -2;
        sawMax = sawMax || n == 2;
        const float f = r.range(1.0f, 2.0f);
        EXPECT_GE(f, 1.0f);
        // Floats may reach their upper bound, unlike ints.
        EXPECT_LE(f, 2.0f);
    }
    EXPECT_TRUE(sawMin && sawMax);
    EXPECT_EQ(r.range(5, 5), 5) << "an empty range gives its minimum";
    EXPECT_EQ(r.range(5, 1), 5);
    // The span is 2^32 - 1, which does not fit in an int, so a signed subtraction would overflow.
    const int wide = r.range(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    EXPECT_LT(wide, std::numeric_limits<int>::max());
}

using Platforms = EngineTest;

TEST_F(Platforms, InjectableClockReachabilityAndRecords) {
    engine::Platform& platform = engine::Platform::current();
    const auto fixed = std::chrono::system_clock::time_point(std::chrono::seconds(1'700'000'000));
    // Captures the time by value, so the clock does not depend on this test's local variable.
    platform.setClock([fixed] { return fixed; });
    EXPECT_EQ(platform.utcNow(), fixed);
    EXPECT_EQ(platform.reachability(), engine::NetworkReachability::ViaLocalArea);
    platform.setReachability(engine::NetworkReachability::NotReachable);
    EXPECT_EQ(platform.reachability(), engine::NetworkReachability::NotReachable);
    platform.openUrl("market://details?id=" + platform.applicationIdentifier());
    platform.hapticPulse();
    EXPECT_EQ(platform.openedUrls().size(), 1u);
    EXPECT_EQ(platform.hapticPulses(), (std::vector<std::string>{"light"}));
    EXPECT_EQ(platform.dataFolder(), data_.path());
    EXPECT_EQ(engine::Preferences::current().getInt("x", 9), 9);
}

TEST_F(Platforms, EngineSeedDrivesRandom) {
    std::vector<int> first;
    for (int i = 0; i < 5; ++i) {
        first.push_back(engine::Random::range(0, 1000));
    }
    // Starts the engine anew with the same seed, so the global sequence begins again from its
    // first value.
    restart();
    std::vector<int> second;
    for (int i = 0; i < 5; ++i) {
        second.push_back(engine::Random::range(0, 1000));
    }
    EXPECT_EQ(first, second);
}

} // namespace
} // namespace sagebrush::test

namespace sagebrush::test {
namespace {

// Circle points stay inside and reach every quadrant; planar directions have length 1 and no height.
TEST(RandomSourceTest, UnitCircleHelpers) {
    engine::RandomSource random(7);
    int quadrants[4] = {};
    for (int i = 0; i < 400; ++i) {
        const glm::vec2 point = random.insideUnitCircle();
        EXPECT_LE(glm::length(point), 1.0001f);
        // Adds 1 for negative x and 2 for negative y: (-0.5, 0.5) counts in slot 1 and (-0.5,
        // -0.5) in slot 3.
        ++quadrants[(point.x >= 0.0f ? 0 : 1) + (point.y >= 0.0f ? 0 : 2)];
        const glm::vec3 direction = random.onUnitCirclePlanar();
        EXPECT_NEAR(glm::length(direction), 1.0f, 1e-5f);
        EXPECT_EQ(direction.y, 0.0f);
    }
    for (const int count : quadrants) {
        // An even spread gives about 100 points per quadrant, so 60 leaves room for chance.
        EXPECT_GT(count, 60);
    }
}

} // namespace
} // namespace sagebrush::test
