#pragma once

#include "engine/Component.h"
#include "engine/Event.h"

namespace engine {
class ComponentDescriptor;
}

namespace game {

// A small UI alpha tween: from -> to over duration seconds of game time, on the object's canvas group (or its
// graphic when it has none). onFinished is raised once per run, after the last value was applied.
class TweenAlpha final : public engine::Component {
public:
    static void describe(engine::ComponentDescriptor& descriptor);

    void Update() override;

    // Starts from `from` (restarts a running tween).
    void PlayForward();
    void setRange(float fromAlpha, float toAlpha) noexcept {
        from = fromAlpha;
        to = toAlpha;
    }
    [[nodiscard]] bool isPlaying() const noexcept { return playing_; }
    [[nodiscard]] engine::Event<>& onFinished() noexcept { return onFinished_; }
    [[nodiscard]] float currentAlpha() const noexcept { return alpha_; }

    float from = 0.0f;
    float to = 1.0f;
    float duration = 1.0f;
    bool playOnStart = false;

    void Start() override;

private:
    void apply(float alpha);

    engine::Event<> onFinished_;
    float elapsed_ = 0.0f;
    float alpha_ = 1.0f;
    bool playing_ = false;
};

} // namespace game
