/*
 * Builds lists of timed input events and converts them to and from a line-based text format. The
 * builder methods append through add() and return the script so that calls chain; they check no
 * ranges themselves. parse() hands each line that is not blank or a comment to parseLine(), which
 * validates the words and calls the same builders. Its helpers report trouble by throwing
 * LineError, which parse() catches and turns into a failed result. text() goes the other way, and
 * load() feeds a file's bytes to parse().
 */
#include "engine/input/InputScript.h"

#include "engine/DataFile.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace engine {

InputScript& InputScript::add(InputEvent event) {
    events_.push_back(std::move(event));
    return *this;
}

InputScript& InputScript::press(int frame, int finger, glm::vec2 position) {
    return add({frame, InputEventKind::FingerDown, finger, position, true, KeyCode::None, {}});
}
InputScript& InputScript::move(int frame, int finger, glm::vec2 position) {
    return add({frame, InputEventKind::FingerMove, finger, position, true, KeyCode::None, {}});
}
// hasPosition is false here, so the empty position is only a filler and the finger lifts where it
// last was.
InputScript& InputScript::release(int frame, int finger) {
    return add({frame, InputEventKind::FingerUp, finger, {}, false, KeyCode::None, {}});
}
InputScript& InputScript::release(int frame, int finger, glm::vec2 position) {
    return add({frame, InputEventKind::FingerUp, finger, position, true, KeyCode::None, {}});
}
InputScript& InputScript::cancel(int frame, int finger) {
    return add({frame, InputEventKind::FingerCancel, finger, {}, false, KeyCode::None, {}});
}
// Stored as two plain events: tap(10, 0, p) is a press at frame 10 and a release at 11, and text()
// writes it as a down line and an up line.
InputScript& InputScript::tap(int frame, int finger, glm::vec2 position) {
    press(frame, finger, position);
    return release(frame + 1, finger);
}
// drag(10, 0, (0,0), (100,0), 4) presses at frame 10, moves at 11 to 14 to x = 25, 50, 75 and 100,
// and releases at 15, one frame after the last move.
InputScript& InputScript::drag(int frame, int finger, glm::vec2 from, glm::vec2 to, int frames) {
    press(frame, finger, from);
    // A count below 1 becomes 1, which avoids dividing by zero and still reaches the end point.
    const int steps = frames < 1 ? 1 : frames;
    for (int step = 1; step <= steps; ++step) {
        move(frame + step, finger, from + (to - from) * (static_cast<float>(step) / static_cast<float>(steps)));
    }
    return release(frame + steps + 1, finger);
}
InputScript& InputScript::keyDown(int frame, KeyCode key) {
    return add({frame, InputEventKind::KeyDown, 0, {}, false, key, {}});
}
InputScript& InputScript::keyUp(int frame, KeyCode key) {
    return add({frame, InputEventKind::KeyUp, 0, {}, false, key, {}});
}
InputScript& InputScript::mouseDown(int frame, int button, glm::vec2 position) {
    return add({frame, InputEventKind::MouseDown, button, position, true, KeyCode::None, {}});
}
InputScript& InputScript::mouseMove(int frame, glm::vec2 position) {
    return add({frame, InputEventKind::MouseMove, 0, position, true, KeyCode::None, {}});
}
InputScript& InputScript::mouseUp(int frame, int button) {
    return add({frame, InputEventKind::MouseUp, button, {}, false, KeyCode::None, {}});
}
InputScript& InputScript::click(int frame, std::string path) {
    return add({frame, InputEventKind::Click, 0, {}, false, KeyCode::None, std::move(path)});
}

// Scans the whole list, because the builders accept frames out of order and the last element need
// not be the latest.
int InputScript::lastFrame() const noexcept {
    int last = -1;
    for (const InputEvent& event : events_) {
        last = event.frame > last ? event.frame : last;
    }
    return last;
}

namespace {

// Carries just the problem; parse() adds the source name and line number, which the helpers don't
// know.
class LineError {
public:
    explicit LineError(std::string text) : problem(std::move(text)) {}
    std::string problem;
};

// The words are views into the line, so they must not outlive its text. A run of spaces and tabs
// counts as one separator: "5   up 0" gives three words.
std::vector<std::string_view> splitWords(std::string_view line) {
    std::vector<std::string_view> words;
    std::size_t at = 0;
    while (at < line.size()) {
        while (at < line.size() && (line[at] == ' ' || line[at] == '\t')) {
            ++at;
        }
        const std::size_t start = at;
        while (at < line.size() && line[at] != ' ' && line[at] != '\t') {
            ++at;
        }
        if (at > start) {
            words.push_back(line.substr(start, at - start));
        }
    }
    return words;
}

// Both bounds are inclusive. The whole word must be consumed, so "12x" is rejected, and so are
// "+5" and a number too large for an int.
int readInt(std::string_view word, std::string_view what, int low, int high) {
    int value = 0;
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (error != std::errc{} || end != word.data() + word.size()) {
        throw LineError(std::string(what) + " must be a whole number, not '" + std::string(word) + "'");
    }
    if (value < low || value > high) {
        throw LineError(std::string(what) + " " + std::to_string(value) + " is outside " + std::to_string(low) + ".." +
                        std::to_string(high));
    }
    return value;
}

float readCoordinate(std::string_view word) {
    float value = 0.0f;
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    // from_chars also accepts "inf" and "nan", which is why the value is tested for being finite.
    if (error != std::errc{} || end != word.data() + word.size() || !std::isfinite(value)) {
        throw LineError("a coordinate must be a number, not '" + std::string(word) + "'");
    }
    // Far beyond any screen; keeps later pixel arithmetic finite.
    if (std::fabs(value) > 1.0e6f) {
        throw LineError("coordinate " + std::string(word) + " is beyond any screen");
    }
    return value;
}

// The counts include the frame and kind words. This has to run before words past the second are
// indexed, since the readers do no bounds check of their own.
void expectCount(const std::vector<std::string_view>& words, std::size_t low, std::size_t high,
                 std::string_view usage) {
    if (words.size() < low || words.size() > high) {
        throw LineError("expected '" + std::string(usage) + "'");
    }
}

glm::vec2 readPoint(const std::vector<std::string_view>& words, std::size_t first) {
    return {readCoordinate(words[first]), readCoordinate(words[first + 1])};
}

// On success this appends at least one event, and the first one carries the line's frame; parse()
// relies on that for its order check.
void parseLine(std::string_view line, InputScript& script) {
    const std::vector<std::string_view> words = splitWords(line);
    if (words.size() < 2) {
        throw LineError("expected '<frame> <kind> <arguments>'");
    }
    const int frame = readInt(words[0], "the frame", 0, InputScript::kMaxFrame);
    const std::string_view kind = words[1];
    // These are lambdas so that words[2] is read only after a branch has checked the word count; a
    // line of two words has no such element.
    const auto finger = [&words] { return readInt(words[2], "the finger", 0, InputScript::kMaxFinger); };
    const auto button = [&words] { return readInt(words[2], "the mouse button", 0, 2); };
    const auto key = [&words] {
        const std::optional<KeyCode> code = keyCodeFromName(words[2]);
        if (!code) {
            throw LineError("unknown key '" + std::string(words[2]) + "'");
        }
        return *code;
    };
    if (kind == "down") {
        expectCount(words, 5, 5, "<frame> down <finger> <x> <y>");
        script.press(frame, finger(), readPoint(words, 3));
    } else if (kind == "move") {
        expectCount(words, 5, 5, "<frame> move <finger> <x> <y>");
        script.move(frame, finger(), readPoint(words, 3));
    } else if (kind == "up") {
        expectCount(words, 3, 5, "<frame> up <finger> [<x> <y>]");
        // The range 3 to 5 lets four words through, an x without a y, so that case is rejected
        // separately.
        if (words.size() == 4) {
            throw LineError("expected '<frame> up <finger> [<x> <y>]'");
        }
        if (words.size() == 5) {
            script.release(frame, finger(), readPoint(words, 3));
        } else {
            script.release(frame, finger());
        }
    } else if (kind == "cancel") {
        expectCount(words, 3, 3, "<frame> cancel <finger>");
        script.cancel(frame, finger());
    } else if (kind == "tap") {
        expectCount(words, 5, 5, "<frame> tap <finger> <x> <y>");
        // The release goes to frame + 1, which would pass kMaxFrame, and parse() would then refuse
        // the line text() writes for it.
        if (frame == InputScript::kMaxFrame) {
            throw LineError("a tap needs the frame after it");
        }
        script.tap(frame, finger(), readPoint(words, 3));
    } else if (kind == "key_down" || kind == "key_up") {
        expectCount(words, 3, 3, "<frame> " + std::string(kind) + " <Key>");
        if (kind == "key_down") {
            script.keyDown(frame, key());
        } else {
            script.keyUp(frame, key());
        }
    } else if (kind == "mouse_down") {
        expectCount(words, 5, 5, "<frame> mouse_down <button> <x> <y>");
        script.mouseDown(frame, button(), readPoint(words, 3));
    } else if (kind == "mouse_move") {
        expectCount(words, 4, 4, "<frame> mouse_move <x> <y>");
        script.mouseMove(frame, readPoint(words, 2));
    } else if (kind == "mouse_up") {
        expectCount(words, 3, 5, "<frame> mouse_up <button> [<x> <y>]");
        if (words.size() == 4) {
            throw LineError("expected '<frame> mouse_up <button> [<x> <y>]'");
        }
        const int which = button();
        // mouseUp() takes no position, so the optional point becomes a move on the same frame,
        // added first so that the button is released at the new place.
        if (words.size() == 5) {
            script.mouseMove(frame, readPoint(words, 3));
        }
        script.mouseUp(frame, which);
    } else if (kind == "click") {
        // The path is the rest of the line: object names may hold spaces.
        const std::size_t at = line.find("click");
        // The word before the kind has already passed as a number, so the first "click" found is
        // the kind itself, even if the path contains it too. 5 is its length.
        std::string_view path = line.substr(at + 5);
        while (!path.empty() && (path.front() == ' ' || path.front() == '\t')) {
            path.remove_prefix(1);
        }
        while (!path.empty() && (path.back() == ' ' || path.back() == '\t')) {
            path.remove_suffix(1);
        }
        if (path.empty()) {
            throw LineError("expected '<frame> click <object path>'");
        }
        script.click(frame, std::string(path));
    } else {
        throw LineError("unknown event kind '" + std::string(kind) +
                        "' (down, move, up, cancel, tap, key_down, key_up, mouse_down, mouse_move, mouse_up, click)");
    }
}

} // namespace

// Stops at the first bad line and drops the events read before it. Text that is empty or holds
// only comments succeeds with an empty script.
InputScriptParse InputScript::parse(std::string_view text, std::string_view source) {
    InputScript script;
    int lineNumber = 0;
    int previousFrame = 0;
    std::size_t at = 0;
    while (at <= text.size()) {
        // With no further newline, find gives npos, which min cuts to the text's size, so the last
        // line needs no newline.
        const std::size_t end = std::min(text.find('\n', at), text.size());
        std::string_view line = text.substr(at, end - at);
        at = end + 1;
        ++lineNumber;
        // Lines ending in CR LF still hold the CR here; it would otherwise stick to the last word
        // and spoil a number or key name.
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        const std::size_t first = line.find_first_not_of(" \t");
        if (first == std::string_view::npos || line[first] == '#') {
            if (end == text.size()) {
                break;
            }
            continue;
        }
        try {
            // The index of the first event this line will add. A tap adds two, and the second is a
            // frame later, so the last event would give the wrong frame.
            const std::size_t before = script.events_.size();
            parseLine(line, script);
            const int frame = script.events_[before].frame;
            // Equal frames pass, so several lines can share one frame.
            if (frame < previousFrame) {
                throw LineError("frame " + std::to_string(frame) + " comes before the previous line's frame " +
                                std::to_string(previousFrame));
            }
            previousFrame = frame;
        } catch (const LineError& error) {
            InputScriptParse failed;
            failed.line = lineNumber;
            failed.error = std::string(source) + ":" + std::to_string(lineNumber) + ": " + error.problem;
            return failed;
        }
        if (end == text.size()) {
            break;
        }
    }
    InputScriptParse result;
    result.script = std::move(script);
    return result;
}

namespace {

// The shortest text that reads back as the same float, so a replayed finger lands where the recorded one did.
std::string number(float value) {
    // The shortest form of a float, such as -1.1754944e-38, fits well within 32 characters.
    char buffer[32];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return error == std::errc{} ? std::string(buffer, end) : std::string("0");
}

std::string point(glm::vec2 position) {
    return number(position.x) + " " + number(position.y);
}

// Leaves out the frame, which text() writes in front. The kind words must match the ones
// parseLine() accepts, or a saved script won't load.
std::string eventText(const InputEvent& event) {
    const std::string id = std::to_string(event.id);
    switch (event.kind) {
    case InputEventKind::FingerDown:
        return "down " + id + " " + point(event.position);
    case InputEventKind::FingerMove:
        return "move " + id + " " + point(event.position);
    case InputEventKind::FingerUp:
        return "up " + id + (event.hasPosition ? " " + point(event.position) : std::string());
    case InputEventKind::FingerCancel:
        return "cancel " + id;
    case InputEventKind::KeyDown:
        return "key_down " + std::string(keyCodeName(event.key));
    case InputEventKind::KeyUp:
        return "key_up " + std::string(keyCodeName(event.key));
    case InputEventKind::MouseDown:
        return "mouse_down " + id + " " + point(event.position);
    case InputEventKind::MouseMove:
        return "mouse_move " + point(event.position);
    case InputEventKind::MouseUp:
        return "mouse_up " + id;
    case InputEventKind::Click:
        return "click " + event.path;
    }
    return {};
}

} // namespace

std::string InputScript::text() const {
    // Sorting pointers leaves events_ in its own order and copies no event.
    std::vector<const InputEvent*> ordered;
    ordered.reserve(events_.size());
    for (const InputEvent& event : events_) {
        ordered.push_back(&event);
    }
    // The file wants frames in order; events of one frame keep the order they were added in.
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const InputEvent* a, const InputEvent* b) { return a->frame < b->frame; });
    std::string text;
    for (const InputEvent* event : ordered) {
        text += std::to_string(event->frame) + " " + eventText(*event) + "\n";
    }
    return text;
}

InputScriptParse InputScript::load(const std::filesystem::path& file) {
    const DataFile::Contents contents = DataFile::read(file, kMaxFileBytes);
    if (!contents.ok()) {
        // A file that can't be read has no line to blame, so line stays 0 and the message names
        // the file alone.
        InputScriptParse failed;
        failed.error = file.string() + ": cannot open the input script: " +
                       (contents.status == DataFile::Status::Missing ? std::string("no such file") : contents.error);
        return failed;
    }
    return parse(contents.bytes, file.string());
}

} // namespace engine
