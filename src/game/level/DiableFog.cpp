#include "game/level/DiableFog.h"

#include "engine/ComponentRegistry.h"
#include "engine/render/QualitySettings.h"

namespace game {

// The setting is put back as it was: a scene without fog must not get it from this camera.
void DiableFog::OnPreRender() {
    revertFogState = engine::RenderSettings::fog();
    engine::RenderSettings::setFog(false);
}

void DiableFog::OnPostRender() {
    engine::RenderSettings::setFog(revertFogState);
}

REGISTER_COMPONENT(DiableFog);

} // namespace game
