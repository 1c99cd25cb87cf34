/*
 * Advances a shared count of scaled time and raises a ready flag once it passes the current mode's
 * limit. The static calls only edit that state, which is created on first use; Update on the
 * owning object does the counting. While the flag is up the count stands still.
 */
#include "game/services/TimerForAds.h"

#include "engine/ComponentRegistry.h"
#include "engine/Engine.h"
#include "engine/EngineSystem.h"
#include "engine/Time.h"

#include <memory>

namespace game {

namespace {
struct CoolDownSlot final : engine::EngineSystem {
    TimerForAds::State state;
};
} // namespace

TimerForAds::State& TimerForAds::state() {
    engine::Engine& engine = engine::Engine::current();
    if (auto* slot = engine.system<CoolDownSlot>()) {
        return slot->state;
    }
    return engine.addSystem(std::make_unique<CoolDownSlot>()).state;
}

void TimerForAds::SwichTypeTimer(bool isArcade) {
    State& s = state();
    // With a count of 30, a switch to arcade waits until it passes 60, while a switch to the other
    // mode is ready on the next frame, its limit being 20.
    s._ready = false;
    s._isAcrede = isArcade;
    s._switchFrame = engine::Time::frameCount();
}

void TimerForAds::showed() {
    State& s = state();
    s._timer = 0.0f;
    s._ready = false;
}

void TimerForAds::Awake() {
    State& s = state();
    // A reloaded loader scene brings a second copy; the first one keeps counting.
    if (s._isInitialized) {
        engine::destroy(gameObject());
        return;
    }
    owner_ = true;
    s._timerToTrue = 20.0f;
    s._isInitialized = true;
    engine::dontDestroyOnLoad(gameObject());
}

void TimerForAds::Update() {
    if (!owner_) {
        return;
    }
    State& s = state();
    if (!s._ready) {
        s._timer += engine::Time::scaledDelta();
    }
    if (s._switchFrame == engine::Time::frameCount()) {
        return;
    }
    if (s._timer > (s._isAcrede ? s._timerToTrueArcade : s._timerToTrue)) {
        s._ready = true;
    }
}

void TimerForAds::describe(engine::ComponentDescriptor&) {}

REGISTER_COMPONENT(TimerForAds);

} // namespace game
