#pragma once

namespace engine {

// A component on a camera's object that acts around that camera's drawing (image effects, fog switches). The
// engine's render pass calls every enabled one before and after the camera draws, in component order.
class CameraRenderHook {
public:
    CameraRenderHook() = default;
    CameraRenderHook(const CameraRenderHook&) = delete;
    CameraRenderHook& operator=(const CameraRenderHook&) = delete;
    virtual void OnPreRender() = 0;
    virtual void OnPostRender() = 0;

protected:
    ~CameraRenderHook() = default;
};

} // namespace engine
