/*
 * Takes a prop apart in place and leaves the removal of the prop itself to the caller. The
 * children, components and sound are each optional, and a missing one skips only its own step.
 */
#include "game/hazards/PropBurst.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "game/level/SoundControll.h"

#include <string>

namespace game {

namespace {
constexpr float kEffectLife = 2.0f;
} // namespace

void PropBurst::burst(engine::GameObject& prop) {
    engine::Transform& root = prop.transform();
    if (engine::Transform* visual = root.find("visualObject")) {
        engine::destroy(visual->gameObject());
    }
    if (engine::Transform* effect = root.find("effect")) {
        // The prop itself goes soon; the effect must outlive it.
        effect->setParent(root.parent(), true);
        // The identity rotation keeps the effect upright even when the prop had tipped over.
        effect->setRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        if (engine::ParticleSystem* particles = effect->gameObject().getComponent<engine::ParticleSystem>()) {
            particles->play();
        }
        // Once detached, the effect no longer goes with the prop, so it needs its own removal.
        engine::destroy(effect->gameObject(), kEffectLife);
    }
    if (engine::Rigidbody* body = prop.getComponent<engine::Rigidbody>()) {
        // The box is switched off next, and a body still moving freely could then fall through the
        // ground.
        body->setIsKinematic(true);
    }
    if (engine::BoxCollider* box = prop.getComponent<engine::BoxCollider>()) {
        box->setEnabled(false);
    }
    if (SoundControll* sound = SoundControll::sound.get()) {
        const std::string clip = "sound/Explosions/explosion-" + std::to_string(engine::Random::range(1, 4));
        sound->playSound(clip, 1.0f, 0.0f, nullptr, 1.0f);
    }
}

} // namespace game
