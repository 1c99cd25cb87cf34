#pragma once

#include "engine/Component.h"

namespace game {

// The rising damage number over a hit opponent; gone after 2 s.
class TextDamageUI final : public engine::Component {
public:
    static constexpr float kLifeSeconds = 2.0f;
    // World units per frame: the rise follows the frame count, not the clock.
    static constexpr float kRisePerFrame = 0.01f;

    void Awake() override;
    void Update() override;
};

} // namespace game
