/*
 * Turns the hero's remaining exposure time into the width and colour of a bar. Start caches the
 * two components and sets the width to zero; Update recomputes both from the timer and the level's
 * full time. While the first shot is still to come, or the camera rig, hero or controller is
 * absent, Update returns early and the bar keeps its last look.
 */
#include "game/ui/TimerHeroHitBar.h"

#include "engine/ComponentRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/hero/CameraControll.h"
#include "game/hero/HeroController.h"
#include "game/level/EntitiesLocator.h"
#include "game/level/GameController.h"

#include <algorithm>

namespace game {
namespace {
// The exposure timer never shows more than this many seconds.
constexpr float kTimerCap = 50.0f;

// Blends each channel, alpha included. t isn't limited here, so the caller clamps it to 0..1.
engine::Color lerp(const engine::Color& from, const engine::Color& to, float t) noexcept {
    return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
            from.a + (to.a - from.a) * t};
}
} // namespace

void TimerHeroHitBar::Start() {
    rectTransform = engine::Ref<engine::RectTransform>(getComponent<engine::RectTransform>());
    barImage = engine::Ref<engine::Image>(getComponent<engine::Image>());
    if (engine::RectTransform* rect = rectTransform.get()) {
        rect->setSizeDelta({0.0f, kHeight});
    }
}

void TimerHeroHitBar::Update() {
    const CameraControll* rig = EntitiesLocator::Instance().cameraControll.get();
    const HeroController* hero = EntitiesLocator::Instance().heroController.get();
    const GameController* controller = GameController::gameController.get();
    if (rig == nullptr || !rig->IsFirstShoot() || hero == nullptr || controller == nullptr) {
        return;
    }
    const float full = controller->TimeToDamageHero();
    // A level without exposure time has nothing to count down: the bar stays full.
    const float r = full > 0.0f ? std::clamp(hero->TimerToDamageHeroInner(), 0.0f, kTimerCap) / full : 1.0f;
    if (engine::RectTransform* rect = rectTransform.get()) {
        // With maxSize 400 and a full time of 4 s, 3 s left gives r = 0.75 and a width of 300. A
        // timer above the full time gives r over 1, and the clamp holds the bar at maxSize.
        rect->setSizeDelta({std::clamp(maxSize * r, 0.0f, maxSize), kHeight});
    }
    if (engine::Image* image = barImage.get()) {
        image->setColor(lerp(badColor, goodColor, std::clamp(r, 0.0f, 1.0f)));
    }
}

void TimerHeroHitBar::describe(engine::ComponentDescriptor& descriptor) {
    descriptor.field("goodColor", &TimerHeroHitBar::goodColor)
        .field("badColor", &TimerHeroHitBar::badColor)
        .field("maxSize", &TimerHeroHitBar::maxSize);
}

REGISTER_COMPONENT(TimerHeroHitBar);

} // namespace game
