/*
 * Registers the tool marker and exposes its Type field by name.
 */
#include "game/arcade/ToolsType.h"

#include "engine/ComponentRegistry.h"

namespace game {

void ToolsType::describe(engine::ComponentDescriptor& descriptor) {
    descriptor.field("Type", &ToolsType::Type);
}

REGISTER_COMPONENT(ToolsType);

} // namespace game
