/*
 * Stamps finger events and clicks with the input frame, counted from where the input system stood
 * at construction, and appends them to one script.
 */
#include "app/InputRecorder.h"

#include "engine/input/InputSystem.h"

#include <algorithm>

namespace app {

namespace {

std::int64_t inputFrame() {
    const engine::InputSystem* input = engine::InputSystem::current();
    return input != nullptr ? input->frame() : 0;
}

} // namespace

InputRecorder::InputRecorder() : start_(inputFrame()) {}

int InputRecorder::frame() const {
    // Clamped before narrowing to int. Without an input system the counter reads 0, so a recorder
    // started at frame 500 stamps 0, not -500.
    return static_cast<int>(std::clamp<std::int64_t>(inputFrame() - start_, 0, engine::InputScript::kMaxFrame));
}

void InputRecorder::press(int finger, glm::vec2 position) {
    script_.press(frame(), finger, position);
}

void InputRecorder::move(int finger, glm::vec2 position) {
    script_.move(frame(), finger, position);
}

void InputRecorder::release(int finger) {
    script_.release(frame(), finger);
}

void InputRecorder::click(const std::string& path) {
    script_.click(frame(), path);
}

} // namespace app
