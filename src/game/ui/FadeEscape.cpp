/*
 * Binds two animation events by name; FadeBlack does nothing, and Delete destroys the overlay's
 * own object, ending its life.
 */
#include "game/ui/FadeEscape.h"

#include "engine/ComponentRegistry.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"

namespace game {

void FadeEscape::describe(engine::ComponentDescriptor& descriptor) {
    descriptor.method("FadeBlack", &FadeEscape::FadeBlack).method("Delete", &FadeEscape::Delete);
}

void FadeEscape::Delete() {
    engine::destroy(gameObject());
}

} // namespace game

REGISTER_COMPONENT(game::FadeEscape);
