#pragma once

#include "engine/Component.h"

namespace engine {
class ComponentDescriptor;
}

namespace game {

// The interstitial cool-down shared by both modes. The state is static so every scene sees the same count; one
// persistent object from the loader scene advances it each frame.
class TimerForAds final : public engine::Component {
public:
    // Ready flag off, mode switched; the count goes on from where it was. The flag stays off for the rest of the
    // frame of the switch whatever the update order, so a scene start is not ready for one frame.
    static void SwichTypeTimer(bool isArcade) noexcept;
    // An ad was shown: the count restarts.
    static void showed() noexcept;
    [[nodiscard]] static bool isReadyToShow() noexcept { return _ready; }
    // The state a fresh program starts with (tests).
    static void resetForTests() noexcept;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    static void describe(engine::ComponentDescriptor& descriptor);

    static inline float _timer = 0.0f;
    static inline float _timerToTrue = 20.0f;
    static inline float _timerToTrueArcade = 60.0f;
    static inline bool _ready = true;
    static inline bool _isAcrede = false;
    static inline bool _isInitialized = false;
    static inline int _switchFrame = -1; // frame of the last mode switch

private:
    bool owner_ = false; // this object is the one that counts
};

} // namespace game
