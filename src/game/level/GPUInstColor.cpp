/*
 * Sets the object's colour at start by handing the renderer a property block with color in it.
 */
#include "game/level/GPUInstColor.h"

#include "engine/ComponentRegistry.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

namespace game {

void GPUInstColor::Start() {
    ApplyColor();
}

void GPUInstColor::ApplyColor() {
    engine::MaterialPropertyBlock block;
    // The block holds a snapshot, so a later change of color shows after ApplyColor runs again.
    block.setColor("_Color", color);
    if (engine::MeshRenderer* renderer = getComponent<engine::MeshRenderer>()) {
        renderer->setPropertyBlock(block);
    }
}

void GPUInstColor::describe(engine::ComponentDescriptor& d) {
    d.field("color", &GPUInstColor::color).method("ApplyColor", &GPUInstColor::ApplyColor);
}

REGISTER_COMPONENT(GPUInstColor);

} // namespace game
