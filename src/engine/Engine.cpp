/*
 * Drives the game: it stores the objects, calls the components' lifecycle hooks, and carries out
 * destroys, invocations and scene loads. A step moves the shared clock, runs posted work and
 * pending Starts, then the fixed, update and late phases, and only then applies destroys and a
 * waiting scene load. Hooks can change almost anything while they run, so work is queued as ids or
 * swapped into a batch first, and flags are set before the hook they describe. A component goes
 * through enableComponent, then runStarts, and only after that sits in the phase lists;
 * disableComponent takes it out again.
 */
#include "engine/Engine.h"

#include "engine/ComponentRegistry.h"
#include "engine/ContentError.h"
#include "engine/ContentLoader.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Prefab.h"
#include "engine/Time.h"
#include "engine/Transform.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <exception>
#include <nlohmann/json.hpp>

namespace engine {

namespace {
// Set by the constructor and cleared as the destructor's last act, so hooks and destructors that
// run during teardown can still call Engine::current().
Engine* currentEngine = nullptr;

// A physics backlog beyond this is dropped, so one long frame cannot stall the next ones.
constexpr int kMaxPhysicsStepsPerFrame = 50;
// In seconds. Sums of rounded steps can land a hair short of a due time; anything up to a
// microsecond early counts as reached.
constexpr double kTimeSlack = 1e-6;

// Runs one hook and turns an exception into a log line, so the components after it still get their
// turn. Callers set their state flags before the call, so a hook that throws counts as having run.
template <class Fn> void guarded(Component& component, const char* hook, Fn&& fn) {
    try {
        fn();
    } catch (const std::exception& error) {
        Log::error(hook, " of \"", component.name(), "\" failed: ", error.what());
    } catch (...) {
        Log::error(hook, " of \"", component.name(), "\" failed");
    }
}

// Parents come before their children. Inactive objects and those still being built are included,
// which collectActiveComponents does not do for the latter.
void collectTree(GameObject& root, std::vector<GameObject*>& out) {
    out.push_back(&root);
    for (Transform* child : root.transform().children()) {
        collectTree(child->gameObject(), out);
    }
}

// Runs inside the constructor's initializer list: a ContentError gives an empty table and a log
// line instead of a failed construction.
AssetTable loadAssets(const std::filesystem::path& folder) {
    try {
        return AssetTable::load(folder);
    } catch (const ContentError& error) {
        Log::error(error.what());
        return {};
    }
}

BuildList loadBuildList(const std::filesystem::path& folder) {
    try {
        return BuildList::load(folder);
    } catch (const ContentError& error) {
        Log::error(error.what());
        return {};
    }
}
} // namespace

// Each phase list is given the skip bit that keeps a component out of it; joinPhases compares that
// bit with the component's own mask.
Engine::Engine(EngineConfig config)
    : config_(std::move(config)),
      platform_(config_.dataFolder, config_.screenWidth, config_.screenHeight, config_.seed),
      preferences_(config_.dataFolder / Preferences::fileName), buildList_(loadBuildList(config_.contentFolder)),
      assets_(loadAssets(config_.contentFolder)), fixedUpdaters_(Component::kSkipFixedUpdate),
      updaters_(Component::kSkipUpdate), lateUpdaters_(Component::kSkipLateUpdate) {
    assert(currentEngine == nullptr && "only one Engine may live at a time");
    currentEngine = this;
    // The clock lives outside the engine, so an Engine built after another one would otherwise go
    // on from the old time.
    detail::timeState() = detail::TimeState{};
    // Takes a handle from the counter that loaded scenes use, so the nameless scene before the
    // first load never shares a handle with one of them.
    activeScene_ = {"", -1, nextSceneHandle_++};
}

// The order matters: quit hooks first, then the destroy hooks while systems and routines still
// exist, and only then the stores themselves. Setting quitting_ first makes requestLoad ignore
// loads that these hooks ask for.
Engine::~Engine() {
    quitting_ = true;
    for (GameObject* object : allObjects()) {
        for (const auto& component : object->components_) {
            if (component->awoken_) {
                guarded(*component, "OnApplicationQuit", [&] { component->OnApplicationQuit(); });
            }
        }
    }
    // Roots are enough, since applyDestroys takes the whole tree below each one.
    std::vector<ObjectId> everything;
    for (const auto& object : objects_) {
        if (object && object->transform().parent() == nullptr && !object->destroyed_) {
            everything.push_back(object->id());
        }
    }
    // Added to whatever is already queued. An object named twice is skipped the second time,
    // because the first turn sets its destroyed_.
    destroyQueue_.insert(destroyQueue_.end(), everything.begin(), everything.end());
    applyDestroys();
    routines_.stopAll();
    invocations_.clear();
    systemsByType_.clear();
    systems_.clear();
    objects_.clear();
    currentEngine = nullptr;
}

void Engine::setApplicationPaused(bool paused) {
    if (paused == applicationPaused_) {
        return;
    }
    applicationPaused_ = paused;
    for (GameObject* object : allObjects()) {
        // A copy: a handler may add components.
        std::vector<Component*> components;
        for (const auto& component : object->components_) {
            components.push_back(component.get());
        }
        for (Component* component : components) {
            // Read just before the call, so a component that an earlier handler on the same object
            // switched off is not told.
            if (component->enabledCalled_) {
                guarded(*component, "OnApplicationPause", [&] { component->OnApplicationPause(paused); });
            }
        }
    }
    forEachSystem([&](EngineSystem& system) { system.applicationPaused(paused); });
}

// Caches a system's address under its slot, filling the gap with nulls: slot 5 in a table of 2
// grows it to 6, with 2 to 4 null. Failing to store costs only a repeated search, so nothing is
// reported.
void Engine::rememberSystem(std::size_t slot, void* system) const noexcept {
    try {
        if (slot >= systemsByType_.size()) {
            systemsByType_.resize(slot + 1, nullptr);
        }
        systemsByType_[slot] = system;
    } catch (...) {
        // Out of memory: the next search looks again.
    }
}

Engine& Engine::current() noexcept {
    // The assert is gone in builds with NDEBUG; code that may run without an engine has to ask
    // exists() first.
    assert(currentEngine != nullptr && "no Engine is running");
    return *currentEngine;
}

bool Engine::exists() noexcept {
    return currentEngine != nullptr;
}

void Engine::step() {
    step(config_.frameDelta);
}

void Engine::step(float dt) {
    assert(!inFrame_ && "Engine::step called from inside a frame");
    // A negative dt becomes 0, and so does NaN, because std::max keeps its first argument when the
    // comparison is false.
    dt = std::max(0.0f, dt);
    inFrame_ = true;
    auto& clock = detail::timeState();
    ++clock.frameCount;
    clock.unscaledDelta = dt;
    // Only the scaled pair follows clock.scale: dt 0.02 at scale 0.5 adds 0.01 to time and 0.02 to
    // unscaledTime.
    clock.delta = dt * clock.scale;
    clock.time += clock.delta;
    clock.unscaledTime += dt;

    // Before the Starts, so a component enabled by posted work gets its Start and first Update in
    // this same frame.
    dispatcher_.drain();
    advanceAsyncLoads();
    // Whatever was enabled since the last batch starts here, ahead of the phases. A component
    // enabled later in this frame waits for the next one.
    runStarts();
    forEachSystem([&](EngineSystem& system) { system.frameBegin(); });
    runFixedSteps();
    runHooks(inputHooks_);
    forEachSystem([&](EngineSystem& system) { system.input(); });
    runUpdates();
    routines_.resumeFramePhase();
    runInvocations();
    runLateUpdates();
    runHooks(tweenHooks_);
    forEachSystem([&](EngineSystem& system) { system.tweens(); });
    routines_.resumeEndOfFramePhase();
    forEachSystem([&](EngineSystem& system) { system.endOfFrame(); });
    // Destroys wait until the frame's hooks are done, so pointers taken during the phases stay
    // valid to this point.
    applyDestroys();
    applyPendingLoad();
    forEachSystem([&](EngineSystem& system) { system.frameEnd(); });
    inFrame_ = false;
}

template <class Fn> void Engine::forEachSystem(Fn&& fn) {
    // By index over the systems present when the phase began: a system may be added mid-phase (audio, tweens,
    // physics join on first use), which grows the vector; the newcomer joins from the next phase.
    const std::size_t count = systems_.size();
    for (std::size_t i = 0; i < count; ++i) {
        fn(*systems_[i]);
    }
}

template <class Hooks, class... Args> void Engine::runHooks(Hooks& hooks, Args... args) {
    // Hooks live in a deque, so one that adds another keeps its own storage while it runs.
    const std::size_t count = hooks.size();
    for (std::size_t i = 0; i < count; ++i) {
        hooks[i](args...);
    }
}

void Engine::runFrames(int frames) {
    for (int i = 0; i < frames; ++i) {
        step();
    }
}

// Counts unscaled time, so it ends even when the game's time scale is 0. Whole frames are run:
// 0.05 seconds with a frameDelta of 0.02 takes three. The frameDelta must be above zero, or the
// loop never ends.
void Engine::runSeconds(float seconds) {
    const double end = detail::timeState().unscaledTime + seconds - kTimeSlack;
    while (detail::timeState().unscaledTime < end) {
        step();
    }
}

// A snapshot in store order, so callers can loop over it while hooks add objects to the store.
// Objects still being built and destroyed ones are left out.
std::vector<GameObject*> Engine::allObjects() const {
    std::vector<GameObject*> result;
    result.reserve(objects_.size());
    for (const auto& object : objects_) {
        if (object && !object->building_ && !object->destroyed_) {
            result.push_back(object.get());
        }
    }
    return result;
}

std::vector<GameObject*> Engine::rootObjects(int scene) const {
    std::vector<GameObject*> result;
    for (const auto& object : objects_) {
        if (object && !object->building_ && !object->destroyed_ && object->scene_ == scene &&
            object->transform().parent() == nullptr) {
            result.push_back(object.get());
        }
    }
    return result;
}

// Objects and components.

GameObject& Engine::newObject(std::string name, int scene, bool building) {
    auto object = std::unique_ptr<GameObject>(new GameObject(std::move(name)));
    GameObject& result = *object;
    result.scene_ = scene;
    result.building_ = building;
    auto transform = std::make_unique<Transform>();
    transform->owner_ = &result;
    transform->class_ = &ComponentClass::of(typeid(Transform));
    // Objects are appended as sequence numbers rise, which keeps the store sorted by Transform
    // sequence. The halving search in applyDestroys depends on that.
    transform->sequence_ = nextSequence_++;
    // Marked as awoken from the start, so enableComponent would never call Awake on it.
    transform->awoken_ = true;
    // A borrowed pointer; the component list owns the Transform and holds it as its first entry.
    result.transform_ = transform.get();
    result.components_.push_back(std::move(transform));
    objects_.push_back(std::move(object));
    componentIndex_.add(*result.transform_);
    return result;
}

void Engine::registerComponent(Component& component) {
    component.sequence_ = nextSequence_++;
    componentIndex_.add(component);
}

PhaseList& Engine::phaseList(std::uint8_t bit) noexcept {
    return bit == Component::kSkipFixedUpdate ? fixedUpdaters_
           : bit == Component::kSkipUpdate    ? updaters_
                                              : lateUpdaters_;
}

// Does nothing for a component that has not had its Start; runStarts brings those in. One that is
// switched back on later joins directly from enableComponent.
void Engine::joinPhases(Component& component) {
    if (!component.started_ || !component.enabledCalled_ || component.destroyed_) {
        return;
    }
    for (PhaseList* list : {&fixedUpdaters_, &updaters_, &lateUpdaters_}) {
        // A set bit in skip_ means the component takes no part in that phase.
        if ((component.skip_ & list->bit()) == 0) {
            list->join(component);
        }
    }
}

void Engine::leavePhases(Component& component) noexcept {
    if (component.inPhases_ == 0) {
        return;
    }
    for (PhaseList* list : {&fixedUpdaters_, &updaters_, &lateUpdaters_}) {
        list->leave(component);
    }
}

// Brings a component as far towards running as its state allows: Awake the first time, then
// OnEnable, then a place in the start queue. Awake needs only an active object, so a component
// with enabled_ false still gets it.
void Engine::enableComponent(Component& component) {
    GameObject& owner = *component.owner_;
    if (owner.building_ || component.destroyed_ || !owner.activeInHierarchy()) {
        return;
    }
    if (!component.awoken_) {
        // Set before the call, so an Awake that comes back here through another activation is not
        // run a second time.
        component.awoken_ = true;
        guarded(component, "Awake", [&] { component.Awake(); });
        // Awake may have switched its own object off.
        if (component.destroyed_ || !owner.activeInHierarchy()) {
            return;
        }
    }
    // enabled_ is what is wanted, enabledCalled_ is what the component has been told. Comparing
    // them keeps OnEnable and OnDisable in strict alternation.
    if (component.enabled_ && !component.enabledCalled_) {
        // Set ahead of the hook, so an OnEnable that switches its own component off gets the
        // matching OnDisable.
        component.enabledCalled_ = true;
        joinPhases(component);
        guarded(component, "OnEnable", [&] { component.OnEnable(); });
        // startQueued_ keeps the component from being queued twice when it is switched off and on
        // before its Start. If OnEnable switched it off, it is queued all the same and runStarts
        // sorts it out.
        if (!component.started_ && !component.startQueued_) {
            component.startQueued_ = true;
            startQueue_.push_back(component.id());
        }
    }
}

void Engine::disableComponent(Component& component) {
    if (!component.enabledCalled_) {
        return;
    }
    // Cleared before the hook, so disabling the component again from inside OnDisable returns at
    // once.
    component.enabledCalled_ = false;
    leavePhases(component);
    guarded(component, "OnDisable", [&] { component.OnDisable(); });
}

void Engine::enableComponents(std::vector<Component*>& components) {
    // Lower order_ goes first, and equal ones keep the order they were collected in: orders 0, -5,
    // 0 run as -5, first 0, second 0. The caller's vector is left sorted.
    std::stable_sort(components.begin(), components.end(),
                     [](const Component* a, const Component* b) { return a->order_ < b->order_; });
    // Ids, since a hook may destroy or deactivate what comes later.
    std::vector<ObjectId> ids;
    ids.reserve(components.size());
    for (Component* component : components) {
        ids.push_back(component->id());
    }
    for (ObjectId id : ids) {
        // An id whose component has gone resolves to null and is passed over. The cast holds
        // because the list was filled from components only.
        if (auto* component = static_cast<Component*>(ObjectRegistry::resolve(id))) {
            enableComponent(*component);
        }
    }
}

// The tree's components are sorted together, so order_ counts across objects. Each one gets its
// Awake and OnEnable before the next one's Awake.
void Engine::activateTree(GameObject& root) {
    std::vector<Component*> components;
    collectActiveComponents(root, components);
    enableComponents(components);
}

void Engine::collectActiveComponents(const GameObject& root, std::vector<Component*>& out) {
    root.walkTree(
        [&out](const GameObject& object) {
            // Objects still being read from content join when they are finished.
            if (object.building_) {
                return GameObject::Walk::Past;
            }
            for (const auto& component : object.components_) {
                if (component.get() != object.transform_) {
                    out.push_back(component.get());
                }
            }
            return GameObject::Walk::Down;
        },
        false);
}

// Expects the caller to have switched the root off already: components whose object is still
// active in the hierarchy are left alone.
void Engine::deactivateTree(GameObject& root) {
    std::vector<GameObject*> tree;
    collectTree(root, tree);
    std::vector<ObjectId> ids;
    for (GameObject* object : tree) {
        for (const auto& component : object->components_) {
            ids.push_back(component->id());
        }
    }
    for (ObjectId id : ids) {
        auto* component = static_cast<Component*>(ObjectRegistry::resolve(id));
        if (component == nullptr) {
            continue;
        }
        // A hook earlier in the walk may have switched part of the tree back on.
        if (!component->owner_->activeInHierarchy()) {
            disableComponent(*component);
            // Outside the check in disableComponent, so routines also stop for a component that
            // was already disabled. Disabling a component by itself leaves its routines running.
            if (component->routineCount_ > 0) {
                component->routineCount_ = 0;
                routines_.stopOwnedBy(component->id());
            }
        }
    }
}

// Only marks and queues; the object stays usable until applyDestroys. The pending flag makes a
// second request do nothing.
void Engine::requestDestroy(Object& object) {
    if (object.destroyed_ || object.destroyPending_) {
        return;
    }
    object.destroyPending_ = true;
    destroyQueue_.push_back(object.id());
}

// Works in stages: due delayed destroys join the queue, rounds of hooks run until it is empty,
// then index entries and parent links go, and memory is freed last. No memory is released while
// hooks run, so the raw pointers gathered on the way stay valid.
void Engine::applyDestroys() {
    const double now = detail::timeState().time;
    if (!delayedDestroys_.empty()) {
        for (DelayedDestroy& delayed : delayedDestroys_) {
            // Measured in scaled time, so a delayed destroy stands still while the time scale is
            // 0.
            if (now + kTimeSlack >= delayed.due) {
                if (Object* object = ObjectRegistry::resolve(delayed.object)) {
                    requestDestroy(*object);
                }
                delayed.object = {};
            }
        }
        std::erase_if(delayedDestroys_, [](const DelayedDestroy& d) { return d.object.isNull(); });
    }
    if (destroyQueue_.empty()) {
        return;
    }
    std::vector<Object*> doomed;
    // OnDestroy may destroy more; those are applied in the same pass.
    for (int round = 0; round < 64 && !destroyQueue_.empty(); ++round) {
        std::vector<ObjectId> batch;
        // Leaves an empty queue behind, so requests made by this round's hooks form the next
        // round. What is left after 64 rounds stays queued for the next call.
        batch.swap(destroyQueue_);
        std::vector<Component*> components;
        for (ObjectId id : batch) {
            Object* object = ObjectRegistry::resolve(id);
            if (object == nullptr || object->destroyed_) {
                continue;
            }
            if (auto* gameObject = dynamic_cast<GameObject*>(object)) {
                std::vector<GameObject*> tree;
                collectTree(*gameObject, tree);
                for (GameObject* member : tree) {
                    if (member->destroyed_) {
                        continue;
                    }
                    member->destroyed_ = true;
                    doomed.push_back(member);
                    for (const auto& component : member->components_) {
                        if (!component->destroyed_) {
                            components.push_back(component.get());
                        }
                    }
                }
            } else if (auto* component = dynamic_cast<Component*>(object)) {
                components.push_back(component);
            }
        }
        // Separate passes: the whole batch gets OnDisable before the first OnDestroy, so an
        // OnDestroy never meets a batch member that has yet to be disabled by this pass.
        for (Component* component : components) {
            // Components that go with their object were not queued by name; the mark makes
            // requestDestroy ignore them from here on.
            component->destroyPending_ = true;
            disableComponent(*component);
        }
        for (Component* component : components) {
            // A component that never had its Awake gets no OnDestroy either, for instance one on
            // an object that was never active.
            if (component->awoken_ && component != component->owner_->transform_) {
                guarded(*component, "OnDestroy", [&] { component->OnDestroy(); });
            }
        }
        for (Component* component : components) {
            component->destroyed_ = true;
            component->enabledCalled_ = false;
            // An OnDestroy may have enabled a doomed one again.
            leavePhases(*component);
            if (component->routineCount_ > 0) {
                component->routineCount_ = 0;
                routines_.stopOwnedBy(component->id());
            }
            doomed.push_back(component);
        }
    }

    std::vector<GameObject*> owners;
    std::vector<const GameObject*> goneObjects;
    for (Object* object : doomed) {
        if (auto* gameObject = dynamic_cast<GameObject*>(object)) {
            goneObjects.push_back(gameObject);
            Transform* parent = gameObject->transform().parent();
            // Only the link to a surviving parent has to be cut; below a destroyed parent the
            // whole branch is going anyway.
            if (parent != nullptr && !parent->gameObject().destroyed_) {
                parent->detachChild(gameObject->transform());
            }
        } else {
            auto* component = static_cast<Component*>(object);
            componentIndex_.remove(*component);
            if (!component->owner_->destroyed_) {
                owners.push_back(component->owner_);
            }
        }
    }
    // Components destroyed on their own leave their objects now; whole objects go below.
    for (GameObject* owner : owners) {
        // This frees the components. An owner listed several times costs nothing more, as its
        // later turns find nothing left to erase.
        std::erase_if(owner->components_, [](const std::unique_ptr<Component>& c) { return c->destroyed_; });
    }
    if (goneObjects.empty()) {
        return;
    }
    // The store is in creation order, which is the order of the objects' Transforms: each gone object is found by
    // halving, reading a few objects rather than every one.
    const auto created = [](const std::unique_ptr<GameObject>& held, std::uint64_t sequence) {
        return held->transform_->sequence_ < sequence;
    };
    // The slots are collected before anything is freed, because the search reads through the
    // pointers held in the store and must not meet a null.
    std::vector<std::size_t> slots;
    slots.reserve(goneObjects.size());
    for (const GameObject* gone : goneObjects) {
        // Finds the first object whose sequence is not below the wanted one: in 1, 4, 9 a search
        // for 4 gives slot 1. The pointer check confirms the hit, and a plain search takes over if
        // the store was out of order.
        auto at = std::lower_bound(objects_.begin(), objects_.end(), gone->transform_->sequence_, created);
        if (at == objects_.end() || at->get() != gone) {
            at = std::find_if(objects_.begin(), objects_.end(),
                              [gone](const std::unique_ptr<GameObject>& held) { return held.get() == gone; });
        }
        if (at != objects_.end()) {
            slots.push_back(static_cast<std::size_t>(at - objects_.begin()));
        }
    }
    // Freed in creation order.
    std::sort(slots.begin(), slots.end());
    for (std::size_t slot : slots) {
        // Leaves a null in place, so the remaining slot numbers still fit; one erase then closes
        // the gaps.
        objects_[slot].reset();
    }
    std::erase_if(objects_, [](const std::unique_ptr<GameObject>& o) { return !o; });
}

void Engine::setSceneRecursive(GameObject& object, int scene) {
    object.scene_ = scene;
    for (Transform* child : object.transform().children()) {
        setSceneRecursive(child->gameObject(), scene);
    }
}

// Removes a tree on the spot, without the destroy queue and without calling OnDisable or
// OnDestroy.
void Engine::discardBuilt(GameObject& root) noexcept {
    std::vector<GameObject*> tree;
    collectTree(root, tree);
    if (Transform* parent = root.transform().parent()) {
        parent->detachChild(root.transform());
    }
    for (GameObject* member : tree) {
        member->destroyed_ = true;
        for (const auto& component : member->components_) {
            component->destroyed_ = true;
            componentIndex_.remove(*component);
        }
    }
    std::erase_if(objects_, [](const std::unique_ptr<GameObject>& o) { return o && o->destroyed_; });
}

// The mark is an index into the store. New objects are appended, so those made after it was taken
// sit at or beyond it, and only the ones still being built are dropped.
void Engine::discardBuildingSince(std::size_t mark) noexcept {
    for (std::size_t i = mark; i < objects_.size(); ++i) {
        GameObject* object = objects_[i].get();
        if (object == nullptr || !object->building_) {
            continue;
        }
        if (Transform* parent = object->transform().parent(); parent != nullptr && !parent->gameObject().building_) {
            parent->detachChild(object->transform());
        }
        object->destroyed_ = true;
        for (const auto& component : object->components_) {
            component->destroyed_ = true;
            componentIndex_.remove(*component);
        }
    }
    std::erase_if(objects_, [](const std::unique_ptr<GameObject>& o) { return o && o->destroyed_; });
}

// Makes the tree visible to allObjects and lets enableComponent act on it. No hook runs here, so
// the caller still has to activate it.
void Engine::finishBuilt(GameObject& root, int scene) {
    std::vector<GameObject*> tree;
    collectTree(root, tree);
    for (GameObject* member : tree) {
        member->building_ = false;
        member->scene_ = scene;
    }
}

// Frame phases.

void Engine::runStarts() {
    if (startQueue_.empty()) {
        return;
    }
    std::vector<ObjectId> batch;
    // Components that a Start enables land in the fresh queue and start in the next frame.
    batch.swap(startQueue_);
    for (ObjectId id : batch) {
        auto* component = static_cast<Component*>(ObjectRegistry::resolve(id));
        if (component == nullptr || component->destroyed_) {
            continue;
        }
        component->startQueued_ = false;
        // One that was switched off before its turn is dropped here; with startQueued_ already
        // cleared, enabling it again queues it anew.
        if (component->started_ || !component->enabledCalled_) {
            continue;
        }
        component->started_ = true;
        starting_.push_back(component);
        guarded(*component, "Start", [&] { component->Start(); });
    }
    // They join the phases together, as a scene's first frame starts many; a Start may have switched some off or
    // destroyed them (the destroy waits for the frame's end, so each one is still there).
    std::erase_if(starting_, [](const Component* c) { return !c->enabledCalled_ || c->destroyed_; });
    std::sort(starting_.begin(), starting_.end(), PhaseList::before);
    std::vector<Component*> wanting;
    // One joinSorted per list brings in the newcomers together, already in PhaseList::before
    // order, instead of a separate join for each component.
    for (PhaseList* list : {&fixedUpdaters_, &updaters_, &lateUpdaters_}) {
        wanting.clear();
        for (Component* component : starting_) {
            if ((component->skip_ & list->bit()) == 0) {
                wanting.push_back(component);
            }
        }
        list->joinSorted(wanting);
    }
    starting_.clear();
}

template <class Call> void Engine::runPhase(PhaseList& list, const char* hook, Call&& call) {
    list.walk([&](Component& component) { guarded(component, hook, [&] { call(component); }); });
}

// Lets fixedTime catch up with scaled time in steps of fixedDelta. With 0.02 steps, fixedTime 0
// and time 0.05, two steps run and the remaining 0.01 carries over to the next frame. A short
// frame may run none.
void Engine::runFixedSteps() {
    auto& clock = detail::timeState();
    int steps = 0;
    while (clock.fixedTime + clock.fixedDelta <= clock.time + kTimeSlack) {
        // Reached only when yet another step is due. At 0.02 a step, a frame of 3 seconds
        // simulates 1 second and skips the other 2.
        if (steps == kMaxPhysicsStepsPerFrame) {
            clock.fixedTime = clock.time;
            break;
        }
        ++steps;
        clock.fixedTime += clock.fixedDelta;
        clock.inFixedStep = true;
        // Copied, so a FixedUpdate that changes fixedDelta does not alter the step already under
        // way.
        const float dt = clock.fixedDelta;
        // Runs before the physics hooks and systems, so what it sets is in place for the same
        // step.
        runPhase(fixedUpdaters_, "FixedUpdate", [](Component& component) { component.FixedUpdate(); });
        runHooks(physicsHooks_, dt);
        forEachSystem([&](EngineSystem& system) { system.physicsStep(dt); });
        clock.inFixedStep = false;
    }
}

void Engine::runUpdates() {
    runPhase(updaters_, "Update", [](Component& component) { component.Update(); });
}

void Engine::runLateUpdates() {
    runPhase(lateUpdaters_, "LateUpdate", [](Component& component) { component.LateUpdate(); });
}

void Engine::runInvocations() {
    if (invocations_.empty()) {
        return;
    }
    const auto& clock = detail::timeState();
    const std::size_t count = invocations_.size();
    // The count leaves out invocations added during the loop; the second test covers a call that
    // shortens the list.
    for (std::size_t i = 0; i < count && i < invocations_.size(); ++i) {
        // The frame test holds back an invocation made in this frame, even with no delay, until a
        // later one. Being disabled does not stop an invocation, as only destruction is checked
        // below.
        if (invocations_[i].cancelled || invocations_[i].createdFrame >= clock.frameCount ||
            clock.time + kTimeSlack < invocations_[i].due) {
            continue;
        }
        auto* component = static_cast<Component*>(ObjectRegistry::resolve(invocations_[i].component));
        if (component == nullptr || component->destroyed_ || component->destroyPending_) {
            invocations_[i].cancelled = true;
            continue;
        }
        // Copied because the entry's own string may move or vanish while the method runs.
        const std::string method = invocations_[i].method;
        if (invocations_[i].repeat > 0.0f) {
            // Counted from the old due time, not from now, so the rhythm does not drift. It fires
            // at most once a frame: due 1.0, repeat 0.1, time 1.25 gives one call now and leaves
            // 1.1 due for the next frame.
            invocations_[i].due += invocations_[i].repeat;
        } else {
            invocations_[i].cancelled = true;
        }
        // The call may add invocations (and move the vector): nothing of it is touched afterwards.
        ComponentRegistry::call(*component, method);
    }
    std::erase_if(invocations_, [](const Invocation& i) { return i.cancelled; });
}

// Scenes.

void Engine::requestLoad(const BuildScene* scene, std::shared_ptr<AsyncOperation> operation) {
    if (quitting_) {
        return;
    }
    // There is one slot, so a later request replaces one that is still waiting.
    pendingLoad_ = PendingLoad{scene, std::move(operation)};
    // Between frames a load applies at once; one asked for while a load runs (from OnDestroy or Awake) follows it.
    if (!inFrame_ && !loadingScene_) {
        applyPendingLoad();
    }
}

void Engine::applyPendingLoad() {
    // Between frames, a scene whose Awake asks for another load chains (bounded, should two scenes load each
    // other); inside a frame such a request waits for the end of the next frame.
    for (int chained = 0; pendingLoad_ && chained < 8 && (chained == 0 || !inFrame_); ++chained) {
        // Taken out of the slot before loading, so a request made during the load is kept and not
        // cleared along with this one.
        PendingLoad load = std::move(*pendingLoad_);
        pendingLoad_.reset();
        // While this is set, requestLoad only stores its request and does not start a load inside
        // the running one.
        loadingScene_ = true;
        const bool loaded = load.scene != nullptr && loadSceneNow(*load.scene);
        loadingScene_ = false;
        if (load.operation) {
            // Done is reported for a failed load too, so whoever waits on the operation is not
            // left hanging; failed_ tells the two apart and progress stays where it was.
            load.operation->done_ = true;
            load.operation->failed_ = !loaded;
            load.operation->progress_ = loaded ? 1.0f : load.operation->progress_;
        }
    }
    if (pendingLoad_ && !inFrame_) {
        Log::error("scene loads keep asking for more scene loads; \"", pendingLoad_->scene->name, "\" dropped");
        pendingLoad_.reset();
    }
}

// Builds the new scene completely before touching the old one, so a ContentError leaves the
// running scene as it was and only returns false.
bool Engine::loadSceneNow(const BuildScene& scene) {
    std::vector<GameObject*> built;
    const int handle = nextSceneHandle_++;
    try {
        if (!isSafeContentPath(scene.file)) {
            throw ContentError(scene.file, "", "", "scene file path is not a plain content path");
        }
        const nlohmann::json document = ContentLoader::readJson(config_.contentFolder / scene.file, scene.file);
        built = ContentLoader::buildScene(document, scene.file, handle);
    } catch (const ContentError& error) {
        Log::error("scene \"", scene.name, "\" not loaded: ", error.what());
        return false;
    }

    const int oldScene = activeScene_.handle;
    forEachSystem([&](EngineSystem& system) { system.sceneUnloading(oldScene); });
    for (const auto& object : objects_) {
        // The new scene's objects are already in the store, but still marked as building, which
        // spares them here. Objects in the persistent scene live on.
        if (object && !object->building_ && object->scene_ != SceneManager::persistentScene &&
            object->transform().parent() == nullptr) {
            requestDestroy(*object);
        }
    }
    // Applied now and not at the frame's end, so the old scene's OnDestroy hooks finish before the
    // active scene changes and before the first Awake of the new one.
    applyDestroys();
    // The old scene's routines on the global runner are not touched: plain objects own those.

    activeScene_ = {scene.name, scene.index, handle};
    std::vector<Component*> components;
    for (GameObject* root : built) {
        finishBuilt(*root, handle);
    }
    // A second loop, since collecting skips objects still marked as building. Gathering from all
    // roots first lets order_ apply across the whole scene.
    for (GameObject* root : built) {
        collectActiveComponents(*root, components);
    }
    enableComponents(components);
    forEachSystem([&](EngineSystem& system) { system.sceneLoaded(handle); });
    // Listeners hear of the scene after its Awake and OnEnable hooks but before its Starts, which
    // wait for the next step.
    sceneLoaded_.raise(activeScene_);
    return true;
}

// Plays out a load over frames without reading anything: the real work happens in loadSceneNow at
// the end of the frame in which activation is allowed.
void Engine::advanceAsyncLoads() {
    for (AsyncLoad& load : asyncLoads_) {
        AsyncOperation& op = *load.operation;
        if (op.activationQueued_) {
            continue;
        }
        if (op.framesLeft_ > 0) {
            --op.framesLeft_;
            // Three frames of loading, reported as the engine the game was made for does: 0.9 means "ready".
            static constexpr float steps[] = {0.9f, 0.6f, 0.3f};
            // Indexed by the frames still left: from 3, successive calls report 0.3, 0.6 and 0.9,
            // and the fourth may activate.
            op.progress_ = steps[std::clamp(op.framesLeft_, 0, 2)];
            continue;
        }
        op.progress_ = 0.9f;
        // Until activation is allowed, the entry stays in the list at 0.9 and is asked again each
        // frame.
        if (op.allowActivation_) {
            op.activationQueued_ = true;
            pendingLoad_ = PendingLoad{load.scene, load.operation};
        }
    }
    // The pending load shares the operation, so it can still report the outcome after the entry is
    // gone.
    std::erase_if(asyncLoads_, [](const AsyncLoad& load) { return load.operation->activationQueued_; });
}

} // namespace engine
