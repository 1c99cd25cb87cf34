#include "game/hero/HeroController.h"

#include "engine/ComponentRegistry.h"
#include "game/level/EntitiesLocator.h"
#include "game/level/GameController.h"

namespace game {

void HeroController::Awake() {
    EntitiesLocator::Instance().heroController = engine::Ref<HeroController>(this);
    UpdateHeroParams();
}

void HeroController::UpdateHeroParams() {
    if (GameController* controller = GameController::gameController.get()) {
        damagePower_ = controller->damageHero;
    }
}

void HeroController::TimeToDamagePlusKill() { ++killsCounted; }

void HeroController::describe(engine::ComponentDescriptor& descriptor) {
    descriptor.field("hat", &HeroController::hat).field("riffle", &HeroController::riffle);
}

REGISTER_COMPONENT(HeroController);

} // namespace game
