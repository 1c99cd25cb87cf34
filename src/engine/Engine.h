#pragma once

#include "engine/AssetTable.h"
#include "engine/BuildList.h"
#include "engine/ComponentIndex.h"
#include "engine/Dispatcher.h"
#include "engine/EngineSystem.h"
#include "engine/Event.h"
#include "engine/PhaseList.h"
#include "engine/Platform.h"
#include "engine/Preferences.h"
#include "engine/RoutineRunner.h"
#include "engine/SceneManager.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class Component;
class GameObject;
class Object;
class Prefab;
class Transform;
struct MethodInfo;

struct EngineConfig {
    std::filesystem::path contentFolder; // holds build.json, scenes/, resources/, assets.json
    std::filesystem::path dataFolder;    // preferences and progress files
    std::uint64_t seed = 1;
    int screenWidth = 1080;
    int screenHeight = 1920;
    float frameDelta = 1.0f / 60.0f; // step() without an argument
};

// Owns one run: objects, scenes, clock, routines, systems, platform. One live engine at a time (tests make one
// per test); game code reaches it through Engine::current() and the static facades (Time, SceneManager, ...).
//
// One frame (step):
//   dispatcher drain, pending Starts (all before any Update), systems' frameBegin,
//   due physics steps: FixedUpdates, then physics-step hooks and systems' physicsStep,
//   input hooks and systems' input, Updates (execution order, then creation order), routines and delayed calls,
//   LateUpdates, tween hooks and systems' tweens, end-of-frame routines, systems' endOfFrame,
//   deferred destroys, pending scene load, systems' frameEnd.
class Engine {
public:
    explicit Engine(EngineConfig config);
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;
    // Runs OnApplicationQuit, then destroys every object (OnDisable/OnDestroy), then the systems.
    ~Engine();

    [[nodiscard]] static Engine& current() noexcept;
    [[nodiscard]] static bool exists() noexcept;

    void step();
    void step(float dt);
    void runFrames(int frames);
    // Frames of the configured delta until at least the given unscaled seconds have passed.
    void runSeconds(float seconds);
    [[nodiscard]] bool inFrame() const noexcept { return inFrame_; }
    // The app goes to the background (true) or comes back (false): OnApplicationPause on every active and enabled
    // component, between frames or from inside one. A repeat of the current state calls nothing.
    void setApplicationPaused(bool paused);
    [[nodiscard]] bool applicationPaused() const noexcept { return applicationPaused_; }

    [[nodiscard]] const EngineConfig& config() const noexcept { return config_; }
    [[nodiscard]] RoutineRunner& routines() noexcept { return routines_; }
    [[nodiscard]] Dispatcher& dispatcher() noexcept { return dispatcher_; }
    [[nodiscard]] Platform& platform() noexcept { return platform_; }
    [[nodiscard]] Preferences& preferences() noexcept { return preferences_; }
    [[nodiscard]] const BuildList& buildList() const noexcept { return buildList_; }
    [[nodiscard]] const AssetTable& assets() const noexcept { return assets_; }

    // Safe at any time, also from inside a frame phase; the system's hooks run from the next phase on.
    template <class T> T& addSystem(std::unique_ptr<T> system) {
        T& result = *system;
        systems_.push_back(std::move(system));
        return result;
    }
    template <class T> [[nodiscard]] T* system() const noexcept {
        // Systems stay until the engine goes, so a system once found is kept by its type's number.
        const std::size_t slot = ComponentIndex::slot<T>();
        if (slot < systemsByType_.size() && systemsByType_[slot] != nullptr) {
            return static_cast<T*>(systemsByType_[slot]);
        }
        for (const auto& system : systems_) {
            if (auto* match = dynamic_cast<T*>(system.get())) {
                rememberSystem(slot, match);
                return match;
            }
        }
        return nullptr;
    }
    using Hook = std::function<void()>;
    void addPhysicsStepHook(std::function<void(float)> hook) { physicsHooks_.push_back(std::move(hook)); }
    void addInputHook(Hook hook) { inputHooks_.push_back(std::move(hook)); }
    void addTweenHook(Hook hook) { tweenHooks_.push_back(std::move(hook)); }

    // Every live object, in creation order (building ones excluded).
    [[nodiscard]] std::vector<GameObject*> allObjects() const;
    [[nodiscard]] std::vector<GameObject*> rootObjects(int scene) const;
    // The attached components of one searched type in scene order (see findObjectsOfType).
    [[nodiscard]] const std::vector<ComponentIndex::Entry>& componentsOfType(std::size_t slot,
                                                                             ComponentIndex::Cast cast) {
        return componentIndex_.entries(slot, cast, objects_);
    }

private:
    void rememberSystem(std::size_t slot, void* system) const noexcept;

    friend class Component;
    friend class GameObject;
    friend class Transform;
    friend class ContentLoader;
    friend class SceneManager;
    friend class Resources;
    friend void destroy(GameObject&, float);
    friend void destroy(Component&, float);
    friend void dontDestroyOnLoad(GameObject&);
    friend GameObject& instantiate(const Prefab&, Transform*);
    friend GameObject& instantiate(const GameObject&, Transform*);
    friend GameObject& instantiate(const Prefab&, const glm::vec3&, const glm::quat&, Transform*);
    friend GameObject& instantiate(const GameObject&, const glm::vec3&, const glm::quat&, Transform*);

    struct Invocation {
        ObjectId component;
        std::string method;
        double due = 0.0;
        float repeat = -1.0f; // < 0: once
        int createdFrame = 0;
        bool cancelled = false;
    };
    struct DelayedDestroy {
        ObjectId object;
        double due = 0.0;
    };
    struct PendingLoad {
        const BuildScene* scene = nullptr;
        std::shared_ptr<AsyncOperation> operation;
    };
    struct AsyncLoad {
        const BuildScene* scene = nullptr;
        std::shared_ptr<AsyncOperation> operation;
    };

    // Objects.
    GameObject& newObject(std::string name, int scene, bool building);
    void registerComponent(Component& component);
    void activateTree(GameObject& root);
    void deactivateTree(GameObject& root);
    // The components of the root's active subtree but the Transforms, in the order they wake.
    static void collectActiveComponents(const GameObject& root, std::vector<Component*>& out);
    void enableComponents(std::vector<Component*>& components);
    void enableComponent(Component& component);
    void disableComponent(Component& component);
    // Into the phase lists that want it, once it is enabled, active and started; out of them as soon as it is not.
    void joinPhases(Component& component);
    void leavePhases(Component& component) noexcept;
    [[nodiscard]] PhaseList& phaseList(std::uint8_t bit) noexcept;
    void requestDestroy(Object& object);
    void applyDestroys();
    void destroyNow(GameObject& object);
    void destroyComponentNow(Component& component);
    void discardBuilt(GameObject& root) noexcept;
    // Drops every object still being built that was created at or after the store position.
    void discardBuildingSince(std::size_t mark) noexcept;
    void finishBuilt(GameObject& root, int scene);
    void setSceneRecursive(GameObject& object, int scene);
    void compactObjects();

    // Frame phases.
    template <class Fn> void forEachSystem(Fn&& fn);
    template <class Hooks, class... Args> void runHooks(Hooks& hooks, Args... args);
    void runStarts();
    template <class Call> void runPhase(PhaseList& list, const char* hook, Call&& call);
    void runFixedSteps();
    void runUpdates();
    void runLateUpdates();
    void runInvocations();

    // Scenes.
    void requestLoad(const BuildScene* scene, std::shared_ptr<AsyncOperation> operation);
    void applyPendingLoad();
    bool loadSceneNow(const BuildScene& scene);
    void advanceAsyncLoads();

    EngineConfig config_;
    Platform platform_;
    Preferences preferences_;
    BuildList buildList_;
    AssetTable assets_;
    Dispatcher dispatcher_;
    RoutineRunner routines_;
    std::vector<std::unique_ptr<EngineSystem>> systems_;
    mutable std::vector<void*> systemsByType_; // a found system as its searched type, by ComponentIndex::slot
    std::deque<std::function<void(float)>> physicsHooks_;
    std::deque<Hook> inputHooks_;
    std::deque<Hook> tweenHooks_;

    std::vector<std::unique_ptr<GameObject>> objects_; // creation order; null slots compacted after destroys
    // Per phase, the components it calls; one whose class does not override the call leaves for good after its
    // first turn, so a phase costs what it calls.
    PhaseList fixedUpdaters_;
    PhaseList updaters_;
    PhaseList lateUpdaters_;
    std::vector<Component*> starting_; // those whose Start ran in this frame's start pass
    ComponentIndex componentIndex_;
    std::vector<ObjectId> startQueue_;
    std::vector<ObjectId> destroyQueue_;
    std::vector<DelayedDestroy> delayedDestroys_;
    std::vector<Invocation> invocations_;
    std::unordered_map<std::string, std::unique_ptr<Prefab>> prefabs_;
    std::unordered_map<std::string, std::string> prefabFailures_;
    std::optional<PendingLoad> pendingLoad_;
    std::vector<AsyncLoad> asyncLoads_;
    SceneInfo activeScene_;
    int nextSceneHandle_ = SceneManager::persistentScene + 1;
    Event<const SceneInfo&> sceneLoaded_;
    std::uint64_t nextSequence_ = 1;
    bool inFrame_ = false;
    bool quitting_ = false;
    bool applicationPaused_ = false;
    bool loadingScene_ = false;
};

// Destroys at the end of the frame (the next one when called between frames), or after a game-time delay
// (then at the end of that frame).
void destroy(GameObject& object, float delaySeconds = 0.0f);
void destroy(Component& component, float delaySeconds = 0.0f);

// A copy of the template; Awake/OnEnable of its active components run inside the call, Start on the next frame.
GameObject& instantiate(const Prefab& prefab, Transform* parent = nullptr);
GameObject& instantiate(const Prefab& prefab, const glm::vec3& position, const glm::quat& rotation,
                        Transform* parent = nullptr);
// A copy of an object tree (its authored fields; references inside the tree point into the copy).
GameObject& instantiate(const GameObject& original, Transform* parent = nullptr);
GameObject& instantiate(const GameObject& original, const glm::vec3& position, const glm::quat& rotation,
                        Transform* parent = nullptr);
// Copies the component's object and returns the matching component of the copy.
template <class T>
T& instantiate(const T& original,
               Transform* parent = nullptr) requires(std::is_base_of_v<Component, T> && !std::is_same_v<T, GameObject>);

} // namespace engine

#include "engine/GameObject.h"

namespace engine {
template <class T>
T& instantiate(const T& original,
               Transform* parent) requires(std::is_base_of_v<Component, T> && !std::is_same_v<T, GameObject>) {
    const GameObject& source = original.gameObject();
    GameObject& copy = instantiate(source, parent);
    const auto& from = source.components();
    for (std::size_t i = 0; i < from.size(); ++i) {
        if (from[i].get() == &original) {
            return *static_cast<T*>(copy.components()[i].get());
        }
    }
    return *copy.template getComponent<T>();
}
} // namespace engine
