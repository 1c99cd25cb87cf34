/*
 * Turns queued input events into finger, key and mouse state, one frame at a time. Events enter
 * pending_, sorted by frame, through play() or the press, move and release calls. input() then
 * clears the last frame's down and up marks, applies what is due, rebuilds touches_ and updates
 * the simulated mouse. apply() puts off a release that would fall in the same frame as its press,
 * or a new press in the frame of a release, and input() retries it a frame later. The button and
 * key queries read the state input() left.
 */
#include "engine/input/InputSystem.h"

#include "engine/Log.h"

#include <algorithm>

namespace engine {

namespace {
// Not an owner: it points to the most recently constructed system while that one lives.
InputSystem* g_current = nullptr;

bool contains(const std::vector<KeyCode>& keys, KeyCode key) {
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}
} // namespace

InputSystem::InputSystem() {
    g_current = this;
}

InputSystem::~InputSystem() {
    // The test keeps the destruction of an older system from clearing a newer one.
    if (g_current == this) {
        g_current = nullptr;
    }
}

InputSystem* InputSystem::current() noexcept {
    return g_current;
}

void InputSystem::queue(std::int64_t frame, InputEvent event) {
    // upper_bound finds the place after entries of the same frame, so those keep their queuing
    // order: a new 5 put into 3, 5, 5, 8 lands just before the 8.
    const auto after = std::upper_bound(pending_.begin(), pending_.end(), frame,
                                        [](std::int64_t value, const Pending& item) { return value < item.frame; });
    pending_.insert(after, Pending{frame, std::move(event)});
}

// frame_ is the next frame to be stepped. When it is 120, an event at script frame 3 is due at
// 123; negative frames count as 0.
void InputSystem::play(const InputScript& script) {
    for (const InputEvent& event : script.events()) {
        queue(frame_ + std::max(event.frame, 0), event);
    }
}

void InputSystem::pressFinger(int finger, glm::vec2 position) {
    queue(frame_, {0, InputEventKind::FingerDown, finger, position, true, KeyCode::None, {}});
}
void InputSystem::moveFinger(int finger, glm::vec2 position) {
    queue(frame_, {0, InputEventKind::FingerMove, finger, position, true, KeyCode::None, {}});
}
void InputSystem::releaseFinger(int finger) {
    queue(frame_, {0, InputEventKind::FingerUp, finger, {}, false, KeyCode::None, {}});
}
void InputSystem::cancelFinger(int finger) {
    queue(frame_, {0, InputEventKind::FingerCancel, finger, {}, false, KeyCode::None, {}});
}
void InputSystem::pressKey(KeyCode key) {
    queue(frame_, {0, InputEventKind::KeyDown, 0, {}, false, key, {}});
}
void InputSystem::releaseKey(KeyCode key) {
    queue(frame_, {0, InputEventKind::KeyUp, 0, {}, false, key, {}});
}
void InputSystem::pressMouse(int button, glm::vec2 position) {
    queue(frame_, {0, InputEventKind::MouseDown, button, position, true, KeyCode::None, {}});
}
void InputSystem::moveMouse(glm::vec2 position) {
    queue(frame_, {0, InputEventKind::MouseMove, 0, position, true, KeyCode::None, {}});
}
void InputSystem::releaseMouse(int button) {
    queue(frame_, {0, InputEventKind::MouseUp, button, {}, false, KeyCode::None, {}});
}

// The pointer leads into fingers_, so don't keep it across a change to that list. A finger that
// ended in this frame is still found, which is why callers test endedNow.
InputSystem::Finger* InputSystem::finger(int id) {
    for (Finger& finger : fingers_) {
        if (finger.touch.fingerId == id) {
            return &finger;
        }
    }
    return nullptr;
}

// False means the event must wait for the next frame. True means it is finished with, which
// includes events ignored with a warning.
bool InputSystem::apply(const InputEvent& event) {
    switch (event.kind) {
    case InputEventKind::FingerDown: {
        if (Finger* existing = finger(event.id)) {
            // The old touch still has to show its end in this frame, so the new press of the same
            // id waits.
            if (existing->endedNow) {
                return false;
            }
            Log::warning("input: finger ", event.id, " went down while already down; ignored");
            return true;
        }
        Finger added;
        added.touch.fingerId = event.id;
        added.touch.phase = TouchPhase::Began;
        added.touch.position = event.position;
        added.previous = event.position;
        added.beganNow = true;
        fingers_.push_back(added);
        return true;
    }
    case InputEventKind::FingerMove: {
        Finger* moved = finger(event.id);
        if (moved == nullptr || moved->endedNow) {
            Log::warning("input: finger ", event.id, " moved while not down; ignored");
            return true;
        }
        moved->touch.position = event.position;
        return true;
    }
    case InputEventKind::FingerUp:
    case InputEventKind::FingerCancel: {
        Finger* lifted = finger(event.id);
        if (lifted == nullptr || lifted->endedNow) {
            Log::warning("input: finger ", event.id, " lifted while not down; ignored");
            return true;
        }
        // A finger must be seen as Began for one frame before it ends. A press and release both
        // due at frame 10 show Began at 10 and Ended at 11, and the finger is gone at 12.
        if (lifted->beganNow) {
            return false;
        }
        if (event.hasPosition) {
            lifted->touch.position = event.position;
        }
        lifted->endedNow = true;
        lifted->touch.phase = event.kind == InputEventKind::FingerUp ? TouchPhase::Ended : TouchPhase::Canceled;
        return true;
    }
    case InputEventKind::KeyDown:
        if (contains(keysUp_, event.key)) {
            return false;
        }
        // Pressing a key that is already held gives no second down mark.
        if (!contains(keysHeld_, event.key)) {
            keysHeld_.push_back(event.key);
            keysDown_.push_back(event.key);
        }
        return true;
    case InputEventKind::KeyUp:
        if (contains(keysDown_, event.key)) {
            return false;
        }
        if (contains(keysHeld_, event.key)) {
            std::erase(keysHeld_, event.key);
            keysUp_.push_back(event.key);
        }
        return true;
    case InputEventKind::MouseDown:
    case InputEventKind::MouseUp: {
        if (event.id < 0 || event.id >= static_cast<int>(realMouse_.size())) {
            Log::warning("input: no mouse button ", event.id, "; ignored");
            return true;
        }
        Button& button = realMouse_[static_cast<std::size_t>(event.id)];
        if (event.kind == InputEventKind::MouseDown) {
            if (button.up) {
                return false;
            }
            if (!button.held) {
                button.held = true;
                button.down = true;
            }
        } else {
            if (button.down) {
                return false;
            }
            if (button.held) {
                button.held = false;
                button.up = true;
            }
        }
        // A put-off event has returned before this point, so its position takes effect together
        // with its press or release.
        if (event.hasPosition) {
            realMousePosition_ = event.position;
            mousePosition_ = event.position;
        }
        return true;
    }
    case InputEventKind::MouseMove:
        realMousePosition_ = event.position;
        mousePosition_ = event.position;
        return true;
    case InputEventKind::Click:
        clicks_.push_back(event.path);
        return true;
    }
    return true;
}

void InputSystem::input() {
    const std::int64_t now = frame_;
    // Ended fingers stay for the whole frame in which they ended and are removed here, at the
    // start of the next.
    std::erase_if(fingers_, [](const Finger& finger) { return finger.endedNow; });
    for (Finger& finger : fingers_) {
        finger.beganNow = false;
        // Saved before events are applied, so deltaPosition covers the sum of the moves made
        // within one frame.
        finger.previous = finger.touch.position;
    }
    keysDown_.clear();
    keysUp_.clear();
    for (Button& button : realMouse_) {
        button.down = false;
        button.up = false;
    }
    simulated_.down = false;
    simulated_.up = false;

    std::vector<InputEvent> deferred;
    std::size_t used = 0;
    while (used < pending_.size() && pending_[used].frame <= now) {
        if (!apply(pending_[used].event)) {
            deferred.push_back(pending_[used].event);
        }
        ++used;
    }
    pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(used));
    // Deferred events happened before anything already queued for the next frame.
    std::vector<Pending> front;
    front.reserve(deferred.size());
    for (InputEvent& event : deferred) {
        front.push_back(Pending{now + 1, std::move(event)});
    }
    // Whatever is left in pending_ is due at now + 1 or later, so inserting these in front keeps
    // it sorted.
    pending_.insert(pending_.begin(), front.begin(), front.end());

    touches_.clear();
    for (Finger& finger : fingers_) {
        Touch& touch = finger.touch;
        if (finger.beganNow) {
            touch.phase = TouchPhase::Began;
            touch.deltaPosition = glm::vec2(0.0f);
        } else {
            touch.deltaPosition = touch.position - finger.previous;
            // An ended finger keeps the Ended or Canceled phase that apply() gave it, even if it
            // moved.
            if (!finger.endedNow) {
                touch.phase = touch.deltaPosition != glm::vec2(0.0f) ? TouchPhase::Moved : TouchPhase::Stationary;
            }
        }
        touches_.push_back(touch);
    }
    // Runs after the events, so a tracked finger overrides a mouse move of the same frame in
    // mousePosition_; realMousePosition_ keeps the mouse's own place.
    simulateMouse();
    frame_ = now + 1;
}

void InputSystem::simulateMouse() {
    if (!simulateMouse_) {
        return;
    }
    if (mouseFinger_) {
        const Finger* held = finger(*mouseFinger_);
        if (held == nullptr) {
            mouseFinger_.reset();
            simulated_.held = false;
            return;
        }
        mousePosition_ = held->touch.position;
        // After a lift no other finger is looked for in this frame. One that is still down takes
        // over in the next, so the up and the new down fall in separate frames.
        if (held->endedNow) {
            simulated_.held = false;
            simulated_.up = true;
            mouseFinger_.reset();
        }
        return;
    }
    for (const Finger& candidate : fingers_) {
        if (!candidate.endedNow) {
            mouseFinger_ = candidate.touch.fingerId;
            simulated_.held = true;
            simulated_.down = true;
            mousePosition_ = candidate.touch.position;
            return;
        }
    }
}

bool InputSystem::getKey(KeyCode key) const noexcept {
    return contains(keysHeld_, key);
}
bool InputSystem::getKeyDown(KeyCode key) const noexcept {
    return contains(keysDown_, key);
}
bool InputSystem::getKeyUp(KeyCode key) const noexcept {
    return contains(keysUp_, key);
}

// A button outside 0 to 2 reads as not held, without touching the array.
bool InputSystem::realMouseButton(int button) const noexcept {
    return button >= 0 && button < 3 && realMouse_[static_cast<std::size_t>(button)].held;
}
bool InputSystem::realMouseButtonDown(int button) const noexcept {
    return button >= 0 && button < 3 && realMouse_[static_cast<std::size_t>(button)].down;
}
bool InputSystem::realMouseButtonUp(int button) const noexcept {
    return button >= 0 && button < 3 && realMouse_[static_cast<std::size_t>(button)].up;
}
bool InputSystem::getMouseButton(int button) const noexcept {
    return realMouseButton(button) || (button == 0 && simulated_.held);
}
bool InputSystem::getMouseButtonDown(int button) const noexcept {
    return realMouseButtonDown(button) || (button == 0 && simulated_.down);
}
bool InputSystem::getMouseButtonUp(int button) const noexcept {
    return realMouseButtonUp(button) || (button == 0 && simulated_.up);
}

// The swap empties the list, so a click is handed out once. input() doesn't clear it, so clicks
// not yet taken wait here.
std::vector<std::string> InputSystem::takeScriptedClicks() {
    std::vector<std::string> taken;
    taken.swap(clicks_);
    return taken;
}

} // namespace engine
