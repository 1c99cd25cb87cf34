/*
 * Checks which touch phases, mouse states and key states a component sees in each frame, for
 * queued events and for scripted ones. InputReader turns the input of one frame into one line of
 * text, so a whole gesture can be compared as a list of lines. The tests fetch the reader first,
 * then queue events or play a script, and each engine step adds one line. Without touches the
 * mouse is a pointer of its own; with them it mirrors a finger.
 */
#include "../ui/UiScene.h"

#include "engine/ComponentRegistry.h"
#include "engine/input/Input.h"

namespace sagebrush::test {
namespace {

using engine::Input;
using engine::TouchPhase;

// Reads the input from Update, as game code does.
class InputReader : public engine::Component {
public:
    // A line starts with the touch count, then gives finger and phase for each touch, then the
    // mouse flags. Two fingers, one of them new, read as "2 4:Stationary 7:Began mouse".
    void Update() override {
        std::string line = std::to_string(Input::touchCount());
        for (int i = 0; i < Input::touchCount(); ++i) {
            const engine::Touch touch = Input::getTouch(i);
            // Indexed by the phase's numeric value, so the order must match the enumerators of
            // TouchPhase.
            static const char* const names[] = {"Began", "Moved", "Stationary", "Ended", "Canceled"};
            line += " " + std::to_string(touch.fingerId) + ":" + names[static_cast<int>(touch.phase)];
            // A movement is written only when there is one, cut to whole pixels.
            if (touch.deltaPosition != glm::vec2(0.0f)) {
                line += "(" + std::to_string(static_cast<int>(touch.deltaPosition.x)) + "," +
                        std::to_string(static_cast<int>(touch.deltaPosition.y)) + ")";
            }
        }
        line += Input::getMouseButtonDown(0) ? " mouseDown" : "";
        line += Input::getMouseButton(0) ? " mouse" : "";
        line += Input::getMouseButtonUp(0) ? " mouseUp" : "";
        frames.push_back(line);
    }
    std::vector<std::string> frames;
};

class InputPhases : public UiScene {
protected:
    // Creates the reader on first use, runs one frame so that it is live, and drops the lines from
    // that frame. The first line a test sees therefore belongs to its own first step.
    InputReader& reader() {
        if (reader_ == nullptr) {
            reader_ = &engine::GameObject::create("Reader").addComponent<InputReader>();
            engine().step();
            reader_->frames.clear();
        }
        return *reader_;
    }
    InputReader* reader_ = nullptr;
};

TEST_F(InputPhases, FingersAdvanceLikeADevice) {
    InputReader& seen = reader();
    engine::InputScript script;
    // Script frames count from the call to play. Finger 4 moves by (30, -10) in frame 2 and lifts
    // in frame 4 at a new place, so its Ended line still carries a movement of (10, 0).
    script.press(0, 4, {100, 100}).move(2, 4, {130, 90}).press(3, 7, {500, 500}).release(4, 4, {140, 90}).release(6, 7);
    Input::play(script);
    engine().runFrames(8);
    EXPECT_EQ(seen.frames, (std::vector<std::string>{
                               "1 4:Began mouseDown mouse",
                               "1 4:Stationary mouse",
                               "1 4:Moved(30,-10) mouse",
                               "2 4:Stationary 7:Began mouse",
                               "2 4:Ended(10,0) 7:Stationary mouseUp",
                               // The mouse follows the next finger once the first is gone.
                               "1 7:Stationary mouseDown mouse",
                               "1 7:Ended mouseUp",
                               "0",
                           }));
    // The position stays where the last finger was after it has lifted.
    EXPECT_EQ(Input::mousePosition(), glm::vec3(500, 500, 0));
}

TEST_F(InputPhases, ALiftInTheFrameOfThePressIsSeenOneFrameLater) {
    InputReader& seen = reader();
    // Press and lift are queued before the same step. The lift is held back one frame, so code
    // that polls once per frame still sees the press; the key follows the same rule.
    input().pressFinger(0, {10, 10});
    input().releaseFinger(0);
    input().pressKey(engine::KeyCode::Space);
    input().releaseKey(engine::KeyCode::Space);
    engine().step();
    EXPECT_TRUE(Input::getKeyDown(engine::KeyCode::Space));
    EXPECT_TRUE(Input::getKey(engine::KeyCode::Space));
    engine().step();
    EXPECT_TRUE(Input::getKeyUp(engine::KeyCode::Space));
    EXPECT_FALSE(Input::getKey(engine::KeyCode::Space));
    engine().step();
    EXPECT_FALSE(Input::getKeyUp(engine::KeyCode::Space));
    EXPECT_EQ(seen.frames, (std::vector<std::string>{"1 0:Began mouseDown mouse", "1 0:Ended mouseUp", "0"}));
}

TEST_F(InputPhases, ImpossibleEventsAreLoggedAndIgnored) {
    InputReader& seen = reader();
    engine::Log::Capture log;
    // Finger 2 is not down, so its events must not show up in the reader's lines.
    input().moveFinger(2, {5, 5});
    input().releaseFinger(2);
    input().pressFinger(1, {5, 5});
    engine().step();
    // The second press is dropped whole: finger 1 stays Stationary, without even a movement to the
    // new place.
    input().pressFinger(1, {50, 50});
    engine().step();
    EXPECT_EQ(seen.frames, (std::vector<std::string>{"1 1:Began mouseDown mouse", "1 1:Stationary mouse"}));
    EXPECT_TRUE(log.contains("finger 2 moved while not down"));
    EXPECT_TRUE(log.contains("finger 1 went down while already down"));
}

TEST_F(InputPhases, ARealMouseIsItsOwnPointer) {
    int clicks = 0;
    engine::GameObject& root = canvas("Canvas");
    button("Ok", root, {200, 200}, {100, 100}, &clicks);
    engine::InputScript script;
    // The release gives no position, so it happens where the button went down, and the click still
    // lands on the UI button.
    script.mouseDown(0, 0, {200, 200}).mouseUp(1, 0).keyDown(1, engine::KeyCode::Escape);
    Input::play(script);
    engine().step();
    EXPECT_TRUE(Input::getMouseButtonDown(0));
    EXPECT_EQ(Input::touchCount(), 0);
    engine().step();
    EXPECT_TRUE(Input::getMouseButtonUp(0));
    EXPECT_TRUE(Input::getKeyDown(engine::KeyCode::Escape));
    EXPECT_EQ(clicks, 1);
}

} // namespace
} // namespace sagebrush::test
