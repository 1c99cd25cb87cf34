/*
 * Runs an endless routine from Start that sets the window's visibility from the current connection
 * state after each wait. The retry method makes the same test at once but can only hide the
 * window, never show it.
 */
#include "game/ui/ChechInternet.h"

#include "engine/ComponentRegistry.h"
#include "game/arcade/ArcadeGameController.h"
#include "game/level/StaticSetting.h"

#include <algorithm>

namespace game {

namespace {

// A check interval of zero would test every frame without ever yielding game time; keep a floor.
constexpr float kShortestCheck = 0.1f;

} // namespace

void ChechInternet::Start() {
    _gc = ArcadeGameController::Instance;
    startRoutine(watch());
}

void ChechInternet::OnDestroy() {
    stopAllRoutines();
}

void ChechInternet::ChechInternetAgeen() {
    // While still offline the window stays as it is.
    if (engine::GameObject* window = _inetWindows.get(); window != nullptr && !StaticSetting::internetDown()) {
        window->setActive(false);
    }
}

engine::Routine ChechInternet::watch() {
    while (true) {
        // The wait comes first, so the first test falls one interval after Start. The interval is
        // read anew each round: 3 stays 3, while 0 becomes 0.1.
        co_await engine::Wait{std::max(_timeChech, kShortestCheck)};
        if (engine::GameObject* window = _inetWindows.get()) {
            window->setActive(StaticSetting::internetDown());
        }
    }
}

void ChechInternet::describe(engine::ComponentDescriptor& d) {
    d.field("_timeChech", &ChechInternet::_timeChech)
        .field("_inetWindows", &ChechInternet::_inetWindows)
        .method("ChechInternetAgeen", &ChechInternet::ChechInternetAgeen);
}

REGISTER_COMPONENT(ChechInternet);

} // namespace game
