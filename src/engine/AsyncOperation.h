#pragma once

namespace engine {

// Progress of a scene loaded in the background: progress climbs to 0.9 over a few frames, waits there while
// allowSceneActivation is false, and reads 1 with isDone once the scene has been switched in.
class AsyncOperation {
public:
    [[nodiscard]] float progress() const noexcept { return progress_; }
    [[nodiscard]] bool isDone() const noexcept { return done_; }
    [[nodiscard]] bool allowSceneActivation() const noexcept { return allowActivation_; }
    void setAllowSceneActivation(bool allow) noexcept { allowActivation_ = allow; }
    // The load was refused (unknown scene or broken file); isDone is set too.
    [[nodiscard]] bool failed() const noexcept { return failed_; }

private:
    friend class SceneManager;
    friend class Engine;
    float progress_ = 0.0f;
    int framesLeft_ = 3;
    bool done_ = false;
    bool allowActivation_ = true;
    bool failed_ = false;
    bool activationQueued_ = false;
};

} // namespace engine
