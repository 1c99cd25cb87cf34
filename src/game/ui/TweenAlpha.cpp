/*
 * Steps an alpha value in Update and writes it to the object's UI. PlayForward resets the clock
 * and shows the start value at once; Update adds scaled time until the fraction reaches 1, then
 * stops and raises the event.
 */
#include "game/ui/TweenAlpha.h"

#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

#include <algorithm>

namespace game {

void TweenAlpha::describe(engine::ComponentDescriptor& descriptor) {
    descriptor.field("from", &TweenAlpha::from)
        .field("to", &TweenAlpha::to)
        .field("duration", &TweenAlpha::duration)
        .field("playOnStart", &TweenAlpha::playOnStart);
}

void TweenAlpha::Start() {
    if (playOnStart) {
        PlayForward();
    }
}

void TweenAlpha::PlayForward() {
    elapsed_ = 0.0f;
    playing_ = true;
    apply(from);
}

void TweenAlpha::Update() {
    if (!playing_) {
        return;
    }
    elapsed_ += engine::Time::scaledDelta();
    // A duration of zero or less finishes on the first Update after PlayForward.
    const float t = duration > 0.0f ? std::clamp(elapsed_ / duration, 0.0f, 1.0f) : 1.0f;
    apply(from + (to - from) * t);
    if (t >= 1.0f) {
        // Cleared before the event, so that a listener may call PlayForward and the new run isn't
        // stopped.
        playing_ = false;
        onFinished_.raise();
    }
}

void TweenAlpha::apply(float alpha) {
    alpha_ = alpha;
    if (auto* group = getComponent<engine::CanvasGroup>()) {
        group->setAlpha(alpha);
    } else if (auto* graphic = getComponent<engine::Graphic>()) {
        engine::Color color = graphic->color();
        color.a = alpha;
        graphic->setColor(color);
    }
}

} // namespace game

REGISTER_COMPONENT(game::TweenAlpha);
