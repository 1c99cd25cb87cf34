/*
 * Splits a script into two streams. The constructor hands the device events to the input system in
 * one go, to be played at their frames, and keeps the clicks in clicks_, since those are made by
 * path through the UI. act() makes the clicks that have come due, with nextClick_ marking the
 * first one still waiting, and finished() wants both streams used up.
 */
#include "app/ScriptPlayer.h"

#include "engine/Log.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/PointerActions.h"

namespace app {

namespace {

using Kind = engine::InputEventKind;

// The script's device events, for the input system to play at their frames.
engine::InputScript deviceEvents(const engine::InputScript& script) {
    engine::InputScript device;
    for (const engine::InputEvent& event : script.events()) {
        switch (event.kind) {
        case Kind::FingerDown:
            device.press(event.frame, event.id, event.position);
            break;
        case Kind::FingerMove:
            device.move(event.frame, event.id, event.position);
            break;
        case Kind::FingerUp:
            // A release may come without a position, and the overload without one keeps that
            // difference.
            if (event.hasPosition) {
                device.release(event.frame, event.id, event.position);
            } else {
                device.release(event.frame, event.id);
            }
            break;
        case Kind::FingerCancel:
            device.cancel(event.frame, event.id);
            break;
        case Kind::KeyDown:
            device.keyDown(event.frame, event.key);
            break;
        case Kind::KeyUp:
            device.keyUp(event.frame, event.key);
            break;
        case Kind::MouseDown:
            device.mouseDown(event.frame, event.id, event.position);
            break;
        case Kind::MouseMove:
            device.mouseMove(event.frame, event.position);
            break;
        case Kind::MouseUp:
            device.mouseUp(event.frame, event.id);
            break;
        // Left out here because the constructor keeps clicks for act().
        case Kind::Click:
            break;
        }
    }
    return device;
}

} // namespace

ScriptPlayer::ScriptPlayer(const engine::InputScript& script) {
    engine::InputSystem* input = engine::InputSystem::current();
    if (input == nullptr) {
        return;
    }
    // Script frames count from this one, so a script can start in the middle of a run.
    start_ = input->frame();
    input->play(deviceEvents(script));
    for (const engine::InputEvent& event : script.events()) {
        if (event.kind == Kind::Click) {
            clicks_.push_back(event);
        }
    }
}

void ScriptPlayer::act() {
    const engine::InputSystem* input = engine::InputSystem::current();
    if (input == nullptr) {
        return;
    }
    const std::int64_t frame = input->frame() - start_;
    // With start_ at 40, a click of frame 5 is made once input->frame() reads 45. Using <= also
    // catches up on clicks whose frame has passed, and several due together go out in one call.
    while (nextClick_ < clicks_.size() && clicks_[nextClick_].frame <= frame) {
        // The index moves on before the click is tried, so a click that misses is logged once and
        // not repeated.
        const std::string& path = clicks_[nextClick_++].path;
        if (const engine::ui::ClickResult result = engine::ui::click(path); !result) {
            engine::Log::warning("input script: click on '", path, "' did not reach it: ", result.describe());
        }
    }
}

bool ScriptPlayer::finished() const {
    const engine::InputSystem* input = engine::InputSystem::current();
    return nextClick_ == clicks_.size() && (input == nullptr || !input->hasPending());
}

} // namespace app
