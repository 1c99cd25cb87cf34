#include "EngineFixture.h"

#include "engine/Platform.h"
#include "engine/Preferences.h"
#include "engine/Random.h"

#include <fstream>

namespace sagebrush::test {
namespace {

using engine::Preferences;

TEST(Preferences, RoundTripsThroughItsFile) {
    TempDir dir;
    const auto file = dir.path() / Preferences::fileName;
    {
        Preferences prefs(file);
        EXPECT_EQ(prefs.getInt("missing", 5), 5);
        prefs.setInt("level", 12);
        prefs.setFloat("volume", 2.0f);
        prefs.setString("name", "Sagebrush \"quoted\"");
        prefs.setInt("gone", 1);
        prefs.deleteKey("gone");
        EXPECT_TRUE(prefs.dirty());
        ASSERT_TRUE(prefs.save());
    }
    Preferences again(file);
    EXPECT_EQ(again.getInt("level"), 12);
    EXPECT_FLOAT_EQ(again.getFloat("volume"), 2.0f) << "a whole float stays a float";
    EXPECT_EQ(again.getString("name"), "Sagebrush \"quoted\"");
    EXPECT_FALSE(again.hasKey("gone"));
    EXPECT_EQ(again.getInt("volume", -1), -1) << "a float is not read as an int";
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "preferences.json.tmp"));
}

TEST(Preferences, CorruptFileIsKeptAsideAndDefaultsUsed) {
    TempDir dir;
    const auto file = dir.path() / Preferences::fileName;
    for (const char* bad : {"{\"level\": ", "[1, 2]", "{\"level\": [1]}", "\xff\xfe"}) {
        std::ofstream(file, std::ios::trunc) << bad;
        engine::Log::Capture log;
        Preferences prefs(file);
        EXPECT_EQ(prefs.getInt("level", 3), 3) << bad;
        EXPECT_TRUE(log.contains(engine::LogLevel::Error, "preferences")) << bad;
        std::ifstream aside(dir.path() / "preferences.json.corrupt");
        std::string kept((std::istreambuf_iterator<char>(aside)), std::istreambuf_iterator<char>());
        EXPECT_EQ(kept, bad) << "the unreadable file is kept, not overwritten";
        prefs.setInt("level", 4);
        EXPECT_TRUE(prefs.save());
    }
}

TEST(Random, SameSeedSameSequenceAndRangesHold) {
    engine::RandomSource a(42), b(42), c(43);
    bool differs = false;
    for (int i = 0; i < 100; ++i) {
        const std::uint32_t x = a.next();
        EXPECT_EQ(x, b.next());
        differs = differs || x != c.next();
    }
    EXPECT_TRUE(differs);

    engine::RandomSource r(7);
    bool sawMin = false, sawMax = false;
    for (int i = 0; i < 2000; ++i) {
        const int n = r.range(-2, 3);
        EXPECT_GE(n, -2);
        EXPECT_LT(n, 3);
        sawMin = sawMin || n == -2;
        sawMax = sawMax || n == 2;
        const float f = r.range(1.0f, 2.0f);
        EXPECT_GE(f, 1.0f);
        EXPECT_LE(f, 2.0f);
    }
    EXPECT_TRUE(sawMin && sawMax);
    EXPECT_EQ(r.range(5, 5), 5) << "an empty range gives its minimum";
    EXPECT_EQ(r.range(5, 1), 5);
    const int wide = r.range(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    EXPECT_LT(wide, std::numeric_limits<int>::max());
}

using Platforms = EngineTest;

TEST_F(Platforms, InjectableClockReachabilityAndRecords) {
    engine::Platform& platform = engine::Platform::current();
    const auto fixed = std::chrono::system_clock::time_point(std::chrono::seconds(1'700'000'000));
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
        ++quadrants[(point.x >= 0.0f ? 0 : 1) + (point.y >= 0.0f ? 0 : 2)];
        const glm::vec3 direction = random.onUnitCirclePlanar();
        EXPECT_NEAR(glm::length(direction), 1.0f, 1e-5f);
        EXPECT_EQ(direction.y, 0.0f);
    }
    for (const int count : quadrants) {
        EXPECT_GT(count, 60);
    }
}

} // namespace
} // namespace sagebrush::test
