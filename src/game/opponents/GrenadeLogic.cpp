/*
 * Flies a thrown grenade to its end point with a jump tween and bursts it exactly once. SetData
 * stores the end point and starts the flight; the flight ends in Hit when shot or in EndFly when
 * the tween completes. Both check and set done_ before calling burst, so whichever comes first
 * wins, and only EndFly reports to the hero.
 */
#include "game/opponents/GrenadeLogic.h"

#include "engine/ComponentRegistry.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/anim/Tween.h"
#include "engine/render/ParticleSystem.h"
#include "game/hero/HeroController.h"
#include "game/level/EntitiesLocator.h"

#include <algorithm>
#include <atomic>
#include <cstdint>

namespace game {

namespace {

constexpr float kEffectScale = 0.8f;

// The counter is shared by all grenades, so killing a tween by its id stops one flight and leaves
// the others in the air.
std::string nextFlightId() {
    static std::atomic<std::uint64_t> next{0};
    return "grenade-flight-" + std::to_string(++next);
}

} // namespace

void GrenadeLogic::SetData(engine::Transform& end, engine::Ease EaseFly, float HeightFly, float speedFly) {
    _endPoint = engine::Ref<engine::Transform>(&end);
    DoJump(EaseFly, HeightFly, speedFly);
}

void GrenadeLogic::DoJump(engine::Ease ease, float height, float speed) {
    engine::Transform* end = _endPoint.get();
    if (end == nullptr || done_) {
        return;
    }
    _uid = nextFlightId();
    const float distance = glm::distance(transform().position(), end->position());
    // At speed 6 a throw over 12 units takes 2 seconds, while one over 0.3 units would take 0.05
    // and is raised to 0.1. A speed of zero or less skips the division.
    _duration = speed > 0.0f ? std::max(distance / speed, kMinimumFlight) : kMinimumFlight;
    engine::Tweens::jump(transform(), end->position(), height, 1, _duration)
        .setEase(ease)
        .setId(_uid)
        .onComplete([self = engine::Ref<GrenadeLogic>(this)] {
            if (GrenadeLogic* grenade = self.get()) {
                grenade->EndFly();
            }
        });
}

void GrenadeLogic::Hit() {
    if (done_) {
        return;
    }
    // Setting done_ before the tween is killed means that a completion arriving anyway finds
    // EndFly closed.
    done_ = true;
    shotDown_ = true;
    if (!_uid.empty()) {
        engine::Tweens::kill(_uid, false);
    }
    burst({-45.0f, 90.0f, -90.0f});
}

void GrenadeLogic::EndFly() {
    if (done_) {
        return;
    }
    done_ = true;
    burst({60.0f, 0.0f, 0.0f});
    if (HeroController* hero = EntitiesLocator::Instance().heroController.get()) {
        hero->GrenadeBoom(transform());
    }
}

void GrenadeLogic::burst(const glm::vec3& effectEuler) {
    if (engine::Transform* visual = _visual.get()) {
        visual->gameObject().setActive(false);
    }
    float life = 0.0f;
    if (engine::ParticleSystem* effect = _effect.get()) {
        effect->transform().setEulerAngles(effectEuler);
        effect->transform().setLocalScale(glm::vec3(kEffectScale));
        effect->play();
        life = effect->duration;
    }
    // The object outlives the hidden visual by the effect's duration, or the particles would
    // vanish with it. Without an effect the delay is zero.
    engine::destroy(gameObject(), life);
}

void GrenadeLogic::describe(engine::ComponentDescriptor& descriptor) {
    descriptor.field("_effect", &GrenadeLogic::_effect)
        .field("_visual", &GrenadeLogic::_visual)
        .method("Hit", &GrenadeLogic::Hit)
        .method("EndFly", &GrenadeLogic::EndFly);
}

REGISTER_COMPONENT(GrenadeLogic);

} // namespace game
