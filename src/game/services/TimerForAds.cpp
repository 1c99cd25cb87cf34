#include "game/services/TimerForAds.h"

#include "engine/ComponentRegistry.h"
#include "engine/Engine.h"
#include "engine/Time.h"

namespace game {

void TimerForAds::SwichTypeTimer(bool isArcade) noexcept {
    _ready = false;
    _isAcrede = isArcade;
    _switchFrame = engine::Time::frameCount();
}

void TimerForAds::showed() noexcept {
    _timer = 0.0f;
    _ready = false;
}

void TimerForAds::resetForTests() noexcept {
    _timer = 0.0f;
    _timerToTrue = 20.0f;
    _timerToTrueArcade = 60.0f;
    _ready = true;
    _isAcrede = false;
    _isInitialized = false;
    _switchFrame = -1;
}

void TimerForAds::Awake() {
    // A reloaded loader scene brings a second copy; the first one keeps counting.
    if (_isInitialized) {
        engine::destroy(gameObject());
        return;
    }
    owner_ = true;
    _timerToTrue = 20.0f;
    _isInitialized = true;
    engine::dontDestroyOnLoad(gameObject());
}

void TimerForAds::Update() {
    if (!owner_) {
        return;
    }
    if (!_ready) {
        _timer += engine::Time::scaledDelta();
    }
    if (_switchFrame == engine::Time::frameCount()) {
        return;
    }
    if (_timer > (_isAcrede ? _timerToTrueArcade : _timerToTrue)) {
        _ready = true;
    }
}

// Only at program end in the game; lets the next engine of a test run bring up a fresh counter.
void TimerForAds::OnDestroy() {
    if (owner_) {
        _isInitialized = false;
    }
}

void TimerForAds::describe(engine::ComponentDescriptor&) {}

REGISTER_COMPONENT(TimerForAds);

} // namespace game
