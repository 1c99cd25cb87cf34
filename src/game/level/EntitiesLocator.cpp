/*
 * Builds the single shared locator in a function-local static.
 */
#include "game/level/EntitiesLocator.h"

namespace game {

EntitiesLocator& EntitiesLocator::Instance() {
    static EntitiesLocator instance;
    return instance;
}

} // namespace game
