/*
 * Moves its object up by a fixed step each frame and schedules its removal as soon as it wakes.
 */
#include "game/ui/TextDamageUI.h"

#include "engine/ComponentRegistry.h"
#include "engine/Engine.h"
#include "engine/Transform.h"

namespace game {

void TextDamageUI::Awake() {
    engine::destroy(gameObject(), kLifeSeconds);
}

void TextDamageUI::Update() {
    transform().translate({0.0f, kRisePerFrame, 0.0f}, engine::Transform::Space::World);
}

REGISTER_COMPONENT(TextDamageUI);

} // namespace game
