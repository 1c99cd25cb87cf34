#pragma once

#include "engine/Component.h"

namespace engine {
class ComponentDescriptor;
}

namespace game {

// The interstitial cool-down shared by both modes. Its state lives with the engine, so every scene of a run sees
// the same count and the next run starts fresh; one persistent object from the loader scene advances it each frame.
class TimerForAds final : public engine::Component {
public:
    // What a fresh program starts with.
    struct State {
        float _timer = 0.0f;
        float _timerToTrue = 20.0f;
        float _timerToTrueArcade = 60.0f;
        bool _ready = true;
        bool _isAcrede = false;
        bool _isInitialized = false;
        int _switchFrame = -1; // frame of the last mode switch
    };
    // The running engine's cool-down.
    [[nodiscard]] static State& state();

    // Ready flag off, mode switched; the count goes on from where it was. The flag stays off for the rest of the
    // frame of the switch whatever the update order, so a scene start is not ready for one frame.
    static void SwichTypeTimer(bool isArcade);
    // An ad was shown: the count restarts.
    static void showed();
    [[nodiscard]] static bool isReadyToShow() { return state()._ready; }

    void Awake() override;
    void Update() override;

    static void describe(engine::ComponentDescriptor& descriptor);

private:
    bool owner_ = false; // this object is the one that counts
};

} // namespace game
