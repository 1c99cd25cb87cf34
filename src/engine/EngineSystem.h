#pragma once

namespace engine {

class GameObject;

// A per-frame service that plugs into the frame loop (physics, input, tweens, UI, audio) without the loop
// knowing it. Hooks run in the order systems were added.
class EngineSystem {
public:
    EngineSystem() = default;
    EngineSystem(const EngineSystem&) = delete;
    EngineSystem& operator=(const EngineSystem&) = delete;
    virtual ~EngineSystem() = default;

    // After the dispatcher is drained and pending Starts ran, before any physics step.
    virtual void frameBegin() {}
    // Once per physics step, after every FixedUpdate of the step; dt is the step in game seconds.
    virtual void physicsStep(float dt) { (void)dt; }
    // After the physics steps, before Updates.
    virtual void input() {}
    // After LateUpdates.
    virtual void tweens() {}
    // After end-of-frame routines, before deferred destroys.
    virtual void endOfFrame() {}
    // After the frame's destroys and scene load.
    virtual void frameEnd() {}
    // A scene load is about to remove the old scene's objects / has built and awoken the new one.
    virtual void sceneUnloading(int scene) { (void)scene; }
    virtual void sceneLoaded(int scene) { (void)scene; }
    // The app went to the background (true) or came back (false), after the components heard it.
    virtual void applicationPaused(bool paused) { (void)paused; }
};

} // namespace engine
