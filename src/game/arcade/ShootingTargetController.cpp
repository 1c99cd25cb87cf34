/*
 * Picks the child target nearest to the hero by measuring the distance to each child's position.
 */
#include "game/arcade/ShootingTargetController.h"

#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "game/arcade/HeroControllerArcade.h"

#include <glm/glm.hpp>

namespace game {

void ShootingTargetController::Awake() {
    Instance = engine::Ref<ShootingTargetController>(this);
}

engine::GameObject* ShootingTargetController::GetTarget(float maxDist, const HeroControllerArcade& hero) const {
    engine::GameObject* best = nullptr;
    // Also a hard upper limit: a child 1000 or more units away is never chosen, even with a larger
    // maxDist.
    float bestDistance = 1000.0f;
    const glm::vec3 heroPosition = hero.transform().position();
    for (engine::Transform* child : transform().children()) {
        const float distance = glm::distance(child->position(), heroPosition);
        // The range is inclusive, so a child exactly at maxDist counts.
        if (distance <= maxDist && distance < bestDistance) {
            bestDistance = distance;
            best = &child->gameObject();
        }
    }
    return best;
}

REGISTER_COMPONENT(ShootingTargetController);

} // namespace game
