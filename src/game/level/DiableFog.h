#pragma once

#include "engine/Component.h"
#include "engine/render/CameraRenderHook.h"

namespace game {

// A camera that draws without fog while the rest of the scene keeps its fog setting.
class DiableFog final : public engine::Component, public engine::CameraRenderHook {
public:
    void OnPreRender() override;
    void OnPostRender() override;

private:
    bool revertFogState = false;
};

} // namespace game
