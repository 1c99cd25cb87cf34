/*
 * Checks that one switch decides whether debug lines reach the engine log: on, both calls write
 * plain Info lines; off, neither writes anything.
 */
#include "game/level/MyDebug.h"

#include "engine/Log.h"

#include <gtest/gtest.h>

namespace game {
namespace {

class MyDebugSwitch : public ::testing::Test {
protected:
    // The switch is static, so a value left by one test would otherwise carry over into the next.
    void TearDown() override { MyDebug::setEnabled(MyDebug::DebugBuild); }
};

TEST_F(MyDebugSwitch, FollowsTheBuildByDefault) {
    EXPECT_EQ(MyDebug::isEnabled(), MyDebug::DebugBuild);
}

TEST_F(MyDebugSwitch, DebugLinesArePlainLogLines) {
    MyDebug::setEnabled(true);
    engine::Log::Capture capture;
    MyDebug::Log("GetUpgradeCount=3");
    MyDebug::LogError("ad failed to load");
    ASSERT_EQ(capture.lines().size(), 2u);
    EXPECT_EQ(capture.lines()[0].text, "GetUpgradeCount=3");
    EXPECT_EQ(capture.lines()[1].text, "ad failed to load");
    EXPECT_EQ(capture.count(engine::LogLevel::Info), 2u) << "LogError is not an error severity";
}

// Only the switch is turned off here, so this holds in debug builds too.
TEST_F(MyDebugSwitch, ReleaseBuildsWriteNothing) {
    MyDebug::setEnabled(false);
    engine::Log::Capture capture;
    MyDebug::Log("hidden");
    MyDebug::LogError("hidden too");
    EXPECT_TRUE(capture.lines().empty());
}

} // namespace
} // namespace game
