/*
 * Keeps one set of render data per engine and, at the end of each frame, turns its cameras into
 * CameraDraw records. Nothing is rasterized here: a draw is the camera's settings copied between
 * its OnPreRender and OnPostRender hooks.
 */
#include "engine/render/RenderState.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraRenderHook.h"

#include <algorithm>

namespace engine::detail {

RenderState& RenderState::get() {
    Engine& engine = Engine::current();
    if (RenderState* state = engine.system<RenderState>()) {
        return *state;
    }
    return engine.addSystem(std::make_unique<RenderState>());
}

void RenderState::endOfFrame() {
    draws.clear();
    std::vector<Camera*> cameras = Camera::allCameras();
    // Stable, so cameras of equal depth keep their order from allCameras(): depths 1, 0, 0 run as
    // both zeros in turn, then 1.
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](const Camera* a, const Camera* b) { return a->depth() < b->depth(); });
    // Destroys wait for the end of the frame, so the cameras and hooks gathered here stay valid for the pass.
    std::vector<CameraRenderHook*> hooks;
    for (Camera* camera : cameras) {
        if (!camera->gameObject().activeInHierarchy()) {
            continue;
        }
        hooks.clear();
        for (const auto& component : camera->gameObject().components()) {
            if (auto* hook = ComponentClass::cast<CameraRenderHook>(*component);
                hook != nullptr && component->enabled()) {
                hooks.push_back(hook);
            }
        }
        for (CameraRenderHook* hook : hooks) {
            hook->OnPreRender();
        }
        // Recorded after the camera's OnPreRender hooks, so a fog or target change made there
        // shows in the draw; OnPostRender can then undo it without altering the record.
        draws.push_back(
            {Ref<Camera>(camera), camera->gameObject().name(), camera->targetTexture(), camera->cullingMask(), fog});
        for (CameraRenderHook* hook : hooks) {
            hook->OnPostRender();
        }
    }
}

} // namespace engine::detail
