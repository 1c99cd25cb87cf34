/*
 * Maps a value to a vertical texture offset and hands it to the renderer in a property block.
 */
#include "game/level/InstancedProgressBar.h"

#include "engine/ComponentRegistry.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

#include <algorithm>

namespace game {

void InstancedProgressBar::SetValue(float v) {
    // 0 gives -0.5, 0.5 gives -0.25, and 1 or more gives 0.
    const float offset = v < 0.0f ? -0.5f : std::min(v, 1.0f) * 0.5f - 0.5f;
    engine::MaterialPropertyBlock block;
    block.setVector("_MainTex_ST", {1.0f, 1.0f, 0.0f, offset});
    if (engine::MeshRenderer* bar = renderer.get()) {
        bar->setPropertyBlock(block);
    }
    // Kept unclamped: GetValue returns 1.5 after SetValue(1.5).
    value = v;
}

void InstancedProgressBar::describe(engine::ComponentDescriptor& d) {
    d.field("renderer", &InstancedProgressBar::renderer);
}

REGISTER_COMPONENT(InstancedProgressBar);

} // namespace game
