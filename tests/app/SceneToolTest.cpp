/*
 * Exercises the scene command through the program's entry point: gizmos lists a scene's drawing
 * aids as lines of text, and call runs a named method on one object and prints what it reported.
 * One helper puts the command word in front of the arguments, another counts output lines by how
 * they start and what they hold. The scenes are the project's own content, so an edit to them can
 * change these results.
 */
#include "app/Program.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct SceneRun {
    int code = -1;
    std::string out;
    std::string err;
};

SceneRun scene(std::vector<std::string> args) {
    // The parameter is a copy, so the caller's list keeps its contents.
    args.insert(args.begin(), "scene");
    std::ostringstream out, err;
    SceneRun result;
    result.code = app::runProgram(args, out, err);
    result.out = out.str();
    result.err = err.str();
    return result;
}

int linesStartingWith(const std::string& text, const std::string& start, const std::string& holding) {
    std::istringstream lines(text);
    int count = 0;
    for (std::string line; std::getline(lines, line);) {
        // The conditional applies to both tests together, since && binds tighter: a line counts
        // once when it has the prefix and also holds the second text.
        count += line.rfind(start, 0) == 0 && line.find(holding) != std::string::npos ? 1 : 0;
    }
    return count;
}

TEST(SceneTool, GizmosListTheAidsAScenesDesignerWouldSee) {
    const SceneRun barrels = scene({"gizmos", "content/scenes/level_barrels.json"});
    ASSERT_EQ(barrels.code, 0) << barrels.err;
    EXPECT_GE(linesStartingWith(barrels.out, "sphere ", "hazards/barrel_"), 2) << barrels.out;
    EXPECT_NE(barrels.out.find("radius=(4, 4, 4)"), std::string::npos);
    // The scene is given by bare name here and by path above; both forms must work.
    const SceneRun saloon = scene({"gizmos", "level_5"});
    ASSERT_EQ(saloon.code, 0) << saloon.err;
    EXPECT_GT(linesStartingWith(saloon.out, "wire_box ", "Fence_batcher"), 0) << saloon.out;
}

TEST(SceneTool, CommandsRunOnTheirObjectAndPrintWhatTheyReport) {
    const SceneRun waves = scene({"call", "level_waves", "Waves/WaveManager_1", "DuplicateCheck"});
    ASSERT_EQ(waves.code, 0) << waves.err;
    EXPECT_EQ(waves.out, "info: No duplicates\n");
    const SceneRun killCam = scene({"call", "level_1", "SlowmoBullet", "CalculateCurveArea_Inspector"});
    ASSERT_EQ(killCam.code, 0) << killCam.err;
    // Just the text before the number is compared, so the computed area itself is not checked.
    EXPECT_EQ(killCam.out.rfind("info: curveArea of SlowmoBullet = ", 0), 0u) << killCam.out;
}

TEST(SceneTool, BadRequestsGetOneLineAndStatusTwo) {
    // The three cases with --frames cover a negative count, one that is too large and a missing
    // value.
    const std::vector<std::vector<std::string>> cases = {
        {"gizmos"},
        {"gizmos", "no_such_scene"},
        {"gizmos", "../content/build.json"},
        {"call", "level_1", "Nobody", "DuplicateCheck"},
        {"call", "level_waves", "Waves/WaveManager_1", "NoSuchCommand"},
        {"call", "level_waves", "Waves/WaveManager_1", "DuplicateCheck", "--frames", "-1"},
        {"call", "level_waves", "Waves/WaveManager_1", "DuplicateCheck", "--frames", "99999999"},
        {"call", "level_waves", "Waves/WaveManager_1", "DuplicateCheck", "--frames"},
        {"dance", "level_1"},
    };
    for (const std::vector<std::string>& args : cases) {
        const SceneRun r = scene(args);
        SCOPED_TRACE(args.back());
        EXPECT_EQ(r.code, 2);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    }
}

} // namespace
