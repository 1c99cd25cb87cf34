/*
 * Checks the text format of input scripts: parsing, error messages, limits on the files read,
 * writing back to text, and playing a loaded script against a UI. Parsing and loading return a
 * result that holds either a script or an error text, so the tests look at ok() before they touch
 * the script. Most of them need no engine and use plain TEST; only the last builds a canvas, plays
 * a file and steps frames to see its buttons react.
 */
#include "../ui/UiScene.h"

#include "engine/input/Input.h"
#include "engine/input/InputScript.h"

#include <algorithm>
#include <fstream>
#include <sys/stat.h>

namespace sagebrush::test {
namespace {

using engine::InputEventKind;
using engine::InputScript;

TEST(InputScriptFile, ReadsEveryKindOfLine) {
    // The text mixes in a comment, blank lines and leading spaces, none of which yields an event.
    const auto parsed = InputScript::parse(R"(# a recorded session
0 down 0 540.5 300
  2 move 0 560 320
3 up 0

4 tap 1 100 200
6 key_down Space
7 key_up Space
8 mouse_down 1 10 20
8 mouse_move 11 21
9 mouse_up 1 12 22
10 cancel 3
12 click Canvas/WIN window/Claim button
)");
    ASSERT_TRUE(parsed.ok()) << parsed.error;
    const auto& events = parsed.script->events();
    // Eleven event lines give 13 events: the tap becomes a down and an up one frame later, and the
    // mouse_up with a position becomes a move followed by the up.
    ASSERT_EQ(events.size(), 13u);
    EXPECT_EQ(events[0].kind, InputEventKind::FingerDown);
    EXPECT_EQ(events[0].position, glm::vec2(540.5f, 300));
    EXPECT_EQ(events[1].frame, 2);
    // The coordinates of an up are optional, and their absence is kept as a flag instead of a
    // made-up position.
    EXPECT_FALSE(events[2].hasPosition);
    EXPECT_EQ(events[3].kind, InputEventKind::FingerDown); // the tap
    EXPECT_EQ(events[4].kind, InputEventKind::FingerUp);
    EXPECT_EQ(events[4].frame, 5);
    EXPECT_EQ(events[5].key, engine::KeyCode::Space);
    EXPECT_EQ(events[7].id, 1);
    EXPECT_EQ(events[9].kind, InputEventKind::MouseMove); // the up's position
    EXPECT_EQ(events[10].kind, InputEventKind::MouseUp);
    // The path is the whole rest of the line, so object names may contain spaces.
    EXPECT_EQ(events[12].path, "Canvas/WIN window/Claim button");
    EXPECT_EQ(parsed.script->lastFrame(), 12);
}

TEST(InputScriptFile, BadLinesNameTheLineAndTheProblem) {
    struct Case {
        const char* text;
        int line;
        const char* problem;
    };
    const Case cases[] = {
        {"0 down 0 1 2\n1 jump 0\n", 2, "unknown event kind 'jump'"},
        {"0 down 0 1\n", 1, "expected '<frame> down <finger> <x> <y>'"},
        {"x down 0 1 2\n", 1, "the frame must be a whole number"},
        {"-1 down 0 1 2\n", 1, "the frame -1 is outside"},
        {"99999999999 down 0 1 2\n", 1, "the frame must be a whole number"},
        {"0 down 64 1 2\n", 1, "the finger 64 is outside 0..63"},
        {"0 down 0 1e9 2\n", 1, "beyond any screen"},
        {"0 down 0 nan 2\n", 1, "a coordinate must be a number"},
        {"0 down 0 1,5 2\n", 1, "a coordinate must be a number, not '1,5'"},
        {"# fine\n\n0 up 0 5\n", 3, "expected '<frame> up <finger> [<x> <y>]'"},
        {"0 key_down Hyper\n", 1, "unknown key 'Hyper'"},
        {"0 mouse_down 3 1 1\n", 1, "the mouse button 3 is outside 0..2"},
        {"5 down 0 1 2\n4 up 0\n", 2, "frame 4 comes before the previous line's frame 5"},
        {"3 click   \n", 1, "expected '<frame> click <object path>'"},
        {"7\n", 1, "expected '<frame> <kind> <arguments>'"},
    };
    for (const Case& c : cases) {
        const auto parsed = InputScript::parse(c.text, "taps.txt");
        // Stops at the first text that is wrongly accepted, since the checks below need an error
        // to look at.
        ASSERT_FALSE(parsed.ok()) << c.text;
        EXPECT_EQ(parsed.line, c.line) << c.text;
        // rfind with start 0 can match only at the very beginning, so this tests that the message
        // starts with the file name and line.
        EXPECT_EQ(parsed.error.rfind("taps.txt:" + std::to_string(c.line) + ": ", 0), 0u) << parsed.error;
        EXPECT_NE(parsed.error.find(c.problem), std::string::npos) << parsed.error;
    }
}

TEST(InputScriptFile, AMissingFileIsAClearError) {
    TempDir dir;
    const auto parsed = InputScript::load(dir.path() / "none.txt");
    EXPECT_FALSE(parsed.ok());
    EXPECT_NE(parsed.error.find("cannot open the input script"), std::string::npos);
}

TEST(InputScriptFile, OnlyARegularFileOfBoundedSizeIsRead) {
    TempDir dir;
    const std::filesystem::path pipe = dir.path() / "pipe";
    // Opening a pipe for reading normally waits for a writer, and none exists here, so the loader
    // has to refuse it by its type or the test would hang.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const std::filesystem::path huge = dir.path() / "huge.txt";
    std::ofstream(huge) << "0 tap 0 1 1\n";
    // One byte over the limit is the smallest size that must be refused.
    std::filesystem::resize_file(huge, InputScript::kMaxFileBytes + 1); // sparse: nothing on the disk
    // /dev/zero has no end, so it too has to be turned away by type and not by reading until it
    // stops.
    const std::vector<std::pair<std::filesystem::path, std::string>> cases = {
        {"/dev/zero", "not a regular file"},
        {dir.path(), "a folder"},
        {pipe, "not a regular file"},
        {huge, std::to_string(InputScript::kMaxFileBytes + 1) + " bytes"},
    };
    for (const auto& [file, problem] : cases) {
        const auto parsed = InputScript::load(file);
        EXPECT_FALSE(parsed.ok()) << file;
        EXPECT_NE(parsed.error.find(problem), std::string::npos) << parsed.error;
    }
}

TEST(InputScriptFile, TextReadsBackAsTheSameEvents) {
    InputScript script;
    // Values such as 0.1 and a third have no exact binary form, so they read back equal only if
    // the text carries enough digits. A negative coordinate is included as well.
    script.press(0, 0, {540.25f, 0.1f})
        .move(1, 0, {1.0f / 3.0f, 999'999.9f})
        .release(2, 0)
        .release(9, 2, {7.0f, -3.5f})
        .cancel(10, 3)
        .keyDown(11, engine::KeyCode::Space)
        .keyUp(12, engine::KeyCode::Escape)
        .mouseDown(13, 2, {10.0f, 20.0f})
        .mouseMove(14, {11.0f, 21.0f})
        .mouseUp(15, 2)
        .click(16, "UI/Canvas/VICTORY window/CLAIM_NO_AD_Button")
        .tap(4, 1, {100.0f, 200.0f}); // added late, written in frame order
    const auto parsed = InputScript::parse(script.text());
    ASSERT_TRUE(parsed.ok()) << parsed.error << "\n" << script.text();
    std::vector<engine::InputEvent> expected = script.events();
    // The script keeps its events in the order they were added, while the text is in frame order.
    // Sorting brings the late tap of frames 4 and 5 between frames 2 and 9; a stable sort keeps
    // events of the same frame in their order.
    std::stable_sort(expected.begin(), expected.end(), [](const auto& a, const auto& b) { return a.frame < b.frame; });
    const auto& events = parsed.script->events();
    ASSERT_EQ(events.size(), expected.size());
    for (std::size_t i = 0; i < events.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(events[i].frame, expected[i].frame);
        EXPECT_EQ(events[i].kind, expected[i].kind);
        EXPECT_EQ(events[i].id, expected[i].id);
        EXPECT_EQ(events[i].hasPosition, expected[i].hasPosition);
        // A position is compared only where one was given.
        if (expected[i].hasPosition) {
            EXPECT_EQ(events[i].position, expected[i].position) << "to the last bit";
        }
        EXPECT_EQ(events[i].key, expected[i].key);
        EXPECT_EQ(events[i].path, expected[i].path);
    }
}

class ScriptedPlay : public UiScene {};

TEST_F(ScriptedPlay, AScriptFileTapsAndClicksButtons) {
    engine::GameObject& root = canvas("Canvas");
    engine::GameObject& window = element("Win window", root, {540, 960}, {1080, 1920});
    int claims = 0;
    int closes = 0;
    button("Claim", window, {540, 400}, {300, 100}, &claims);
    button("Close", window, {540, 1500}, {100, 100}, &closes);
    TempDir dir;
    // The unnamed stream is destroyed at the end of the statement, which flushes and closes the
    // file before it is loaded.
    std::ofstream(dir.path() / "play.txt") << "0 tap 0 540 400\n3 click Canvas/Win window/Close\n"
                                              "4 click Canvas/Win window/Missing\n";
    const auto parsed = InputScript::load(dir.path() / "play.txt");
    ASSERT_TRUE(parsed.ok()) << parsed.error;
    engine::Log::Capture log;
    engine::Input::play(*parsed.script);
    // Frames 0 and 1 hold the tap's press and lift, enough for the claim but not for the click in
    // frame 3. The next three frames cover 2 to 4.
    engine().runFrames(2);
    EXPECT_EQ(claims, 1);
    EXPECT_EQ(closes, 0);
    engine().runFrames(3);
    EXPECT_EQ(closes, 1);
    // A click on a path with no object is logged, and the script still runs to its end with
    // nothing left pending.
    EXPECT_TRUE(log.contains("no object at Canvas/Win window/Missing"));
    EXPECT_FALSE(input().hasPending());
}

} // namespace
} // namespace sagebrush::test
