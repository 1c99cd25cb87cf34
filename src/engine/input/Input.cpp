/*
 * Answers input queries by forwarding them to the InputSystem that is current at the moment of the
 * call. The pointer is fetched anew in each method and may be null; the queries then give zero,
 * false or a default touch.
 */
#include "engine/input/Input.h"

#include "engine/Log.h"
#include "engine/input/InputSystem.h"

namespace engine {

int Input::touchCount() noexcept {
    const InputSystem* system = InputSystem::current();
    return system != nullptr ? static_cast<int>(system->touches().size()) : 0;
}

// Returns a copy, so the caller's touch stays the same when the next frame rebuilds the list. The
// negative test has to come before the cast to size_t, which would turn -1 into a huge index.
Touch Input::getTouch(int index) noexcept {
    const InputSystem* system = InputSystem::current();
    if (system == nullptr || index < 0 || index >= static_cast<int>(system->touches().size())) {
        return Touch{};
    }
    return system->touches()[static_cast<std::size_t>(index)];
}

bool Input::getMouseButton(int button) noexcept {
    const InputSystem* system = InputSystem::current();
    return system != nullptr && system->getMouseButton(button);
}

bool Input::getMouseButtonDown(int button) noexcept {
    const InputSystem* system = InputSystem::current();
    return system != nullptr && system->getMouseButtonDown(button);
}

bool Input::getMouseButtonUp(int button) noexcept {
    const InputSystem* system = InputSystem::current();
    return system != nullptr && system->getMouseButtonUp(button);
}

glm::vec3 Input::mousePosition() noexcept {
    const InputSystem* system = InputSystem::current();
    const glm::vec2 position = system != nullptr ? system->mousePosition() : glm::vec2(0.0f);
    // The pixels are in x and y; z is 0.
    return {position.x, position.y, 0.0f};
}

bool Input::getKey(KeyCode key) noexcept {
    const InputSystem* system = InputSystem::current();
    return system != nullptr && system->getKey(key);
}

bool Input::getKeyDown(KeyCode key) noexcept {
    const InputSystem* system = InputSystem::current();
    return system != nullptr && system->getKeyDown(key);
}

bool Input::getKeyUp(KeyCode key) noexcept {
    const InputSystem* system = InputSystem::current();
    return system != nullptr && system->getKeyUp(key);
}

// Unlike the queries, this logs a missing system, because a dropped script would otherwise go
// unnoticed.
void Input::play(const InputScript& script) {
    InputSystem* system = InputSystem::current();
    if (system == nullptr) {
        Log::error("input: no input system is installed; the script is dropped");
        return;
    }
    system->play(script);
}

} // namespace engine
