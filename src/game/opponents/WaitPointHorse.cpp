/*
 * Binds the scene field "Wait" to the pause length stored on a riding point.
 */
#include "game/opponents/WaitPointHorse.h"

#include "engine/ComponentRegistry.h"

namespace game {

void WaitPointHorse::describe(engine::ComponentDescriptor& descriptor) {
    descriptor.field("Wait", &WaitPointHorse::Wait);
}

REGISTER_COMPONENT(WaitPointHorse);

} // namespace game
